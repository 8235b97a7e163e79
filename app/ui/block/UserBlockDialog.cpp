/*
 * Builds the block dialog in code and fills it in for one user. RegisterTemplate hands the builder
 * to the template registry under the dialog's resource path, and the builder stores the parts it
 * makes in the component's references. Setup then writes the texts and fits the description's font
 * to the panel, skipping any part whose reference is empty. The button's clicks are only passed on
 * as a stream; nothing here blocks the user or closes the dialog.
 */
#include "app/ui/block/UserBlockDialog.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Image.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/ui/NativeText.h"
#include "framework/ui/NativeTextService.h"

namespace Tamsine::UI::Block {

namespace {

using Brivel::RectTransformExtension;

constexpr Engine::Color TextColorOfBlockDialog{0.2f, 0.2f, 0.25f, 1};

// The cast is unchecked, so pass only objects whose transform is a RectTransform, such as those
// made with CreateUI.
Engine::RectTransform* RectOfBlockDialog(Engine::GameObject* go) {
    return static_cast<Engine::RectTransform*>(go->transform());
}

Brivel::UI::NativeText* LabelOfBlockDialog(const char* name, Engine::Transform* parent, int fontSize,
                                           Engine::Color color) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    auto* text = go->AddComponent<Brivel::UI::NativeText>();
    text->SetFontSize(fontSize);
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    text->SetColor(color);
    // Labels take no touches, so a press on the button's text is left to the button under it.
    text->SetRaycastTarget(false);
    // Names come from other users.
    text->SetSupportRichText(false);
    return text;
}

// Anchors the object to all four sides of its parent, then insets it: `min` is the left and bottom
// inset, `max` the right and top one as negative numbers. Stretch has to come first, since the
// offsets are measured from the anchors it sets.
void PlaceOfBlockDialog(Engine::GameObject* go, Engine::Vector2 min, Engine::Vector2 max) {
    RectTransformExtension::Stretch(RectOfBlockDialog(go));
    RectOfBlockDialog(go)->SetOffsetMin(min);
    RectOfBlockDialog(go)->SetOffsetMax(max);
}

// No cancel control: the back key closes it.
Engine::GameObject* BuildUserBlockDialog(Engine::Transform* parent) {
    Engine::GameObject* screen = Engine::GameObject::CreateUI("BlockDialog", parent);
    RectTransformExtension::Stretch(RectOfBlockDialog(screen));
    auto* dialog = screen->AddComponent<UserBlockDialog>();
    dialog->useCurtain = true;
    dialog->isParts = true;

    Engine::GameObject* panel = Engine::GameObject::CreateUI("panel", screen->transform());
    // The insets below are worked out against this 720 by 720 panel. From the bottom up they give
    // the button 30 to 120, the description 140 to 550, the optional text 560 to 620 and the title
    // 620 to 720, so a new panel height means new insets.
    RectOfBlockDialog(panel)->SetSizeDelta({720, 720});
    auto* panelImage = panel->AddComponent<Engine::Image>();
    panelImage->SetColor({1, 1, 1, 1});
    panelImage->SetRaycastTarget(true);

    Brivel::UI::NativeText* title = LabelOfBlockDialog("title", panel->transform(), 30, TextColorOfBlockDialog);
    RectTransformExtension::TopStretch(RectOfBlockDialog(title->gameObject()), 100);
    dialog->title = title;

    Brivel::UI::NativeText* optional = LabelOfBlockDialog("optional", panel->transform(), 24, TextColorOfBlockDialog);
    PlaceOfBlockDialog(optional->gameObject(), {20, 560}, {-20, -100});
    optional->SetText("このユーザーをブロックしますか？");
    // The object is kept rather than the text, because Setup only switches it on or off; its
    // wording is fixed here.
    dialog->optionalText = optional->gameObject();

    Brivel::UI::NativeText* description =
        LabelOfBlockDialog("description", panel->transform(), UserBlockDialog::DescriptionFontSize, TextColorOfBlockDialog);
    PlaceOfBlockDialog(description->gameObject(), {20, 140}, {-20, -170});
    dialog->description = description;

    Engine::GameObject* button = Engine::GameObject::CreateUI("blockButton", panel->transform());
    PlaceOfBlockDialog(button, {60, 30}, {-60, -600});
    auto* buttonImage = button->AddComponent<Engine::Image>();
    buttonImage->SetColor({0.85f, 0.25f, 0.3f, 1});
    buttonImage->SetRaycastTarget(true);
    dialog->blockButton = button->AddComponent<ExButton>();
    Brivel::UI::NativeText* label = LabelOfBlockDialog("label", button->transform(), 28, {1, 1, 1, 1});
    RectTransformExtension::Stretch(RectOfBlockDialog(label->gameObject()));
    label->SetText("ブロックする");
    return screen;
}

}  // namespace

UserBlockDialog::UserBlockDialog() = default;

UserBlockDialog::~UserBlockDialog() = default;

void UserBlockDialog::RegisterTemplate() {
    // The registry key is the path of SubLayerType::BlockDialog, so the layer type and the builder
    // are tied together only through this string. The check below lets this be called more than
    // once.
    const std::string& path = SubLayerTypeExtension::ToResourcePath(SubLayerType::BlockDialog);
    if (!Engine::Templates::IsRegistered(path)) Engine::Templates::Register(path, &BuildUserBlockDialog);
}

// The name is used only in the plain form; with `isOptional` set, `userName` is ignored.
std::string UserBlockDialog::TitleFor(const std::string& userName, bool isOptional) {
    return isOptional ? std::string(OptionalTitle) : userName + "さんをブロック";
}

std::string UserBlockDialog::DescriptionFor(const std::string& userName) {
    return userName +
           "さんをブロックしてあなたのフォロー、コーデの表示、メッセージ送信といったコンタクト全般をできなくします\n"
           "ブロックするとフォローも解除され、過去に投稿した\nswitch/mixは削除されます\n"
           "このユーザーからのコーデや通知があなたに表示されなくなります\nこの設定は相手には通知されません";
}

void UserBlockDialog::Setup(const std::string& userName, bool isOptional) {
    if (Brivel::UI::NativeText* text = title.Get()) text->SetText(TitleFor(userName, isOptional));
    if (Engine::GameObject* text = optionalText.Get()) text->SetActive(isOptional);
    if (Brivel::UI::NativeText* text = description.Get()) {
        text->SetText(DescriptionFor(userName));
        // Fitting comes after SetText because it measures the text the label holds at that moment.
        FitDescription(*text);
    }
}

// The lines do not wrap, and the first one carries the name: the font shrinks until the widest
// line fits the panel.
void UserBlockDialog::FitDescription(Brivel::UI::NativeText& text) {
    // Back to full size before measuring, so a second Setup with a shorter name can grow the font
    // again and the ratio below starts from a known size.
    text.SetFontSize(DescriptionFontSize);
    const float width = text.rectTransform()->rect().width();
    constexpr float Unbounded = 1.0e6f;
    // Measured with practically no limits, so the result is the widest line's natural width and
    // not one cut to the panel.
    const float measured = Brivel::UI::NativeTextService::GetDisplaySize(text, text.text(), {Unbounded, Unbounded}).x;
    // Written as negated comparisons so that a NaN also ends here. A rect without width, as before
    // layout, keeps the full size and avoids a fit to nothing.
    if (!(width > 0) || !(measured > width)) return;
    // Width scales about linearly with font size. A 680 wide label with a line measured at 850
    // gives 18 * 680 / 850 = 14.4, rounded down to 14; a line of 1360 gives 9, which the next line
    // raises to 12, and such a line stays wider than the label.
    const int fitted = static_cast<int>(std::floor(DescriptionFontSize * width / measured));
    text.SetFontSize(std::max(MinDescriptionFontSize, fitted));
}

Engine::Rx::Observable<Engine::Rx::Unit> UserBlockDialog::BlockButtonClickObs() const {
    return OnClickAsObservable(blockButton.Get());
}

Engine::Task<void> UserBlockDialog::OnOpen() {
    // The texts carry their own line breaks.
    if (Brivel::UI::NativeText* text = title.Get()) text->SetHorizontalOverflow(Engine::HorizontalWrapMode::Overflow);
    // FitDescription sizes the font for unwrapped lines, so the description must not wrap either.
    if (Brivel::UI::NativeText* text = description.Get())
        text->SetHorizontalOverflow(Engine::HorizontalWrapMode::Overflow);
    Engine::Task<void> opening = AbstractSubLayer::OnOpen();
    co_await opening;
}

}  // namespace Tamsine::UI::Block
