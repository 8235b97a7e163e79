/*
 * Tabs pass on the taps of their button and mirror a selection stream in their toggle; the
 * selection itself is kept elsewhere. Setup holds one toggle binding at a time, a selector hangs
 * its own bindings on the tab beside it, and OnDestroy ends both. The variants write to their
 * parts and skip a missing one.
 */
#include "app/ui/parts/TabItem.h"

#include "app/ui/control/ClickObservable.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace Tamsine::UI {

namespace {

// The text is written even while the root is hidden: a count of 0 hides the root and still writes
// "0".
void SetCountOfTab(const Engine::ObjectRef<Engine::GameObject>& root, const Engine::ObjectRef<Engine::Text>& text,
                   std::int32_t count) {
    if (root) root->SetActive(count > 0);
    if (text) text->SetText(std::to_string(count));
}

}  // namespace

Engine::Rx::Observable<Engine::Rx::Unit> TabItem::ButtonObservable() const { return OnClickAsObservable(button.Get()); }

void TabItem::Setup(Engine::Rx::Observable<bool> isSelected) {
    // Dropped before the toggle check, so a tab without a toggle also lets go of its earlier
    // stream.
    subscriptions.SetDisposable(Engine::Disposable());
    if (!toggle) return;
    Engine::ObjectRef<Engine::Toggle> target = toggle;
    subscriptions.SetDisposable(isSelected.Subscribe([target](bool on) {
        if (target) target->SetIsOn(on);
    }));
}

// The cast relies on the tab sitting on a UI object, whose transform is a RectTransform.
Engine::RectTransform* TabItem::LayoutRect() {
    if (!layoutRect) layoutRect = static_cast<Engine::RectTransform*>(transform());
    return layoutRect.Get();
}

void TabItem::OnDestroy() {
    subscriptions.Dispose();
    selectorBindings.Dispose();
}

void LabelTabItem::SetLabel(const std::string& label) {
    if (labelText) labelText->SetText(label);
}

void LabelTabItem::SetLabelColor(Engine::Color color) {
    if (labelText) labelText->SetColor(color);
}

// Awake has to come before the first SetCount, or it would hide a count already shown.
void LabelWithCountTabItem::Awake() {
    if (countTextRoot) countTextRoot->SetActive(false);
}

void LabelWithCountTabItem::SetLabel(const std::string& label) {
    if (labelText) labelText->SetText(label);
}

void LabelWithCountTabItem::SetLabelColor(Engine::Color color) {
    if (labelText) labelText->SetColor(color);
}

void LabelWithCountTabItem::SetCount(std::int32_t count) { SetCountOfTab(countTextRoot, countText, count); }

void TradeTopTabItem::Awake() {
    if (countTextRoot) countTextRoot->SetActive(false);
    if (badgeRoot) badgeRoot->SetActive(false);
}

void TradeTopTabItem::SetLabel(const std::string& label) {
    if (labelText) labelText->SetText(label);
}

void TradeTopTabItem::SetLabelColor(Engine::Color color) {
    if (labelText) labelText->SetColor(color);
}

void TradeTopTabItem::SetCount(std::int32_t count) { SetCountOfTab(countTextRoot, countText, count); }

void TradeTopTabItem::SetBadge(bool show) {
    if (badgeRoot) badgeRoot->SetActive(show);
}

void IconTabItem::SetIcon(std::shared_ptr<Engine::Sprite> icon) {
    if (iconImage) iconImage->SetSprite(std::move(icon));
}

}  // namespace Tamsine::UI
