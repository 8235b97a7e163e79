// The draft-saved dialog on its built-in template: the saved or overwritten message with the count,
// the picture from the saved PNG (hidden when the bytes do not decode or are too large), the two
// buttons that only report, the back key closing it without either, and its picture read back by
// OCR.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/ui/coord/CoordDraftSavedDialog.h"
#include "app/ui/coord/CoordScreenTemplates.h"
#include "engine/core/Color.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/ColorPaletteStore.h"
#include "engine/ui/RawImage.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace CoordDraftSavedDialogTest {
namespace {

using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::UI::CoordDraftSavedDialog;
using Bytes = std::vector<std::uint8_t>;

// A PNG of one colour, as a saved draft's thumbnail holds it.
Bytes PngOf(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int i = 0; i < width * height; ++i) rgba.insert(rgba.end(), {r, g, b, 255});
    Bytes file;
    std::string error;
    EXPECT_TRUE(Engine::ImageCodec::EncodePng(rgba, width, height, false, file, error)) << error;
    return file;
}

class SavedDialogFixture : public UiKitTest::UiKitFixture {
protected:
    SavedDialogFixture() {
        Engine::ColorPaletteStore::SetActivePalette("Default");
        Tamsine::UI::CoordScreenTemplates::Register();
    }
    ~SavedDialogFixture() override {
        subscriptions.Dispose();
        if (layers) layers->Dispose();
        layers.reset();
        if (canvasRoot) Engine::Object::Destroy(canvasRoot.Get());
        clock.Advance();
    }

    CoordDraftSavedDialog* Open() {
        dialog = Keep(Await(layers->AddAsync<CoordDraftSavedDialog>(LayerType::Front, SubLayerType::CoordDraftSavedDialog)));
        clock.AdvanceSeconds(0.3);
        if (dialog) {
            subscriptions.Add(dialog->EndObservable().Subscribe([this](const Engine::Rx::Unit&) { ++ends; }));
            subscriptions.Add(dialog->ContinueObservable().Subscribe([this](const Engine::Rx::Unit&) { ++continues; }));
        }
        return dialog;
    }
    Engine::Texture* Shown() const { return dialog->thumbImage ? dialog->thumbImage->texture() : nullptr; }

    CoordDraftSavedDialog* dialog = nullptr;
    int ends = 0, continues = 0;
    Engine::CompositeDisposable subscriptions;
};

using SavedDialogTest = SavedDialogFixture;

TEST_F(SavedDialogTest, TheMessageSaysSavedOrOverwrittenWithTheCount) {
    const struct {
        bool isOverride;
        std::int32_t count;
        std::int32_t max;
        const char* message;
    } cases[] = {
        {false, 4, 12, "下書きに保存しました\n(4/12)"},
        {false, 12, 12, "下書きに保存しました\n(12/12)"},
        {true, 12, 12, "下書きに上書き保存しました\n(12/12)"},
        {true, 1, 12, "下書きに上書き保存しました\n(1/12)"},
    };
    ASSERT_NE(Open(), nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        dialog->Setup(std::nullopt, c.isOverride, c.count, c.max);
        EXPECT_EQ(dialog->MessageText(), c.message);
    }
}

// The saved picture shows, and a second set-up replaces it: the old texture is let go, and bytes
// that give no picture within the thumbnail caps leave the picture hidden, not the last one.
TEST_F(SavedDialogTest, ThePictureShowsOnlyForBytesThatDecodeWithinTheCaps) {
    ASSERT_NE(Open(), nullptr);
    dialog->Setup(PngOf(30, 40, 250, 20, 20), false, 1, 12);
    ASSERT_TRUE(dialog->IsThumbShown());
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->width(), 30);
    EXPECT_EQ(Shown()->height(), 40);

    Bytes cut = PngOf(30, 40, 0, 0, 0);
    cut.resize(cut.size() / 2);
    const struct {
        const char* name;
        std::optional<Bytes> bytes;
        bool shown;
    } cases[] = {
        {"none", std::nullopt, false},
        {"empty", Bytes{}, false},
        {"not a picture", Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}, false},
        {"cut short", cut, false},
        {"as wide as the cap", PngOf(1500, 2, 0, 0, 250), true},
        {"wider than the cap", PngOf(1501, 2, 0, 0, 250), false},
        {"taller than the cap", PngOf(2, 1501, 0, 0, 250), false},
        {"again a good one", PngOf(8, 8, 0, 250, 0), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialog->SetThumbBinary(c.bytes);
        EXPECT_EQ(dialog->IsThumbShown(), c.shown);
        EXPECT_EQ(dialog->thumbImage->gameObject()->activeSelf(), c.shown);
        if (!c.shown) {
            EXPECT_EQ(Shown(), nullptr) << "no earlier picture left behind";
        }
    }
    EXPECT_EQ(Shown()->width(), 8);
}

// The buttons only report: the scene closes the dialog and acts. The back key closes it without
// either, and a tap while it closes reports nothing.
TEST_F(SavedDialogTest, TheButtonsReportAndTheBackKeyClosesWithoutEither) {
    ASSERT_NE(Open(), nullptr);
    dialog->Setup(std::nullopt, false, 3, 12);
    dialog->PressContinue();
    EXPECT_EQ(continues, 1);
    EXPECT_EQ(ends, 0);
    dialog->PressEnd();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(continues, 1);
    clock.AdvanceSeconds(0.5);
    EXPECT_FALSE(dialog->Closed()) << "the dialog never closes itself on a button";

    EXPECT_TRUE(layers->OnBack());
    dialog->PressEnd();
    dialog->PressContinue();
    clock.AdvanceSeconds(0.5);
    EXPECT_TRUE(dialog->Closed());
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(continues, 1);
    dialog->PressEnd();
    EXPECT_EQ(ends, 1) << "a closed dialog reports nothing";
}

// ---- pictures

class SavedDialogPictureTest : public ScreenText::ViewPictures<SavedDialogFixture> {
protected:
    SavedDialogPictureTest() : ViewPictures("coord_draft_saved_") {}
};

TEST_F(SavedDialogPictureTest, TheDialogShowsItsMessageButtonsAndPicture) {
    ASSERT_NE(Open(), nullptr);
    dialog->Setup(PngOf(375, 542, 240, 40, 40), false, 4, 12);
    EXPECT_TRUE(ScreenText::Shows(Shot("new"), {"下書きに保存しました", "(4/12)", "終了する", "編集を続ける"}));
    // The saved picture is drawn in its place.
    const auto screen = Engine::Screenshot::CaptureAsTexture();
    ASSERT_TRUE(screen);
    const auto corners = static_cast<Engine::RectTransform*>(dialog->thumbImage->transform())->GetWorldCorners();
    const Engine::Color32 middle(screen->GetPixel(static_cast<int>((corners[0].x + corners[2].x) / 2),
                                                  static_cast<int>((corners[0].y + corners[2].y) / 2)));
    EXPECT_GT(middle.r, 200);
    EXPECT_LT(middle.g, 80);

    dialog->Setup(std::nullopt, true, 12, 12);
    EXPECT_TRUE(ScreenText::Shows(Shot("overwritten"), {"下書きに上書き保存しました", "(12/12)", "終了する", "編集を続ける"}));
}

}  // namespace
}  // namespace CoordDraftSavedDialogTest
