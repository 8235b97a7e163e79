/*
 * Moves the highlight bar and lets go of tabs. The header's Bind slides the bar on each matching
 * selection value and also starts PlaceSelectorNextFrame for the tab selected at set-up, which
 * then sets the bar without a slide.
 */
#include "app/ui/parts/TabSelector.h"

#include "engine/scene/RectTransform.h"
#include "engine/tasks/Tasks.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace Tamsine::UI {

void TabSelector::Clear() {
    // Tabs the owner made outlive this set-up: their taps must stop reaching its handler.
    for (const auto& tab : tabItems)
        if (tab) tab->ClearSelectorBindings();
    // Runs the disposables that destroy the tabs made from the template.
    subscriptions.Clear();
    tabItems.clear();
}

void TabSelector::OnDestroy() {
    for (const auto& tab : tabItems)
        if (tab) tab->ClearSelectorBindings();
    subscriptions.Dispose();
    tabItems.clear();
    if (selector) Engine::Tweens::Kill(selector.Get());
}

Engine::Task<void> TabSelector::PlaceSelectorNextFrame(Engine::ObjectRef<TabSelector> self, Engine::ObjectRef<TabItem> tab) {
    Engine::Task<void> frame = Engine::Tasks::NextFrame();
    co_await frame;
    // Either may have been destroyed during the wait.
    if (self && tab) self->MoveSelector(tab.Get(), true);
}

void TabSelector::MoveSelector(TabItem* target, bool instant) {
    Engine::RectTransform* bar = selector.Get();
    if (!bar || !target) return;
    // Ends a slide still under way, which would otherwise go on writing its old target over the
    // new one.
    Engine::Tweens::Kill(bar);
    Engine::RectTransform* rect = target->LayoutRect();
    const float width = rect->rect().width();
    const float height = bar->sizeDelta().y;
    const float x = rect->anchoredPosition().x;
    if (instant) {
        bar->SetAnchoredPosition({x, bar->anchoredPosition().y});
        bar->SetSizeDelta({width, height});
        return;
    }
    Engine::ObjectRef<Engine::RectTransform> ref(bar);
    // SetTarget ties this tween to the bar, so the Kill above finds it.
    Engine::Tweens::To<float>([ref] { return ref->anchoredPosition().x; },
                              [ref](float value) { ref->SetAnchoredPosition({value, ref->anchoredPosition().y}); }, x,
                              SelectorMoveSec)
        .SetTarget(bar);
    Engine::DOSizeDelta(bar, {width, height}, SelectorMoveSec);
}

}  // namespace Tamsine::UI
