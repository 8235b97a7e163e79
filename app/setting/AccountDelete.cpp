/*
 * Drives the account deletion screen through its three pages and builds its template. The visible
 * page is the state: OnNext and OnBack look at which page object is active and at the last chosen
 * row to decide where to go. Typed text runs from the native input into reasonInputRp, which
 * updates the counter and the next button and is read again by Execute. Callbacks hold an object
 * reference to the screen and do nothing once it is gone. OnOpen wires everything up and OnDestroy
 * takes it down.
 */
#include "app/setting/AccountDelete.h"

#include <algorithm>
#include <functional>

#include "engine/core/Utf16.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "framework/core/RectTransformExtension.h"

namespace Tamsine::UI::Account {

namespace {

using Brivel::RectTransformExtension;
using ReasonCodeOfAccountDelete = pb::DeleteUserReasonCode;

// This helper and the three below skip an empty reference, so a template that lacks a part still
// opens.
void ConnectOfAccountDelete(const Engine::ObjectRef<ExButton>& button, std::function<void()> action) {
    if (ExButton* b = button.Get()) b->onClick().AddListener(std::move(action));
}

void SetShownOfAccountDelete(const Engine::ObjectRef<Engine::GameObject>& go, bool shown) {
    if (Engine::GameObject* g = go.Get()) g->SetActive(shown);
}

void SetButtonShownOfAccountDelete(const Engine::ObjectRef<ExButton>& button, bool shown) {
    if (ExButton* b = button.Get()) b->gameObject()->SetActive(shown);
}

void SetButtonEnabledOfAccountDelete(const Engine::ObjectRef<ExButton>& button, bool enabled) {
    if (ExButton* b = button.Get()) b->SetInteractable(enabled);
}

}  // namespace

AccountDelete::AccountDelete() = default;

AccountDelete::~AccountDelete() = default;

// Wires the controls and puts the pages into their starting state before the base class opens the
// layer, so the screen does not appear half prepared.
Engine::Task<void> AccountDelete::OnOpen() {
    Engine::ObjectRef<AccountDelete> self(this);
    ConnectOfAccountDelete(nextButton, [self] {
        if (AccountDelete* screen = self.Get()) screen->OnNext();
    });
    ConnectOfAccountDelete(cancelButton, [self] {
        if (AccountDelete* screen = self.Get()) screen->OnCancel();
    });
    ConnectOfAccountDelete(executeButton, [self] {
        if (AccountDelete* screen = self.Get()) screen->Execute();
    });
    // Goes through OnBack, so the button steps back page by page and leaves the screen only from
    // the reason list.
    ConnectOfAccountDelete(backButton, [self] {
        if (AccountDelete* screen = self.Get()) screen->OnBack(BackReason::BackKey);
    });

    if (Brivel::Input::NativeEditText* input = reasonInput.Get()) {
        // Drops listeners of an earlier opening first; the id fields hold one set only, and
        // overwriting them would leave the old set impossible to remove.
        StopListening();
        listenedInput = input;
        heightListener = input->onKeyboardHeightChanged().AddListener([self](std::int32_t height) {
            if (AccountDelete* screen = self.Get()) screen->OnKeyboardHeightChanged(height);
        });
        createdListener = input->onCreated().AddListener([self] {
            AccountDelete* screen = self.Get();
            if (Brivel::Input::NativeEditText* field = screen ? screen->reasonInput.Get() : nullptr) field->Focus();
        });
        // Forced, so the counter and the next button are refreshed even when the text equals the
        // stored one.
        textListener = input->onTextChanged().AddListener([self](const std::string& text) {
            if (AccountDelete* screen = self.Get()) screen->reasonInputRp.SetValueAndForceNotify(text);
        });
    }
    // A tap beside the input while the keyboard is up takes the focus away, which closes it.
    if (TapDetector* detector = keyboardUnFocusDetector.Get()) {
        lifetime.Add(detector->TapObs().Subscribe([self](Engine::Rx::Unit) {
            AccountDelete* screen = self.Get();
            if (Brivel::Input::NativeEditText* field = screen ? screen->reasonInput.Get() : nullptr) field->UnFocus();
        }));
    }
    lifetime.Add(reasonInputRp.Subscribe([self](const std::optional<std::string>& text) {
        if (AccountDelete* screen = self.Get()) screen->UpdateCounter(text);
    }));

    SetShownOfAccountDelete(topContent, true);
    SetShownOfAccountDelete(reasonContent, false);
    SetShownOfAccountDelete(confirmContent, false);
    SetButtonShownOfAccountDelete(cancelButton, false);
    SetButtonShownOfAccountDelete(executeButton, false);

    SetAllTogglesOff();
    // Choosing the first row gives Execute a reason even if the user taps no row. An empty
    // reference in front is ignored by OnToggle.
    if (!toggles.empty()) OnToggle(toggles.front().Get());
    for (const Engine::ObjectRef<AccountDeleteReasonToggle>& row : toggles)
        if (AccountDeleteReasonToggle* toggle = row.Get())
            lifetime.Add(toggle->ClickObs().Subscribe([self](AccountDeleteReasonToggle* tapped) {
                if (AccountDelete* screen = self.Get()) screen->OnToggle(tapped);
            }));

    Engine::Task<void> opening = AbstractSubLayer::OnOpen();
    co_await opening;
}

// Clears only the marks. lastSelectToggle stays, so ChosenIsOther still answers for the row chosen
// before.
void AccountDelete::SetAllTogglesOff() {
    for (const Engine::ObjectRef<AccountDeleteReasonToggle>& row : toggles)
        if (AccountDeleteReasonToggle* toggle = row.Get()) toggle->SetCheck(false);
}

void AccountDelete::OnToggle(AccountDeleteReasonToggle* toggle) {
    if (!toggle) return;
    SetAllTogglesOff();
    toggle->SetCheck(true);
    // Must be set before OnNext, which asks ChosenIsOther to pick the page.
    lastSelectToggle = toggle;
    if (toggle->Reason() == ReasonCodeOfAccountDelete::OTHER) OnNext();
}

// From the reason list with OTHER chosen it goes to the free-text page. In the other cases, a
// different row or the free-text page itself, it goes to the confirmation.
void AccountDelete::OnNext() {
    if (IsShown(topContent) && ChosenIsOther()) {
        SetShownOfAccountDelete(topContent, false);
        SetShownOfAccountDelete(reasonContent, true);
        ShowInput(true);
        Brivel::Input::NativeEditText* input = reasonInput.Get();
        if (input) input->Focus();
        // Text kept from an earlier visit enables the button at once; an empty or absent input
        // disables it.
        SetButtonEnabledOfAccountDelete(nextButton, input && !input->Text().empty());
        return;
    }
    SetShownOfAccountDelete(topContent, false);
    SetShownOfAccountDelete(reasonContent, false);
    SetShownOfAccountDelete(confirmContent, true);
    // The next button shares its place at the bottom of the panel with the cancel and execute
    // pair, so one gives way to the other.
    SetButtonShownOfAccountDelete(nextButton, false);
    SetButtonShownOfAccountDelete(cancelButton, true);
    SetButtonShownOfAccountDelete(executeButton, true);
    // The keyboard may have lifted the page while the reason was typed; the confirmation starts
    // from the resting position.
    if (Engine::RectTransform* root = rootRect.Get()) root->SetAnchoredPosition({0, 0});
    ShowInput(false);
}

// Starts over, unlike OnBack: the first row is chosen again and the typed text is cleared. The
// cancel button shows only on the confirmation, where reasonContent is already hidden, so that
// page needs no change here.
void AccountDelete::OnCancel() {
    SetAllTogglesOff();
    if (!toggles.empty()) OnToggle(toggles.front().Get());
    if (Brivel::Input::NativeEditText* input = reasonInput.Get()) input->SetText("");
    // Setting the text raises no edit of the input's own: the cleared text is the latest one now.
    reasonInputRp.SetValueAndForceNotify(std::string());
    SetShownOfAccountDelete(topContent, true);
    SetShownOfAccountDelete(confirmContent, false);
    SetButtonShownOfAccountDelete(nextButton, true);
    SetButtonShownOfAccountDelete(cancelButton, false);
    SetButtonShownOfAccountDelete(executeButton, false);
}

// Undoes one step and keeps the choice and the text. On the reason list there is no step left, and
// the base class handles the request.
void AccountDelete::OnBack(BackReason reason) {
    if (IsShown(confirmContent)) {
        SetButtonShownOfAccountDelete(nextButton, true);
        SetButtonShownOfAccountDelete(cancelButton, false);
        SetButtonShownOfAccountDelete(executeButton, false);
        SetShownOfAccountDelete(confirmContent, false);
        // The page before the confirmation is not stored; it follows from the chosen row, as only
        // OTHER passes through the free-text page.
        if (ChosenIsOther()) {
            SetShownOfAccountDelete(reasonContent, true);
            ShowInput(true);
        } else {
            SetShownOfAccountDelete(topContent, true);
        }
        return;
    }
    if (IsShown(reasonContent)) {
        SetShownOfAccountDelete(topContent, true);
        SetShownOfAccountDelete(reasonContent, false);
        if (Engine::RectTransform* root = rootRect.Get()) root->SetAnchoredPosition({0, 0});
        ShowInput(false);
        // Empty text may have disabled the button on the free-text page. The reason list has a
        // chosen row, so without this the user could not go on.
        SetButtonEnabledOfAccountDelete(nextButton, true);
        return;
    }
    AbstractSubLayer::OnBack(reason);
}

// Turns the keyboard height into canvas units: 900 pixels at a scale factor of 1.5 lift the page
// by 600. Height 0 brings it back to rest and switches the tap detector off again.
void AccountDelete::OnKeyboardHeightChanged(std::int32_t height) {
    Engine::Canvas* canvas = selfCanvas.Get();
    if (!canvas) canvas = gameObject()->GetComponentInParent<Engine::Canvas>();
    // A factor of 0 or less would throw the page off screen (or divide by zero).
    float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // Written as a negated comparison so that NaN also falls back to 1.
    if (!(scale > 0)) scale = 1.0f;
    if (Engine::RectTransform* root = rootRect.Get())
        root->SetAnchoredPosition({0, static_cast<float>(height) / scale});
    if (TapDetector* detector = keyboardUnFocusDetector.Get()) detector->gameObject()->SetActive(height > 0);
}

// Empty text blocks the next button only while the free-text page is shown, so clearing the text
// in OnCancel leaves it enabled. No value yet is not the same as empty: it leaves the button
// enabled and counts as nothing used.
void AccountDelete::UpdateCounter(const std::optional<std::string>& text) {
    const bool empty = text.has_value() && text->empty();
    SetButtonEnabledOfAccountDelete(nextButton, !(IsShown(reasonContent) && empty));
    // With a limit of 100, a length of 37 shows 63, and a length above the limit shows 0 instead
    // of a negative number.
    const int used = text ? Engine::Length16(*text) : 0;
    if (Brivel::UI::NativeText* counter = remainReasonCountText.Get())
        counter->SetText(std::to_string(std::max(0, maxReasonCount - used)));
}

void AccountDelete::Execute() {
    const AccountDeleteReasonToggle* chosen = lastSelectToggle.Get();
    // Without a chosen row, or once that row is destroyed, a press emits nothing.
    if (!chosen) return;
    executeSubject.OnNext(Reason{chosen->Reason(), reasonInputRp.Value().value_or(std::string())});
}

bool AccountDelete::IsShown(const Engine::ObjectRef<Engine::GameObject>& page) const {
    const Engine::GameObject* go = page.Get();
    // Reads the page's own flag, the one SetActive changes, so an inactive parent does not alter
    // the answer. A missing page counts as hidden.
    return go && go->activeSelf();
}

// No choice counts as not OTHER, which sends OnNext straight to the confirmation.
bool AccountDelete::ChosenIsOther() const {
    const AccountDeleteReasonToggle* chosen = lastSelectToggle.Get();
    return chosen && chosen->Reason() == ReasonCodeOfAccountDelete::OTHER;
}

void AccountDelete::ShowInput(bool shown) {
    Brivel::Input::NativeEditText* input = reasonInput.Get();
    if (!input) return;
    if (shown)
        input->Show();
    else
        input->Hide();
}

// The native input is hidden first, before the base class begins to close the layer.
Engine::Task<void> AccountDelete::OnClose(bool force) {
    ShowInput(false);
    return AbstractSubLayer::OnClose(force);
}

// Works on the input the listeners were added to, not on reasonInput, which may refer to another
// field by now. Clearing listenedInput makes a second call do nothing.
void AccountDelete::StopListening() {
    if (Brivel::Input::NativeEditText* input = listenedInput.Get()) {
        input->onKeyboardHeightChanged().RemoveListener(heightListener);
        input->onCreated().RemoveListener(createdListener);
        input->onTextChanged().RemoveListener(textListener);
    }
    listenedInput = {};
}

// Incoming events are cut off first, then subscribers of ExecuteObs are told that no more reasons
// follow; the base class comes last.
void AccountDelete::OnDestroy() {
    lifetime.Dispose();
    StopListening();
    executeSubject.OnCompleted();
    AbstractSubLayer::OnDestroy();
}

// ---- template

namespace {

constexpr Engine::Color PanelColorOfAccountDelete{1, 1, 1, 1};
constexpr Engine::Color ButtonColorOfAccountDelete{0.52f, 0.38f, 0.72f, 1};
constexpr Engine::Color DangerColorOfAccountDelete{0.86f, 0.27f, 0.3f, 1};
constexpr Engine::Color TextColorOfAccountDelete{0.2f, 0.2f, 0.25f, 1};
constexpr Engine::Color RowColorOfAccountDelete{0.96f, 0.95f, 0.97f, 1};

// One line of the reason list: the code that is reported and the label shown for it.
struct ReasonRowOfAccountDelete {
    pb::DeleteUserReasonCode::Enum reason;
    const char* label;
};

// The first row is the default choice.
constexpr ReasonRowOfAccountDelete ReasonRowsOfAccountDelete[] = {
    {ReasonCodeOfAccountDelete::TOO_MANY_ERRORS, "エラーが多い"},
    {ReasonCodeOfAccountDelete::TOO_MANY_NOTIFICATIONS, "通知が多い"},
    {ReasonCodeOfAccountDelete::ITEMS_TOO_EXPENSIVE, "アイテムが高い"},
    {ReasonCodeOfAccountDelete::DATA_TOO_HEAVY, "データが重い"},
    {ReasonCodeOfAccountDelete::STOPPED_PLAYING, "遊ばなくなった"},
    {ReasonCodeOfAccountDelete::OTHER, "その他"},
};

// The cast needs an object made by CreateUI, whose transform is a RectTransform; this holds for
// the objects built below.
Engine::RectTransform* RectOfAccountDelete(Engine::GameObject* go) {
    return static_cast<Engine::RectTransform*>(go->transform());
}

// `go` placed by its centre at (x, y) from its parent's centre, y up.
void PlaceOfAccountDelete(Engine::GameObject* go, float x, float y, float width, float height) {
    RectOfAccountDelete(go)->SetSizeDelta({width, height});
    RectOfAccountDelete(go)->SetAnchoredPosition({x, y});
}

// The plate is also what receives touches: with blocksTouches set, even a fully transparent one
// catches them.
Engine::Image* PlateOfAccountDelete(Engine::GameObject* go, Engine::Color color, bool blocksTouches) {
    auto* image = go->AddComponent<Engine::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(blocksTouches);
    return image;
}

Brivel::UI::NativeText* LabelOfAccountDelete(const char* name, Engine::Transform* parent, const char* text, float y,
                                             float width, int fontSize = 26,
                                             Engine::TextAnchor anchor = Engine::TextAnchor::MiddleCenter,
                                             Engine::Color color = TextColorOfAccountDelete, float x = 0) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    // The height follows the font size with 24 units to spare: size 26 gives a box 50 high.
    PlaceOfAccountDelete(go, x, y, width, static_cast<float>(fontSize) + 24);
    auto* label = go->AddComponent<Brivel::UI::NativeText>();
    label->SetFontSize(fontSize);
    label->SetAlignment(anchor);
    label->SetColor(color);
    // Labels let touches through, so a tap on the text reaches the button or row behind it.
    label->SetRaycastTarget(false);
    label->SetText(text);
    return label;
}

ExButton* ButtonOfAccountDelete(const char* name, const char* label, Engine::Transform* parent, float x, float y,
                                float width, Engine::Color color = ButtonColorOfAccountDelete) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    PlaceOfAccountDelete(go, x, y, width, 96);
    PlateOfAccountDelete(go, color, true);
    auto* button = go->AddComponent<ExButton>();
    Brivel::UI::NativeText* text =
        LabelOfAccountDelete("label", go->transform(), label, 0, width, 30, Engine::TextAnchor::MiddleCenter, {1, 1, 1, 1});
    // Stretched over the button, so the text stays centred on it whatever width was asked for.
    RectTransformExtension::Stretch(RectOfAccountDelete(text->gameObject()));
    return button;
}

Engine::GameObject* PageOfAccountDelete(const char* name, Engine::Transform* panel) {
    Engine::GameObject* page = Engine::GameObject::CreateUI(name, panel);
    RectTransformExtension::Stretch(RectOfAccountDelete(page));
    return page;
}

AccountDeleteReasonToggle* RowOfAccountDelete(Engine::Transform* page, const ReasonRowOfAccountDelete& row, float y) {
    Engine::GameObject* go = Engine::GameObject::CreateUI("reason", page);
    PlaceOfAccountDelete(go, 0, y, 600, 88);
    PlateOfAccountDelete(go, RowColorOfAccountDelete, true);
    auto* toggle = go->AddComponent<AccountDeleteReasonToggle>();
    toggle->reason = row.reason;
    toggle->button = go->AddComponent<ExButton>();
    Brivel::UI::NativeText* label = LabelOfAccountDelete("label", go->transform(), row.label, 0, 600, 26,
                                                         Engine::TextAnchor::MiddleLeft);
    RectTransformExtension::Stretch(RectOfAccountDelete(label->gameObject()));
    // Set after the stretch, which would otherwise overwrite it. The row's left edge is at -300
    // and the check mark covers -278 to -242, so it ends 58 units in; the text starts at 90 and
    // stays clear of it.
    RectOfAccountDelete(label->gameObject())->SetOffsetMin({90, 0});
    Engine::GameObject* check = Engine::GameObject::CreateUI("check", go->transform());
    PlaceOfAccountDelete(check, -260, 0, 36, 36);
    PlateOfAccountDelete(check, ButtonColorOfAccountDelete, false);
    // Rows start unchecked; OnOpen marks the default one.
    check->SetActive(false);
    toggle->checkObject = check;
    return toggle;
}

}  // namespace

// Builds the object tree and fills the view's references. The visibility set here matches what
// OnOpen sets, so the template already looks like the first page.
Engine::GameObject* AccountDelete::BuildTemplate(Engine::Transform* parent) {
    Engine::GameObject* screen = Engine::GameObject::CreateUI("AccountDelete", parent);
    RectTransformExtension::Stretch(RectOfAccountDelete(screen));
    auto* view = screen->AddComponent<AccountDelete>();
    view->useCurtain = true;

    // Behind the page: a tap beside it takes taps only while the keyboard is up.
    Engine::GameObject* outside = Engine::GameObject::CreateUI("keyboardUnFocusDetector", screen->transform());
    RectTransformExtension::Stretch(RectOfAccountDelete(outside));
    // Invisible, but it needs a plate that takes touches, or taps beside the page would not reach
    // the detector.
    PlateOfAccountDelete(outside, Engine::Color::clear(), true);
    view->keyboardUnFocusDetector = outside->AddComponent<TapDetector>();
    outside->SetActive(false);

    // Everything that rises with the keyboard hangs below this object. The detector is its sibling
    // and keeps covering the whole screen.
    Engine::GameObject* root = Engine::GameObject::CreateUI("rootRect", screen->transform());
    RectTransformExtension::Stretch(RectOfAccountDelete(root));
    view->rootRect = RectOfAccountDelete(root);
    Engine::GameObject* panel = Engine::GameObject::CreateUI("panel", root->transform());
    PlaceOfAccountDelete(panel, 0, 0, 680, 1100);
    PlateOfAccountDelete(panel, PanelColorOfAccountDelete, true);
    Engine::Transform* body = panel->transform();
    LabelOfAccountDelete("title", body, "アカウント削除", 490, 400, 32);
    view->backButton = ButtonOfAccountDelete("backButton", "もどる", body, -240, 490, 160);

    Engine::GameObject* top = PageOfAccountDelete("topContent", body);
    LabelOfAccountDelete("heading", top->transform(), "削除する理由を選んでください", 390, 600);
    // Rows are 88 high and 100 apart, which leaves gaps of 12. The six centres run from 290 down
    // to -210, so the last row ends at -254, above the next button's top edge at -392. Further
    // rows have to fit into that space.
    float y = 290;
    for (const ReasonRowOfAccountDelete& row : ReasonRowsOfAccountDelete) {
        view->toggles.emplace_back(RowOfAccountDelete(top->transform(), row, y));
        y -= 100;
    }
    view->topContent = top;

    Engine::GameObject* reason = PageOfAccountDelete("reasonContent", body);
    LabelOfAccountDelete("heading", reason->transform(), "削除する理由をご記入ください", 390, 600);
    Engine::GameObject* field = Engine::GameObject::CreateUI("reasonInput", reason->transform());
    PlaceOfAccountDelete(field, 0, 130, 600, 440);
    PlateOfAccountDelete(field, RowColorOfAccountDelete, false);
    auto* input = field->AddComponent<Brivel::Input::NativeEditText>();
    // The input's limit and the counter start from the same number. It is copied here, so a later
    // change of maxReasonCount alters the counter but not the input.
    input->settings().characterLimit = view->maxReasonCount;
    input->settings().fontSize = 26;
    input->settings().placeHolder = "理由を入力";
    view->reasonInput = input;
    LabelOfAccountDelete("remainLabel", reason->transform(), "残り文字数", -130, 240, 24,
                         Engine::TextAnchor::MiddleRight, TextColorOfAccountDelete, 100);
    // The caption covers -20 to 220 and the number 220 to 300, so they meet without overlapping
    // and end flush with the input's right edge.
    view->remainReasonCountText = LabelOfAccountDelete("remainReasonCountText", reason->transform(), "", -130, 80, 24,
                                                       Engine::TextAnchor::MiddleRight, TextColorOfAccountDelete, 260);
    reason->SetActive(false);
    view->reasonContent = reason;

    Engine::GameObject* confirm = PageOfAccountDelete("confirmContent", body);
    LabelOfAccountDelete("line1", confirm->transform(), "アカウントを削除すると", 300, 600, 28);
    LabelOfAccountDelete("line2", confirm->transform(), "すべてのデータが失われ", 240, 600, 28);
    LabelOfAccountDelete("line3", confirm->transform(), "元に戻すことはできません", 180, 600, 28);
    LabelOfAccountDelete("line4", confirm->transform(), "本当に削除しますか？", 60, 600, 30,
                         Engine::TextAnchor::MiddleCenter, DangerColorOfAccountDelete);
    confirm->SetActive(false);
    view->confirmContent = confirm;

    // The three buttons hang on the panel, not on a page, so switching pages does not hide them
    // and each transition has to set them itself.
    view->nextButton = ButtonOfAccountDelete("nextButton", "次へ", body, 0, -440, 480);
    // Cancel covers -300 to -20 and execute 20 to 300, which leaves 40 units between them.
    view->cancelButton = ButtonOfAccountDelete("cancelButton", "キャンセル", body, -160, -440, 280);
    view->executeButton = ButtonOfAccountDelete("executeButton", "削除する", body, 160, -440, 280, DangerColorOfAccountDelete);
    view->cancelButton->gameObject()->SetActive(false);
    view->executeButton->gameObject()->SetActive(false);
    return screen;
}

}  // namespace Tamsine::UI::Account
