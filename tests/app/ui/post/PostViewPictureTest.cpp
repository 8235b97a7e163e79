/*
 * Opens the viewer over hand-made posts, captures a picture of it and checks which texts can be
 * read in that picture. One case covers a filled list with the sort button, the other an empty
 * list.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PostViewFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace PostViewTesting {
namespace {

class PostViewPictureTest : public ScreenText::ViewPictures<PostViewFixture> {
protected:
    PostViewPictureTest() : ViewPictures("post_view_") {}

    // Held as a member, so the palette is active before the test body opens the viewer and the
    // previous one returns when the test ends.
    HeaderPictureColours colours{"PostViewPicture"};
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
