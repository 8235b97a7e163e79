/*
 * Runs the comment input bar from the loading of the picture to its teardown with the view. Setup
 * waits for the picture and then creates the native bar, whose events are passed on through
 * subjects and two reactive properties. Reported heights decide whether the keyboard counts as
 * open, and that in turn switches the full-screen tap area. The bar is disposed when the app loses
 * focus and made again on return, so the hidden flag and the picture are kept in the view rather
 * than in the bar.
 */
#include "app/ui/comment/CommentInputFieldView.h"

#include <exception>
#include <string>
#include <utility>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/control/TapDetector.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/widget/ExImage.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "framework/core/R7Debug.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/input/ChatInputField.h"

namespace Tamsine::Comment {

namespace {

using UI::TemplatePlacement::RectOf;
using UI::TemplatePlacement::Stretched;

constexpr float BarHeightOfCommentInput = 120;

// Only builds the objects and their references; the native bar does not exist until Setup has run.
Engine::GameObject* BuildCommentInputFieldView(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI("CommentInputFieldView", parent);
    Brivel::RectTransformExtension::Stretch(RectOf(root));
    auto* view = root->AddComponent<CommentInputFieldView>();
    // A bar at the bottom: the menus and dialogs under it keep their labels.
    view->notHideNativeText = true;

    // Over the screens below while the keyboard is up: a tap anywhere closes it.
    Engine::GameObject* tapArea = Stretched("TapDetector", root->transform());
    auto* tapImage = tapArea->AddComponent<UI::ExImage>();
    // Fully transparent, yet a raycast target, so it catches taps without drawing anything.
    tapImage->SetColor(Engine::Color(0, 0, 0, 0));
    tapImage->SetRaycastTarget(true);
    view->tapDetector = tapArea->AddComponent<UI::TapDetector>();
    // Starts off, or it would take the taps meant for the screens below while the keyboard is
    // closed.
    tapArea->SetActive(false);

    Engine::GameObject* bar = Engine::GameObject::CreateUI("InputField", root->transform());
    Brivel::RectTransformExtension::BottomStretch(RectOf(bar), BarHeightOfCommentInput);
    view->inputField = bar->AddComponent<Brivel::Input::ChatInputField>();
    view->maxCommentTextLimit = CommentInputFieldView::DefaultMaxCommentTextLimit;
    return root;
}

}  // namespace

CommentInputFieldView::CommentInputFieldView() = default;
CommentInputFieldView::~CommentInputFieldView() = default;

void CommentInputFieldView::RegisterTemplates() {
    const std::string& path = SubLayerTypeExtension::ToResourcePath(SubLayerType::CommentInputFieldView);
    // A template already registered under this path is kept.
    if (!Engine::Templates::IsRegistered(path)) Engine::Templates::Register(path, &BuildCommentInputFieldView);
}

void CommentInputFieldView::Setup(Engine::Task<std::optional<std::vector<std::uint8_t>>> loadThumb,
                                  std::function<bool()> hasFrontLayer) {
    // A second caller while the picture still loads is ignored as well: one bar, one set-up.
    if (isInit || isSettingUp) return;
    isSettingUp = true;
    this->hasFrontLayer = std::move(hasFrontLayer);
    // Detached: Setup returns without waiting, so callers must use IsInit to know whether the bar
    // exists.
    SetupAsync(std::move(loadThumb)).Forget();
}

Engine::Task<void> CommentInputFieldView::SetupAsync(Engine::Task<std::optional<std::vector<std::uint8_t>>> loadThumb) {
    // Taken before the wait, because the view may be destroyed while the picture loads; members
    // are touched only after this reference has been checked.
    const Engine::ObjectRef<CommentInputFieldView> self(this);
    std::optional<std::vector<std::uint8_t>> thumb;
    try {
        thumb = co_await loadThumb;
    } catch (const std::exception& error) {
        // The bar goes on without a picture.
        if (self) Brivel::R7Debug::LogWarning(std::string("CommentInputFieldView: the picture did not load: ") + error.what());
    }
    if (!self) co_return;
    thumbBytes = std::move(thumb);
    isSettingUp = false;
    SetupInput();
    isInit = true;
    // Hidden while the picture loaded (a dialog opened meanwhile): the new bar must not cover it.
    if (isHide)
        if (auto* field = inputField.Get()) field->Hide();
}

// Used for the first creation and again after each return of focus. Listeners are added before
// Create so that an event raised during creation is not missed.
void CommentInputFieldView::SetupInput() {
    Brivel::Input::ChatInputField* field = inputField.Get();
    if (!field) return;
    // Disposing the bar drops these listeners, so each creation adds them anew.
    field->onCreated().AddListener([this] {
        // Writes the field's text back once the bar exists, so a newly made bar shows it.
        if (auto* bar = inputField.Get()) bar->SetText(bar->Text());
    });
    field->onSendAction().AddListener([this](const std::string& text) { sendSubject.OnNext(text); });
    field->onHeightChangedAction().AddListener([this](std::int32_t height) { OnInputHeightChanged(height); });
    field->onStampAction().AddListener([this] { openStampSubject.OnNext(Engine::Rx::Unit{}); });
    field->onTextEditedAction().AddListener([this](const std::string& text) { textEditedSubject.OnNext(text); });
    field->Create(maxCommentTextLimit, thumbBytes, Brivel::Input::ChatInputFieldMode::TextOnly, false);
}

// Tells an open keyboard from a closed one by height alone. With a first height of 120 the base is
// 120: a later 360 still counts as closed and is published, 361 counts as open and leaves
// InputHeight as it was, and a return to 120 closes it again.
void CommentInputFieldView::OnInputHeightChanged(int height) {
    // Compared in 64 bits: three times a hostile base does not fit in an int.
    if (isInputHeightDecided)
        isKeyboardOpen.SetValue(static_cast<long long>(height) > 3LL * static_cast<long long>(baseInputHeight));
    // Comes after the keyboard check on purpose: a height of 0 marks the keyboard closed but never
    // reaches InputHeight.
    if (height < 1) return;
    if (!isKeyboardOpen.Value()) inputHeight.SetValue(height);
    // The first height of at least 1 stays the base for the view's life, also when the bar is made
    // again.
    if (!isInputHeightDecided) {
        isInputHeightDecided = true;
        baseInputHeight = height;
        inputHeight.SetValue(height);
    }
}

void CommentInputFieldView::HideInput() {
    // Recorded even without a field, since SetupAsync and OnApplicationFocus read it to decide
    // whether a new bar starts hidden.
    isHide = true;
    if (auto* field = inputField.Get()) field->Hide();
}

void CommentInputFieldView::ShowInput() {
    isHide = false;
    if (auto* field = inputField.Get()) field->Show();
}

void CommentInputFieldView::ClearText() {
    if (auto* field = inputField.Get()) field->SetText("");
}

void CommentInputFieldView::SetText(const std::string& text) {
    if (auto* field = inputField.Get()) field->SetText(text);
}

void CommentInputFieldView::UnFocusInput() {
    if (auto* field = inputField.Get()) field->UnFocus();
}

Engine::Task<void> CommentInputFieldView::OnOpen() {
    // Closes a loop: a tap takes the focus from the bar, the keyboard goes, the reported height
    // drops, isKeyboardOpen turns false and the tap area is switched off.
    if (auto* detector = tapDetector.Get()) {
        viewDisposables.Add(detector->TapObs().Subscribe([this](Engine::Rx::Unit) { UnFocusInput(); }));
        viewDisposables.Add(isKeyboardOpen.Subscribe([this](bool open) {
            if (auto* area = tapDetector.Get()) area->gameObject()->SetActive(open);
        }));
    }
    auto opening = AbstractSubLayer::OnOpen();
    co_await opening;
}

// Does nothing before the first set-up is complete. isInputDisposed pairs the two directions:
// repeated losses dispose the bar once, and gaining focus without an earlier loss creates nothing.
void CommentInputFieldView::OnApplicationFocus(bool hasFocus) {
    if (!isInit) return;
    Brivel::Input::ChatInputField* field = inputField.Get();
    if (!field) return;
    if (!hasFocus) {
        if (isInputDisposed) return;
        isInputDisposed = true;
        field->Dispose();
        return;
    }
    if (!isInputDisposed) return;
    isInputDisposed = false;
    // Reuses the stored picture and limit, so nothing is loaded again.
    SetupInput();
    field->SetText(field->Text());
    // A bar made again must respect an earlier HideInput and any layer now in front; an empty
    // hasFrontLayer counts as no such layer.
    if (isHide || (hasFrontLayer && hasFrontLayer())) field->Hide();
}

void CommentInputFieldView::OnDestroy() {
    // Both subscriptions call into this view, so they end before the base teardown.
    viewDisposables.Dispose();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::Comment
