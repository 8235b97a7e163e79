#pragma once

#include <string>
#include <vector>

#include "app/ui/initialtrial/InitialShopListItem.h"
#include "app/ui/initialtrial/ScrollReveal.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/Template.h"
#include "engine/tasks/Task.h"
#include "engine/ui/UIEvent.h"

namespace Engine {
class Animator;
class GameObject;
class RectTransform;
}  // namespace Engine

namespace Brivel::UI {
class LayoutGroup;
class LayoutGroupScrollRect;
}  // namespace Brivel::UI

namespace Tamsine::UI::InitialTrial {

// The list of first-use shops a new user picks from, over decorative items that fade in as the
// list scrolls. It only shows and emits; its presenter fills it and opens the picked shop. The back
// key does nothing here: nothing would bring the list back before the next home load.
class InitialShopView final : public AbstractSubLayer {
public:
    using GetSource = InitialShopListItem::GetSource;

    static constexpr const char* Title = "テーマを選んでコーデしよう";
    // The scroll hint's state, played from its start on opening.
    static constexpr const char* ScrollHintState = "ScrollHint";

    // Set by the template.
    Engine::ObjectRef<Brivel::UI::LayoutGroupScrollRect> scrollGroup;
    // The hidden sample cell whose size the elements take; `itemSource` makes the cells.
    Engine::ObjectRef<InitialShopListItem> itemTemplate;
    Engine::Template<InitialShopListItem> itemSource;
    std::vector<ScrollEffectItem> scrollEffectItems;
    // The scroll hint, played from its first state on opening and hidden on the first scroll.
    Engine::ObjectRef<Engine::Animator> scroller;
    // Drawn over the list once it scrolls.
    Engine::ObjectRef<Engine::GameObject> grad;

    InitialShopView();
    ~InitialShopView() override;

    // Shop ids of tapped cells.
    Engine::Rx::Observable<std::string> SelectObservable() const { return selectSubject; }

    // Binds the list; called once after opening.
    void Setup(GetSource source, int sourceCount);
    // Binds every visible cell again for the new count.
    void UpdateCount(int sourceCount);

    // The reveal's state, for the screen's owner and its checks.
    const ScrollReveal& Reveal() const { return reveal; }

    static void RegisterTemplate();

protected:
    Engine::Task<void> OnOpen() override;
    Engine::Task<void> OnClose(bool force) override;
    void OnDestroy() override;

private:
    InitialShopListItem* Create();
    Brivel::UI::LayoutGroup* Group() const;
    void OnScroll();

    GetSource getSource;
    int sourceCount = 0;
    // Only moves of the content count as scrolling, not the list growing under it.
    float lastContentY = 0;
    ScrollReveal reveal{ScrollReveal::Kind::Image};
    Engine::Rx::Subject<std::string> selectSubject;
    Engine::CompositeDisposable disposables;
    Engine::UIEvent<Engine::Vector2>::ListenerId scrollListener = 0;
};

}  // namespace Tamsine::UI::InitialTrial
