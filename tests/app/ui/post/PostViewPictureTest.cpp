#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PostViewFixture.h"
#include "engine/ui/ColorPalette.h"
#include "engine/ui/ColorPaletteStore.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace PostViewTesting {
namespace {

class PostViewPictureTest : public ScreenText::ViewPictures<PostViewFixture> {
protected:
    PostViewPictureTest() : ViewPictures("post_view_") {
        // The header takes its colours from the palette: white unless the palette has them.
        previousPalette = Engine::ColorPaletteStore::ActivePalette();
        auto palette = std::make_shared<Engine::ColorPalette>("PostViewPicture");
        const Engine::Color paper{1, 1, 1, 1}, ink{0.2f, 0.2f, 0.22f, 1}, night{0.12f, 0.12f, 0.14f, 1};
        for (const char* id : {"Header/BgLight", "Header/IconDark", "Header/TextDark", "Header/SubTextDark"})
            palette->SetColor(id, paper);
        for (const char* id : {"Header/IconLight", "Header/TextLight", "Header/SubTextLight"}) palette->SetColor(id, ink);
        palette->SetColor("Header/BgDark", night);
        Engine::ColorPaletteStore::SetActivePalette(palette);
    }
    ~PostViewPictureTest() override { Engine::ColorPaletteStore::SetActivePalette(previousPalette); }

    std::shared_ptr<Engine::ColorPalette> previousPalette;
};

TEST_F(PostViewPictureTest, TheViewerShowsTheHeaderOverThePostWithItsOwnerAndCaption) {
    posts.push_back(MakePost({.id = "p0", .body = "今日のコーデ"}));
    posts.push_back(MakePost({.id = "p1"}));
    ASSERT_NE(Open(0), nullptr);
    sourceCount.SetValue(2);
    view->SetupOption("新着コーデ", "", true, false);
    // The post's caption and its picture's avatar names over the dark header of the viewer.
    EXPECT_FALSE(view->IsNoItemShown());
    EXPECT_TRUE(ScreenText::Shows(Shot("post"), {"新着コーデ", "並び替え", "Mio", "今日のコーデ"}));
}

TEST_F(PostViewPictureTest, AnEmptyListShowsItsText) {
    ASSERT_NE(Open(0), nullptr);
    view->SetupOption("お気に入り", "", false, true);
    ASSERT_TRUE(view->IsNoItemShown());
    EXPECT_TRUE(ScreenText::Shows(Shot("empty"), {"お気に入り", "投稿がありません"}));
}

}  // namespace
}  // namespace PostViewTesting
