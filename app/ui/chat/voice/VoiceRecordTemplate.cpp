// The recorder sheet's template: a sheet at the bottom over a dimmed chat, the explanation or the
// timer at its top, discard, the centre button and send in a row under it.

#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/chat/voice/VoiceRecordView.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/layer/TransitionType.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/widget/TemplateWidgets.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "framework/core/RectTransformExtension.h"

namespace Tamsine::UI::Chat::Voice {

namespace {

// The button row starts at 340 and is 120 high, so it ends at 460 and leaves 160 units free
// beneath it.
constexpr float SheetHeightOfRecorder = 620;
constexpr Engine::Color DimOfRecorder{0, 0, 0, 0.5f};
constexpr Engine::Color PaperOfRecorder{1, 1, 1, 1};
constexpr Engine::Color InkOfRecorder{0.15f, 0.15f, 0.2f, 1};
constexpr Engine::Color ErrorOfRecorder{0.78f, 0.12f, 0.2f, 1};
constexpr Engine::Color RecordOfRecorder{0.86f, 0.24f, 0.32f, 1};
constexpr Engine::Color ActionOfRecorder{0.45f, 0.36f, 0.68f, 1};
constexpr Engine::Color QuietOfRecorder{0.9f, 0.9f, 0.92f, 1};
constexpr Engine::Color WhiteOfRecorder{1, 1, 1, 1};
// Mostly opaque, so the sheet's contents remain faintly visible behind the loading text.
constexpr Engine::Color VeilOfRecorder{1, 1, 1, 0.85f};

// The three minutes are written out in this text, while the recording itself is limited by
// maxRecordSec, so the two have to be changed together.
const char* const DescriptionOfRecorder = "ボタンを押して録音を始めます\n最大3分まで録音できます";
const char* const ErrorOfRecorderText = "音声が録音されていません\nもう一度録音してください";

using TemplatePlacement::FillText;
using TemplatePlacement::Panel;
using TemplatePlacement::PlaceTopLeft;
using TemplatePlacement::RectOf;

// Creates one button of the row. The height is fixed at 120 so that they all line up, and only
// position, width and colours vary.
ExButton* ButtonOfRecorder(const char* name, Engine::Transform* parent, float x, float y, float width,
                           Engine::Color color, Engine::Color ink, const char* label) {
    Engine::GameObject* go = PlaceTopLeft(name, parent, x, y, width, 120);
    Panel(go, color, true);
    auto* button = go->AddComponent<ExButton>();
    FillText(go, 30, ink, Engine::TextAnchor::MiddleCenter, label);
    return button;
}

// Builds the sheet in the look of the First state and stores each part in the view as an
// ObjectRef, which the view's getters and the states read later. A part added here has to be
// stored the same way to be reachable from them.
VoiceRecordView* BuildRecorder(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI("VoiceRecordView", parent);
    Brivel::RectTransformExtension::Stretch(RectOf(root));
    auto* view = root->AddComponent<VoiceRecordView>();
    // The chat under the dim stays drawn.
    view->isParts = true;
    view->inTransitionType = TransitionType::Fade;
    view->outTransitionType = TransitionType::Fade;
    Panel(root, DimOfRecorder, true);

    Engine::GameObject* sheetObject = Engine::GameObject::CreateUI("Sheet", root->transform());
    Brivel::RectTransformExtension::BottomStretch(RectOf(sheetObject), SheetHeightOfRecorder);
    Panel(sheetObject, PaperOfRecorder, true);
    Engine::Transform* sheet = sheetObject->transform();

    Engine::GameObject* description = PlaceTopLeft("Description", sheet, 40, 50, 670, 150);
    FillText(description, 30, InkOfRecorder, Engine::TextAnchor::MiddleCenter, DescriptionOfRecorder);
    view->descriptionRoot = Engine::ObjectRef<Engine::GameObject>(description);

    // Same rectangle as the explanation, which it replaces once there is a recording. It starts
    // hidden because the sheet opens without one.
    Engine::GameObject* timer = PlaceTopLeft("Timer", sheet, 40, 50, 670, 150);
    // FillText returns the text component, and SetTimeText writes to it later. The starting text
    // is what TimeTextOf gives for 0 seconds.
    view->timeText = Engine::ObjectRef<ExTmpText>(FillText(timer, 72, InkOfRecorder, Engine::TextAnchor::MiddleCenter, "00:00"));
    timer->SetActive(false);
    view->timerRoot = Engine::ObjectRef<Engine::GameObject>(timer);

    // Fills 210 to 300, between the explanation that ends at 200 and the buttons that start at
    // 340, so it can be shown together with both.
    Engine::GameObject* error = PlaceTopLeft("ErrorText", sheet, 40, 210, 670, 90);
    FillText(error, 26, ErrorOfRecorder, Engine::TextAnchor::MiddleCenter, ErrorOfRecorderText);
    error->SetActive(false);
    view->errorText = Engine::ObjectRef<Engine::GameObject>(error);

    // The three columns run from 40 to 230, 260 to 490 and 520 to 710. That makes gaps of 30 and,
    // on a 750-wide screen, margins of 40.
    constexpr float row = 340;
    view->disposeButton = Engine::ObjectRef<ExButton>(
        ButtonOfRecorder("DisposeButton", sheet, 40, row, 190, QuietOfRecorder, InkOfRecorder, "取り消す"));
    // The microphone, stop and play buttons share one place in the middle column. ShowLayout keeps
    // a single one of them active, so their rectangles must stay identical for the centre button
    // not to jump.
    view->micButton = Engine::ObjectRef<ExButton>(
        ButtonOfRecorder("MicButton", sheet, 260, row, 230, RecordOfRecorder, WhiteOfRecorder, "録音"));
    view->stopButton = Engine::ObjectRef<ExButton>(
        ButtonOfRecorder("StopButton", sheet, 260, row, 230, RecordOfRecorder, WhiteOfRecorder, "停止"));
    view->playButton = Engine::ObjectRef<ExButton>(
        ButtonOfRecorder("PlayButton", sheet, 260, row, 230, ActionOfRecorder, WhiteOfRecorder, "再生"));
    view->sendButton = Engine::ObjectRef<ExButton>(
        ButtonOfRecorder("SendButton", sheet, 520, row, 190, ActionOfRecorder, WhiteOfRecorder, "送信"));
    // Only the microphone button stays active, as the First state wants it.
    view->stopButton->gameObject()->SetActive(false);
    view->playButton->gameObject()->SetActive(false);

    // Over the whole sheet: nothing is pressed while the recording is tested.
    Engine::GameObject* loading = Engine::GameObject::CreateUI("Loading", sheet);
    // Created as the sheet's last child, so it lies above the buttons and its panel takes their
    // presses. A part added to the sheet after it would stay in front of the veil.
    Brivel::RectTransformExtension::Stretch(RectOf(loading));
    Panel(loading, VeilOfRecorder, true);
    FillText(loading, 30, InkOfRecorder, Engine::TextAnchor::MiddleCenter, "確認中…");
    // GetLoadingScope switches it on for as long as a silence test runs.
    loading->SetActive(false);
    view->loadingRoot = Engine::ObjectRef<Engine::GameObject>(loading);

    auto* source = root->AddComponent<Engine::AudioSource>();
    // The source has no clip yet; PreviewState gives it one and starts it.
    source->SetPlayOnAwake(false);
    view->audioSource = Engine::ObjectRef<Engine::AudioSource>(source);
    return view;
}

}  // namespace

void VoiceRecordView::RegisterTemplate() {
    const std::string path = SubLayerTypeExtension::ToResourcePath(SubLayerType::VoiceRecordView);
    // The template is registered once per path, and later calls return here without replacing it.
    if (Engine::Templates::IsRegistered(path)) return;
    Engine::Templates::Register(path, [](Engine::Transform* parent) -> Engine::GameObject* {
        return BuildRecorder(parent)->gameObject();
    });
}

}  // namespace Tamsine::UI::Chat::Voice
