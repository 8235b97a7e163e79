// The outfit suggestion panel as the editor presenter drives it: its slots following each set of
// suggestions, the frame and the continue buttons following the choice, the close code of the
// post kind, and the panel drawn with its pictures and captions.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/coord/UiEvent.h"
#include "app/coord/model/AIData.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordAI.h"
#include "app/ui/coord/CoordScreenTemplates.h"
#include "app/ui/coord/CoordUIEvent.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/utility/graphics/RectTransformUtil.h"
#include "engine/core/Color.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace CoordAITest {
namespace {

using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::Coord::AIData;
using Tamsine::Coord::UiEvent;
using Tamsine::UI::CoordAI;
using Suggestions = std::vector<std::shared_ptr<AIData>>;

// The colours lie much further apart than the tolerance of Near, so a picture drawn in the wrong
// slot is noticed. The picture test reads this table by slot number, so it must hold at least as
// many colours as the panel has slots.
const Engine::Color SlotColors[] = {{0.9f, 0.1f, 0.1f, 1}, {0.1f, 0.7f, 0.2f, 1}, {0.1f, 0.2f, 0.9f, 1}, {0.95f, 0.8f, 0.1f, 1}};

// A single colour throughout, so a sample from the middle of the drawn picture does not depend on
// how it was scaled.
std::shared_ptr<Engine::Texture2D> Plain(Engine::Color color) {
    auto texture = Engine::Texture2D::Create(30, 44);
    for (int y = 0; y < texture->height(); ++y)
        for (int x = 0; x < texture->width(); ++x) texture->SetPixel(x, y, color);
    texture->Apply();
    return texture;
}

// `count` suggestions, each pictured in its slot's colour; `withoutPicture` has none yet.
Suggestions Make(int count, int withoutPicture = -1) {
    Suggestions list;
    // The default of -1 matches no index, so each suggestion gets a picture. The remainder keeps
    // long lists inside the colour table: for six suggestions the colours run 0, 1, 2, 3, 0, 1.
    for (int i = 0; i < count; ++i) {
        auto data = std::make_shared<AIData>();
        // A suggestion without its picture is still in the list with a null thumbnail, which is
        // not the same as a null suggestion.
        if (i != withoutPicture) data->Thumbnail = Plain(SlotColors[i % 4]);
        list.push_back(data);
    }
    return list;
}

// Stands in for the presenter: OpenPanel connects the panel's callbacks and observables to plain
// vectors, and the tests press buttons and compare what was recorded. The tests call Reload and
// ShowLoading themselves, since the panel fetches nothing on its own.
class CoordAIFixture : public UiKitTest::UiKitFixture {
protected:
    // The template has to be registered before a panel can be opened, so this is done ahead of
    // each test.
    CoordAIFixture() { Tamsine::UI::CoordScreenTemplates::Register(); }
    // The subscribed functions write into this fixture's vectors, so they must not outlive it.
    ~CoordAIFixture() override { subscriptions.Dispose(); }

    // Returns null if the panel did not open; callers assert on that before they use the member.
    CoordAI* OpenPanel(bool isMulti) {
        panel = Keep(Await(layers->AddAsync<CoordAI>(LayerType::Front, SubLayerType::CoordAI)));
        // Time moves only when a test advances the clock, so the opening gets its 0.3 seconds
        // here.
        clock.AdvanceSeconds(0.3);
        if (!panel) return nullptr;
        panel->Setup(isMulti, [this](std::int32_t index) { selected.push_back(index); }, [this] {
            ++reloads;
            // Many tests set no answer to a reload, and calling an empty std::function throws.
            if (onReload) onReload();
        });
        subscriptions.Add(panel->UiEventObservable().Subscribe([this](const UiEvent& code) { codes.push_back(code); }));
        subscriptions.Add(panel->CustomObservable().Subscribe([this](const std::int32_t& i) { customs.push_back(i); }));
        // SelectObservable reports the decorate button, not the choice of a slot; chosen slots
        // come through the first callback of Setup.
        subscriptions.Add(panel->SelectObservable().Subscribe([this](const std::int32_t& i) { decos.push_back(i); }));
        return panel;
    }
    // The pointer is for telling which texture a slot holds. The slot must lie within the panel's
    // range, as nothing checks it here.
    Engine::Texture* ThumbTexture(int slot) const { return panel->aiCoordThumbs[static_cast<std::size_t>(slot)]->texture(); }
    bool ThumbDrawn(int slot) const { return panel->aiCoordThumbs[static_cast<std::size_t>(slot)]->enabled(); }

    // Null until OpenPanel has run, and replaced each time it runs.
    CoordAI* panel = nullptr;
    // Slot numbers in the order they were reported, so comparing a whole vector also catches a
    // report made twice.
    std::vector<std::int32_t> selected, customs, decos;
    std::vector<UiEvent> codes;
    int reloads = 0;
    std::function<void()> onReload;
    Engine::CompositeDisposable subscriptions;
};

using CoordAIPanelTest = CoordAIFixture;

TEST_F(CoordAIPanelTest, TheTemplateHasFourSlotsEachWithItsPictureAndLoadingMark) {
    ASSERT_NE(OpenPanel(false), nullptr);
    ASSERT_EQ(panel->aiCoordButtons.size(), static_cast<std::size_t>(CoordAI::SlotCount));
    ASSERT_EQ(panel->aiCoordThumbs.size(), panel->aiCoordButtons.size());
    ASSERT_EQ(panel->aiLoadings.size(), panel->aiCoordButtons.size());
    for (int i = 0; i < CoordAI::SlotCount; ++i) {
        SCOPED_TRACE(i);
        // A new panel shows its slots at once, still empty, each under a loading mark.
        EXPECT_TRUE(panel->IsSlotShown(i));
        EXPECT_TRUE(panel->IsLoadingShown(i)) << "waiting for the first suggestions";
    }
    // -1 stands for no slot: the frame must not mark anything before a choice.
    EXPECT_EQ(panel->FrameSlot(), -1);
    EXPECT_FALSE(panel->IsChoiceEnabled()) << "nothing to continue with before a suggestion arrives";
    // With nothing chosen both continue buttons stay silent, so the presenter never gets an index
    // without a suggestion behind it.
    panel->PressCustom();
    panel->PressDeco();
    EXPECT_TRUE(customs.empty());
    EXPECT_TRUE(decos.empty());
}

// Each step runs on the same panel, after the one before: a slot hidden by a short set must come
// back with a full one, and a mark shown by ShowLoading must go whatever the set.
TEST_F(CoordAIPanelTest, EachReloadShowsItsSuggestionsAndHidesEveryLoadingMark) {
    // withoutPicture names the one slot expected to be shown without a drawn picture, or -1. A
    // null suggestion hides its own slot and does not move the next one up, and suggestions beyond
    // the last slot are left out.
    struct Step {
        const char* what;
        Suggestions data;
        std::vector<bool> shown;
        int withoutPicture;
    } steps[] = {
        {"four", Make(4), {true, true, true, true}, -1},
        {"two", Make(2), {true, true, false, false}, -1},
        {"four again", Make(4), {true, true, true, true}, -1},
        {"one without its picture yet", Make(4, 1), {true, true, true, true}, 1},
        {"none", Make(0), {false, false, false, false}, -1},
        {"more than the slots", Make(6), {true, true, true, true}, -1},
        {"a missing suggestion", {nullptr, Make(1)[0]}, {false, true, false, false}, -1},
    };
    ASSERT_NE(OpenPanel(false), nullptr);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Puts the marks up again before each set, so that Reload has something to take down in
        // every step.
        panel->ShowLoading();
        for (int i = 0; i < CoordAI::SlotCount; ++i) {
            EXPECT_TRUE(panel->aiLoadings[static_cast<std::size_t>(i)]->activeSelf()) << i;
            // A mark counts as shown only while its slot is. After the step with two suggestions,
            // slots 2 and 3 have their marks switched on but hidden along with the slot.
            EXPECT_EQ(panel->IsLoadingShown(i), panel->IsSlotShown(i)) << i;
        }
        panel->Reload(step.data);
        for (int i = 0; i < CoordAI::SlotCount; ++i) {
            SCOPED_TRACE(i);
            EXPECT_FALSE(panel->IsLoadingShown(i));
            // Asks the mark itself as well, because a mark left on in a hidden slot would come to
            // light only when a later, fuller set shows that slot again.
            EXPECT_FALSE(panel->aiLoadings[static_cast<std::size_t>(i)]->activeSelf());
            EXPECT_EQ(panel->IsSlotShown(i), step.shown[static_cast<std::size_t>(i)]);
            // Hidden slots have no suggestion to compare with; going on would read past the end of
            // a short set or through the null entry.
            if (!step.shown[static_cast<std::size_t>(i)]) continue;
            const bool pictured = i != step.withoutPicture;
            EXPECT_EQ(ThumbDrawn(i), pictured);
            // Compares the pointers, so the slot must hold the suggestion's own texture, and none
            // at all while the picture has not come.
            EXPECT_EQ(ThumbTexture(i), pictured ? step.data[static_cast<std::size_t>(i)]->Thumbnail.get() : nullptr);
        }
    }
}

TEST_F(CoordAIPanelTest, ATappedSlotIsChosenOnceAndTheFrameStandsOnIt) {
    ASSERT_NE(OpenPanel(false), nullptr);
    panel->Reload(Make(4));
    // Chooses by number, as the presenter does, while PressSlot further down goes through the
    // button. Both must report the choice once and move the frame.
    panel->OnSelect(0);
    EXPECT_EQ(selected, std::vector<std::int32_t>{0});
    EXPECT_EQ(panel->FrameSlot(), 0);

    panel->PressSlot(3);
    EXPECT_EQ(selected, (std::vector<std::int32_t>{0, 3}));
    EXPECT_EQ(panel->SelectedIndex(), 3);
    EXPECT_EQ(panel->FrameSlot(), 3);
    const Engine::Vector3 frame = panel->selectFrame->localPosition();
    const Engine::Vector3 slot = panel->aiCoordButtons[3]->transform()->localPosition();
    // The frame is placed by copying the slot's position, so the two are compared in local
    // coordinates.
    EXPECT_FLOAT_EQ(frame.x, slot.x);
    EXPECT_FLOAT_EQ(frame.y, slot.y);
    EXPECT_TRUE(panel->selectFrame->gameObject()->activeInHierarchy());

    // Indexes the panel has no slot for are no choice: the presenter would read past its list.
    panel->OnSelect(-1);
    // SlotCount is the first number past the last slot, the nearest wrong value above the range;
    // -1 is the nearest below.
    panel->OnSelect(CoordAI::SlotCount);
    panel->PressSlot(CoordAI::SlotCount);
    EXPECT_EQ(selected, (std::vector<std::int32_t>{0, 3}));
    EXPECT_EQ(panel->FrameSlot(), 3);

    // A hidden slot takes no tap.
    panel->Reload(Make(2));
    panel->PressSlot(2);
    EXPECT_EQ(selected, (std::vector<std::int32_t>{0, 3}));
}

TEST_F(CoordAIPanelTest, AfterAReloadTheChoiceStaysAndTheContinueButtonsReportIt) {
    ASSERT_NE(OpenPanel(false), nullptr);
    // As the presenter answers the reload button.
    onReload = [this] {
        panel->ShowLoading();
        panel->Reload(Make(4));
    };
    panel->Reload(Make(4));
    panel->OnSelect(0);
    panel->PressSlot(2);
    // The press runs the reload callback, which counts it and then calls the answer set above, so
    // the new set is in place when this line returns.
    panel->PressReload();
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(selected, (std::vector<std::int32_t>{0, 2})) << "a reload chooses nothing";
    // The choice is a slot number, not a suggestion: slot 2 stays chosen although a new suggestion
    // now lies in it.
    EXPECT_EQ(panel->SelectedIndex(), 2);
    EXPECT_EQ(panel->FrameSlot(), 2);
    for (int i = 0; i < CoordAI::SlotCount; ++i) EXPECT_FALSE(panel->IsLoadingShown(i)) << i;
    panel->PressCustom();
    panel->PressDeco();
    // The continue buttons carry the chosen slot's number, here 2, not the number of times
    // anything was pressed.
    EXPECT_EQ(customs, std::vector<std::int32_t>{2});
    EXPECT_EQ(decos, std::vector<std::int32_t>{2});

    // A shorter set empties the chosen slot: there is nothing to continue with until another
    // slot is chosen.
    onReload = [this] { panel->Reload(Make(2)); };
    panel->PressReload();
    EXPECT_FALSE(panel->IsChoiceEnabled());
    // The vectors below keep their single entry from before, which shows that the disabled buttons
    // reported nothing.
    panel->PressCustom();
    panel->PressDeco();
    EXPECT_EQ(customs, std::vector<std::int32_t>{2});
    EXPECT_EQ(decos, std::vector<std::int32_t>{2});
    // Choosing a slot that is filled makes the continue buttons work again, now with 1.
    panel->PressSlot(1);
    panel->PressDeco();
    EXPECT_EQ(decos, (std::vector<std::int32_t>{2, 1}));
}

TEST_F(CoordAIPanelTest, CloseAndBackSendCloseInAPostOfSeveralPicturesAndReturnToHomeOtherwise) {
    for (const auto& [isMulti, expected] : {std::pair{true, UiEvent::Close}, std::pair{false, UiEvent::ReturnToHome}}) {
        SCOPED_TRACE(isMulti);
        // Each round compares the codes as a whole, so those of the round before must go.
        codes.clear();
        ASSERT_NE(OpenPanel(isMulti), nullptr);
        panel->PressClose();
        EXPECT_TRUE(layers->OnBack());
        // One code from the button and one from the back key; the two must agree in both kinds of
        // post.
        EXPECT_EQ(codes, (std::vector<UiEvent>{expected, expected}));
        EXPECT_EQ(panel->closeButton->EventType(), expected);
        EXPECT_FALSE(panel->Closed()) << "the presenter closes it";
        panel->Close(true);
        // Lets the closing finish, so that the next round opens its panel without the old one in
        // the way.
        clock.AdvanceSeconds(0.5);
        // Clear ends the old panel's subscriptions but leaves the collection open for those of the
        // next round.
        subscriptions.Clear();
    }
}

TEST_F(CoordAIPanelTest, ThePanelSurvivesBeingClosedFromItsOwnCallbacks) {
    ASSERT_NE(OpenPanel(false), nullptr);
    panel->Reload(Make(4));
    // A second Setup replaces the recording callbacks with ones that take the panel away while it
    // is still handling the press, so the panel may not count on its own buttons once a callback
    // returns.
    panel->Setup(false, [this](std::int32_t) { panel->Close(true); }, [this] { Engine::Object::Destroy(panel->gameObject()); });
    panel->PressSlot(1);
    // The choice was recorded even though the panel closed during the report.
    EXPECT_EQ(panel->SelectedIndex(), 1);
    // This runs while the panel is closing, so its object is destroyed in the middle of that.
    panel->PressReload();
    clock.AdvanceSeconds(0.5);
    EXPECT_TRUE(panel->Closed());
    // Its buttons are gone with it; the fingers find nothing to press.
    panel->PressSlot(2);
    panel->PressCustom();
    EXPECT_TRUE(customs.empty());
}

TEST_F(CoordAIPanelTest, TheTutorialAnchorIsTheCustomiseButtonOnTheScreen) {
    ASSERT_NE(OpenPanel(false), nullptr);
    const Engine::Rect anchor = panel->CustomButtonPos();
    // The expected value comes from the button's own transform, so the anchor follows the button
    // if the layout moves; the size is fixed by the numbers below.
    const auto* button = static_cast<const Engine::RectTransform*>(panel->customBtn->transform());
    const Engine::Rect expected = Tamsine::RectTransformUtil::GetScreenRect(*button);
    EXPECT_FLOAT_EQ(anchor.x(), expected.x());
    EXPECT_FLOAT_EQ(anchor.y(), expected.y());
    EXPECT_FLOAT_EQ(anchor.width(), 330);
    EXPECT_FLOAT_EQ(anchor.height(), 96);
    // In the lower left of the 750 x 1334 screen, y measured from the top.
    EXPECT_GT(anchor.x(), 0);
    // 375 is half the width of 750 and 667 half the height of 1334, so the whole button lies in
    // the lower left quarter.
    EXPECT_LT(anchor.x() + anchor.width(), 375);
    EXPECT_GT(anchor.y(), 667);
    EXPECT_LT(anchor.y() + anchor.height(), 1334);
}

// ---- pictures

class CoordAIPictureTest : public ScreenText::ViewPictures<CoordAIFixture> {
protected:
    CoordAIPictureTest() : ViewPictures("coord_ai_", 30) {}
    // The colour drawn at the centre of slot `i`'s picture.
    static Engine::Color Drawn(const Engine::Texture2D& frame, const CoordAI& panel, int i) {
        const auto* rect = static_cast<const Engine::RectTransform*>(panel.aiCoordThumbs[static_cast<std::size_t>(i)]->transform());
        const Engine::Rect at = Tamsine::RectTransformUtil::GetScreenRect(*rect);
        const int x = static_cast<int>(at.x() + at.width() / 2);
        const int yFromTop = static_cast<int>(at.y() + at.height() / 2);
        // The screen rectangle counts rows from the top and the texture from the bottom, so the
        // row is turned over: in a picture 1334 high, row 0 from the top is row 1333.
        return frame.GetPixel(x, frame.height() - 1 - yFromTop);
    }
    // The colour drawn on the customise button's plate, left of its caption.
    static Engine::Color PlateDrawn(const Engine::Texture2D& frame, const CoordAI& panel) {
        const Engine::Rect at = panel.CustomButtonPos();
        // Twelve pixels in from the left edge, at half height, is still plate; the centre would
        // hit the caption's letters.
        const int x = static_cast<int>(at.x() + 12);
        const int yFromTop = static_cast<int>(at.y() + at.height() / 2);
        return frame.GetPixel(x, frame.height() - 1 - yFromTop);
    }
    // Allows 0.06 in each colour channel, enough for rounding in the drawn picture, and leaves
    // alpha out.
    static bool Near(Engine::Color a, Engine::Color b) {
        return std::abs(a.r - b.r) < 0.06f && std::abs(a.g - b.g) < 0.06f && std::abs(a.b - b.b) < 0.06f;
    }

    // The plate's colour at full strength, which shows only while there is a choice to continue
    // with.
    static constexpr Engine::Color AccentColor{0.45f, 0.36f, 0.68f, 1};};

TEST_F(CoordAIPictureTest, ThePanelDrawsItsFourSuggestionsTheFrameAndItsCaptions) {
    ASSERT_NE(OpenPanel(false), nullptr);
    panel->ShowLoading();
    // The continue buttons wait, dimmed, for a suggestion to continue with; their captions stay
    // readable.
    EXPECT_TRUE(ScreenText::Shows(Shot("loading"), {"おまかせコーデ", "閉じる", "もう一度", "カスタマイズ", "デコる"}));
    // Shot gives a picture file for reading the texts; the colours are taken from a capture held
    // in memory.
    const auto waiting = Engine::Screenshot::CaptureAsTexture();
    ASSERT_NE(waiting, nullptr);
    const Engine::Color dimmed = PlateDrawn(*waiting, *panel);
    EXPECT_FALSE(Near(dimmed, AccentColor)) << dimmed.r << " " << dimmed.g << " " << dimmed.b;

    panel->Reload(Make(4));
    // With a slot chosen the continue buttons wake up, so the plate that was dimmed above must now
    // have its full colour.
    panel->OnSelect(1);
    const auto four = Shot("four");
    EXPECT_TRUE(ScreenText::Shows(four, {"おまかせコーデ", "閉じる", "もう一度", "カスタマイズ", "デコる"}));
    const auto frame = Engine::Screenshot::CaptureAsTexture();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(Near(PlateDrawn(*frame, *panel), AccentColor));
    for (int i = 0; i < CoordAI::SlotCount; ++i) {
        const Engine::Color drawn = Drawn(*frame, *panel, i);
        // Each slot must show its own colour, which also proves that the chosen slot's frame does
        // not cover the middle of its picture.
        EXPECT_TRUE(Near(drawn, SlotColors[i])) << i << ": " << drawn.r << " " << drawn.g << " " << drawn.b;
    }

    // Two suggestions: the spare slots leave the panel's own colour.
    panel->Reload(Make(2));
    Shot("two");
    const auto short_ = Engine::Screenshot::CaptureAsTexture();
    ASSERT_NE(short_, nullptr);
    // Slot 1 is the last one filled, so it must keep its picture while the slots after it are
    // empty.
    EXPECT_TRUE(Near(Drawn(*short_, *panel, 1), SlotColors[1]));
    for (int i = 2; i < CoordAI::SlotCount; ++i)
        EXPECT_TRUE(Near(Drawn(*short_, *panel, i), Engine::Color{0.97f, 0.96f, 0.98f, 1})) << i;
}

}  // namespace
}  // namespace CoordAITest
