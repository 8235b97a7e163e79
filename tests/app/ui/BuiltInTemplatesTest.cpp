/*
 * Opens each layer kind from its built-in template through the real layer handler and checks that
 * the template supplies what the screen's code relies on. A parameterised test covers how the
 * screens enter and leave, and the later tests cover their parts, default visibility and button
 * reports. Open stops on the first frame, where a transition's starting state can be read, while
 * OpenAtRest lets the entry finish so that the parts can be used. Time moves only through the
 * fixture's clock, so a step that needs a transition or fade to finish must advance it first.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "UiKitFixture.h"
#include "app/ui/develop/ThumbnailEditor.h"
#include "app/ui/layer/AssetDownload.h"
#include "app/ui/layer/BottomDialogLayer.h"
#include "app/ui/layer/BottomToastLayer.h"
#include "app/ui/layer/ConnectingLayer.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/EmptyLayer.h"
#include "app/ui/layer/FadeLayer.h"
#include "app/ui/layer/OptionDialogView.h"
#include "app/ui/layer/OverlayMenu.h"
#include "app/ui/layer/TopToastLayer.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "framework/ui/NativeText.h"

namespace BuiltInTemplatesTest {
namespace {

using Tamsine::AbstractSubLayer;
using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::TransitionType;
using namespace Tamsine::UI;
using ::testing::ElementsAre;

class TemplateTest : public UiKitTest::UiKitFixture {
protected:
    // Opens the kind's built-in template as T; the test clock then stands on its first frame.
    template <class T>
    T* Open(LayerType layer, SubLayerType kind) {
        // The template must be ready within a single frame; a slower load fails the check below.
        Engine::Task<T*> opening = layers->AddOverlappingAsync<T>(layer, kind);
        clock.Advance();
        // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that
        // returns a value. A failed opening therefore comes back as null.
        EXPECT_TRUE(opening.IsCompleted());
        T* screen = opening.IsCompleted() ? opening.Result() : nullptr;
        EXPECT_NE(screen, nullptr);
        return Keep(screen);
    }
    template <class T>
    T* OpenAtRest(LayerType layer, SubLayerType kind) {
        T* screen = Open<T>(layer, kind);
        // Twice the templates' 0.1 second entry, so the screen is in place and opaque afterwards.
        clock.AdvanceSeconds(0.2);
        return screen;
    }
    // The cast is unchecked: pass only components that sit on a UI object, whose transform is a
    // RectTransform.
    static Engine::RectTransform* Rect(Engine::Component* component) {
        return static_cast<Engine::RectTransform*>(component->transform());
    }
    // Null counts as hidden. It reads the object's own flag, so a hidden parent makes no
    // difference.
    static bool Shown(Engine::Component* component) { return component && component->gameObject()->activeSelf(); }
};

// ---- transitions

struct TransitionCase {
    // Becomes the suffix of the generated test's name, so it must be unique among the cases and
    // hold only letters, digits or underscores.
    const char* name;
    SubLayerType kind;
    // Where the test opens the kind, which the kind alone does not settle: AssetDownload opens on
    // Front here, while AddAssetDownloadAsync puts it on System.
    LayerType layer;
    TransitionType type;
    // Where the first frame puts the screen, from its place, and its opacity then.
    Engine::Vector2 startOffset;
    // 0 for the kinds that fade or slide in, 1 for those with no transition, which are fully
    // visible at once.
    float startAlpha;
};

class TemplateTransitionTest : public TemplateTest, public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(TemplateTransitionTest, TheScreenEntersAndLeavesAsItsTemplateSays) {
    const TransitionCase& c = GetParam();
    // Open and not OpenAtRest, since the starting offset and opacity can be seen only on the first
    // frame. The base class is enough, as only shared transition fields are read.
    AbstractSubLayer* screen = Open<AbstractSubLayer>(c.layer, c.kind);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->inTransitionType, c.type);
    EXPECT_EQ(screen->outTransitionType, c.type);
    EXPECT_FLOAT_EQ(screen->inTransitionDuration, 0.1f);
    EXPECT_FLOAT_EQ(screen->outTransitionDuration, 0.1f);
    auto* group = screen->GetComponent<Engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    // Kept until the resting place is known; the offset can be worked out only once the entry has
    // finished.
    const Engine::Vector2 start = Rect(screen)->anchoredPosition();
    EXPECT_FLOAT_EQ(group->alpha(), c.startAlpha);

    clock.AdvanceSeconds(0.2);
    const Engine::Vector2 rest = Rect(screen)->anchoredPosition();
    // The top toast starts 20 units up the y axis from its resting place and the bottom toast 20
    // down; the other cases don't move.
    EXPECT_EQ(start - rest, c.startOffset);
    EXPECT_FLOAT_EQ(group->alpha(), 1);

    // Leaving runs the same way back, over the out duration.
    Engine::Task<void> closing = screen->CloseWait(false);
    clock.AdvanceSeconds(0.05);
    // Halfway through the 0.1 second exit, a screen with a transition must still be closing, while
    // one without is already done. The next step brings the total to 0.15 seconds, past the end
    // for both.
    EXPECT_EQ(closing.IsCompleted(), c.type == TransitionType::None);
    clock.AdvanceSeconds(0.1);
    EXPECT_TRUE(closing.IsCompleted());
}

// A new template needs its own row here. The offset and opacity must match its transition type: a
// sliding kind has a non-zero offset and opacity 0, a fading kind only opacity 0, and None has
// neither.
INSTANTIATE_TEST_SUITE_P(
    Templates, TemplateTransitionTest,
    ::testing::Values(
        TransitionCase{"Dialog", SubLayerType::Dialog, LayerType::Front, TransitionType::Fade, {0, 0}, 0},
        TransitionCase{"FollowDialog", SubLayerType::FollowDialog, LayerType::Front, TransitionType::Fade, {0, 0}, 0},
        TransitionCase{"TopToast", SubLayerType::TopToast, LayerType::Front, TransitionType::Top, {0, 20}, 0},
        TransitionCase{"BottomToast", SubLayerType::BottomToast, LayerType::Front, TransitionType::Bottom, {0, -20}, 0},
        TransitionCase{"OptionDialog", SubLayerType::OptionDialog, LayerType::Front, TransitionType::None, {0, 0}, 1},
        TransitionCase{"OverlayMenu", SubLayerType::OverlayMenu, LayerType::Front, TransitionType::None, {0, 0}, 1},
        TransitionCase{"Connecting", SubLayerType::Connecting, LayerType::Curtain, TransitionType::None, {0, 0}, 1},
        TransitionCase{"Fader", SubLayerType::Fader, LayerType::Curtain, TransitionType::None, {0, 0}, 1},
        TransitionCase{"CoordResetDialog", SubLayerType::CoordResetDialog, LayerType::Middle, TransitionType::None,
                       {0, 0}, 1},
        TransitionCase{"ThumbnailEditor", SubLayerType::ThumbnailEditor, LayerType::System, TransitionType::None,
                       {0, 0}, 1},
        TransitionCase{"AssetDownload", SubLayerType::AssetDownload, LayerType::Front, TransitionType::None, {0, 0}, 1}),
    [](const ::testing::TestParamInfo<TransitionCase>& info) { return std::string(info.param.name); });

// ---- the parts each screen needs

TEST_F(TemplateTest, TheDialogLabelsItsButtonsInOrderAndReportsThePressedOne) {
    auto* dialog = OpenAtRest<DialogLayer>(LayerType::Front, SubLayerType::Dialog);
    // Fatal, because the lines below use these parts without further null checks.
    ASSERT_TRUE(dialog->title && dialog->message && dialog->contentRoot);
    EXPECT_TRUE(dialog->useCurtain);
    std::vector<std::int32_t> pressed;
    // The callback captures a local vector by reference, so the subscription is disposed before
    // the test ends.
    auto subscription = dialog->ButtonObs().Subscribe([&](std::int32_t index) { pressed.push_back(index); });
    // The negative button is added first on purpose: the labels must follow the order of the calls
    // and not the kind of button.
    dialog->AddTitle("Title").AddBody("Body").AddNegativeButton("No").AddPositiveButton("Yes");
    EXPECT_EQ(dialog->title->text(), "Title");
    EXPECT_EQ(dialog->message->text(), "Body");
    std::vector<std::string> labels;
    std::vector<ExButton*> buttons;
    for (Engine::Transform* child : dialog->contentRoot->children()) {
        auto* button = child->GetComponent<ExButton>();
        ASSERT_NE(button, nullptr);
        buttons.push_back(button);
        labels.push_back(child->gameObject()->GetComponentInChildren<Engine::Text>(true)->text());
    }
    EXPECT_THAT(labels, ElementsAre("No", "Yes"));
    UiKitTest::Click(buttons[1]);
    // The index is the button's place in the row, so "Yes", added second, reports 1.
    EXPECT_THAT(pressed, ElementsAre(1));
    clock.AdvanceSeconds(0.2);
    // Nothing here calls Close: the press alone dismisses the dialog, and 0.2 seconds covers its
    // 0.1 second exit.
    EXPECT_TRUE(dialog->Closed());
    subscription.Dispose();
}

TEST_F(TemplateTest, TheTopToastShowsItsMessageAndOnlyAButtonWithAnAction) {
    auto* toast = OpenAtRest<TopToastLayer>(LayerType::Front, SubLayerType::TopToast);
    ASSERT_TRUE(toast->panelRect && toast->messageText && toast->confirmButton && toast->confirmButtonText);
    // Message and button start hidden and each appears only when its own setter is called, so a
    // toast without an action shows no empty button.
    EXPECT_FALSE(Shown(toast->messageText.Get()));
    EXPECT_FALSE(Shown(toast->confirmButton.Get()));
    // The panel must have a height even before it has any content.
    EXPECT_GT(toast->panelRect->rect().height(), 0);
    toast->SetMessage("Saved");
    EXPECT_TRUE(Shown(toast->messageText.Get()));
    EXPECT_EQ(toast->messageText->text(), "Saved");
    int clicks = 0;
    toast->SetConfirmButton("Undo", [&] { ++clicks; }, false);
    EXPECT_TRUE(Shown(toast->confirmButton.Get()));
    EXPECT_EQ(toast->confirmButtonText->text(), "Undo");
    UiKitTest::Click(toast->confirmButton.Get());
    EXPECT_EQ(clicks, 1);
}

TEST_F(TemplateTest, TheBottomToastAndTheSheetShowTheirTexts) {
    auto* toast = OpenAtRest<BottomToastLayer>(LayerType::Front, SubLayerType::BottomToast);
    ASSERT_TRUE(toast->messageText);
    toast->SetMessage("Copied");
    EXPECT_EQ(toast->messageText->text(), "Copied");

    // The sheet opens while the toast is still up on the same layer; the two are separate kinds
    // and don't replace each other here.
    auto* sheet = OpenAtRest<BottomDialogLayer>(LayerType::Front, SubLayerType::FollowDialog);
    ASSERT_TRUE(sheet->titleText && sheet->messageText && sheet->confirmButton && sheet->confirmButtonText);
    EXPECT_TRUE(sheet->useCurtain);
    sheet->Setup("Follow", "Follow them to see their posts", "Follow");
    EXPECT_EQ(sheet->titleText->text(), "Follow");
    EXPECT_EQ(sheet->messageText->text(), "Follow them to see their posts");
    EXPECT_EQ(sheet->confirmButtonText->text(), "Follow");
    int confirmed = 0;
    auto subscription = sheet->ConfirmObservable().Subscribe([&](Engine::Rx::Unit) { ++confirmed; });
    UiKitTest::Click(sheet->confirmButton.Get());
    EXPECT_EQ(confirmed, 1);
    // Unlike the dialog, the sheet stays open after its button is pressed; closing it is left to
    // whoever listens.
    EXPECT_FALSE(sheet->Closed());
    subscription.Dispose();
}

TEST_F(TemplateTest, TheOptionMenuHasOneButtonPerOptionAndShowsTheSubsetAsked) {
    using Tamsine::Comment::OptionDialogView;
    using OptionType = OptionDialogView::OptionType;
    auto* menu = OpenAtRest<OptionDialogView>(LayerType::Front, SubLayerType::OptionDialog);
    EXPECT_TRUE(menu->useCurtain);
    std::vector<OptionType> types;
    // Each entry pairs a button with its option type, and the list order is checked below, so
    // reordering the template breaks this test.
    for (const auto& option : menu->buttons) {
        ASSERT_TRUE(option.button);
        types.push_back(option.type);
    }
    EXPECT_THAT(types, ElementsAre(OptionType::Delete, OptionType::Report, OptionType::Block, OptionType::AddPin,
                                   OptionType::RemovePin));
    // Option types combine as bit flags, so one call names the whole subset to show.
    menu->SetupButtonActive(OptionType::Report | OptionType::Block);
    std::vector<OptionType> pressed;
    auto subscription = menu->ButtonClickObs().Subscribe([&](OptionType type) { pressed.push_back(type); });
    for (const auto& option : menu->buttons) {
        // Hidden buttons are passed over, so the pressed list shows both which options are visible
        // and that each reports its own type.
        if (!Shown(option.button.Get())) continue;
        UiKitTest::Click(option.button.Get());
        // Past the app buttons' lock between two presses.
        ExButton::SetAnyProcess(false);
    }
    EXPECT_THAT(pressed, ElementsAre(OptionType::Report, OptionType::Block));
    subscription.Dispose();
}

TEST_F(TemplateTest, TheOverlayMenuHasAViewWithAButtonForEachCase) {
    auto* menu = OpenAtRest<OverlayMenu>(LayerType::Front, SubLayerType::OverlayMenu);
    std::vector<OverlayMenuType> types;
    for (const auto& entry : menu->views) {
        ASSERT_TRUE(entry.view && entry.button);
        // All views start hidden; Show then turns on the one for the requested case.
        EXPECT_FALSE(entry.view->activeSelf());
        types.push_back(entry.type);
    }
    EXPECT_THAT(types, ElementsAre(OverlayMenuType::UnFollow, OverlayMenuType::JoiningFanClub, OverlayMenuType::Pending));
    int actions = 0;
    menu->Show(OverlayMenuType::Pending, OverlayDirection::BottomRight, nullptr, [&] { ++actions; });
    // Index 2 is the Pending view, as the order checked above has it.
    EXPECT_TRUE(menu->views[2].view->activeSelf());
    UiKitTest::Click(menu->views[2].button.Get());
    EXPECT_EQ(actions, 1);
}

TEST_F(TemplateTest, TheResetChoiceReportsEachButtonAndLeavesClosingToTheEditor) {
    auto* choice = OpenAtRest<EmptyLayer>(LayerType::Middle, SubLayerType::CoordResetDialog);
    // The count must be exact, because the listener receives bare indices and the last one, 2,
    // stands for cancel.
    ASSERT_EQ(choice->buttons.size(), 3u);
    ASSERT_TRUE(choice->infoFrameScene);
    std::vector<std::int32_t> selected;
    auto subscription = choice->SelectObservable().Subscribe([&](std::int32_t index) { selected.push_back(index); });
    for (const auto& button : choice->buttons) UiKitTest::Click(button.Get());
    // Three presses leave the layer open: it reports the choice and does not close itself.
    EXPECT_FALSE(choice->Closed());
    // Hides only the info frame; the layer itself stays open and still answers the back key below.
    choice->SetVisibleScene(false);
    EXPECT_FALSE(choice->infoFrameScene->activeSelf());
    // The back key reports the cancel button's index.
    EXPECT_TRUE(layers->OnBack());
    // The first three come from the clicks in list order; the second 2 comes from the back key.
    EXPECT_THAT(selected, ElementsAre(0, 1, 2, 2));
    subscription.Dispose();
}

TEST_F(TemplateTest, TheSystemScreensFindTheirPanels) {
    auto* connecting = OpenAtRest<ConnectingLayer>(LayerType::Curtain, SubLayerType::Connecting);
    ASSERT_TRUE(connecting->panel);
    // Hiding turns off the panel at once, without a clock step.
    connecting->Hide(true);
    EXPECT_FALSE(connecting->panel->activeSelf());

    auto* fader = OpenAtRest<FadeLayer>(LayerType::Curtain, SubLayerType::Fader);
    ASSERT_TRUE(fader->panel);
    Engine::Task<void> fading = fader->FadeIn(0.25f);
    // Longer than the 0.25 second fade, so the colour is read in its final state. The task is
    // checked first, because a half-finished fade would show a blend.
    clock.AdvanceSeconds(0.3);
    ASSERT_TRUE(fading.IsCompleted());
    EXPECT_EQ(fader->panel->color(), FadeLayer::LilacFadeColor);

    auto* download = OpenAtRest<Asset::AssetDownload>(LayerType::Front, SubLayerType::AssetDownload);
    // The gauge's bar is sized against progressBar, so the template has to supply both parts.
    EXPECT_TRUE(download->progressBar && download->gauge);
}

TEST_F(TemplateTest, ThePreviewShowsTheCamerasPictureAtFullSize) {
    auto* editor = OpenAtRest<ThumbnailEditor>(LayerType::System, SubLayerType::ThumbnailEditor);
    ASSERT_TRUE(editor->rawAvatarRender);
    EXPECT_EQ(Rect(editor->rawAvatarRender.Get())->rect().width(), 512);
    // The template brings no camera: the test makes one and hands it to Setup, which creates the
    // render texture.
    auto* camera = Engine::GameObject::Create("PreviewCamera")->AddComponent<Engine::Camera>();
    editor->Setup(camera);
    ASSERT_NE(editor->RenderTexture(), nullptr);
    // Camera and image must hold the very same texture, the one writing and the other showing it;
    // a second texture of equal size would leave the preview without the camera's picture.
    EXPECT_EQ(editor->rawAvatarRender->texture(), editor->RenderTexture());
    EXPECT_EQ(camera->targetTexture().get(), editor->RenderTexture());
    // The camera's object was made by this test outside the layers, so the test destroys it
    // itself.
    Engine::Object::Destroy(camera->gameObject());
}

}  // namespace
}  // namespace BuiltInTemplatesTest
