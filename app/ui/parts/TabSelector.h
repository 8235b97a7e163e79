#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/ui/parts/TabItem.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Template.h"
#include "engine/tasks/Task.h"

namespace Engine {
class RectTransform;
class Transform;
}  // namespace Engine

namespace Tamsine::UI {

// A row of tabs bound to a selection the owner keeps: the tabs mirror it in their look, a
// highlight bar slides under the selected tab, and every tap goes to the owner, which decides
// whether the selection changes. The selector owns the tabs it makes from its template; tabs
// handed to it stay the caller's.
class TabSelector : public Engine::MonoBehaviour {
public:
    static constexpr float SelectorMoveSec = 0.2f;

    template <class T>
    using SelectHandler = std::function<void(T)>;
    template <class T>
    using ItemAddedHandler = std::function<void(T, TabItem*)>;

    // Set by the template.
    Engine::ObjectRef<Engine::Transform> root;
    Engine::Template<TabItem> tabTemplate;
    Engine::ObjectRef<Engine::RectTransform> selector;

    const std::vector<Engine::ObjectRef<TabItem>>& TabItems() const { return tabItems; }

    // One tab per value, in order, from the template. A repeated value throws ArgumentException
    // while the tabs are made, before any is bound.
    template <class T>
    void SetupWithInstantiate(Engine::Rx::ReadOnlyReactiveProperty<T> selected, SelectHandler<T> onSelectTab,
                              const std::vector<T>& useTypes, ItemAddedHandler<T> onItemAdded = nullptr);
    // The caller's tabs, in display order. A second set-up on the same tabs replaces the first's
    // bindings, so each tap is reported once.
    template <class T>
    void SetupWithCreated(Engine::Rx::ReadOnlyReactiveProperty<T> selected, SelectHandler<T> onSelectTab,
                          const std::vector<std::pair<T, TabItem*>>& items, ItemAddedHandler<T> onItemAdded = nullptr);
    // Destroys the tabs it made and forgets every tab.
    void Clear();

protected:
    void OnDestroy() override;
    void MoveSelector(TabItem* target, bool instant);

    template <class T>
    void Bind(const Engine::Rx::ReadOnlyReactiveProperty<T>& selected, const SelectHandler<T>& onSelectTab,
              const std::vector<std::pair<T, TabItem*>>& items, const ItemAddedHandler<T>& onItemAdded);

    std::vector<Engine::ObjectRef<TabItem>> tabItems;
    Engine::CompositeDisposable subscriptions;

private:
    static Engine::Task<void> PlaceSelectorNextFrame(Engine::ObjectRef<TabSelector> self, Engine::ObjectRef<TabItem> tab);
};

template <class T>
void TabSelector::SetupWithInstantiate(Engine::Rx::ReadOnlyReactiveProperty<T> selected, SelectHandler<T> onSelectTab,
                                       const std::vector<T>& useTypes, ItemAddedHandler<T> onItemAdded) {
    Clear();
    std::vector<std::pair<T, TabItem*>> made;
    for (const T& value : useTypes) {
        for (const auto& [known, tab] : made)
            if (known == value) throw Engine::ArgumentException("An item with the same key has already been added.", "useTypes");
        TabItem* tab = tabTemplate.Instantiate(root ? root.Get() : transform());
        tab->gameObject()->SetActive(true);
        made.emplace_back(value, tab);
        Engine::ObjectRef<Engine::GameObject> owned(tab->gameObject());
        subscriptions.Add(Engine::Disposable::Create([owned] {
            if (owned) Engine::Object::Destroy(owned.Get());
        }));
    }
    Bind(selected, onSelectTab, made, onItemAdded);
}

template <class T>
void TabSelector::SetupWithCreated(Engine::Rx::ReadOnlyReactiveProperty<T> selected, SelectHandler<T> onSelectTab,
                                   const std::vector<std::pair<T, TabItem*>>& items, ItemAddedHandler<T> onItemAdded) {
    Clear();
    Bind(selected, onSelectTab, items, onItemAdded);
}

template <class T>
void TabSelector::Bind(const Engine::Rx::ReadOnlyReactiveProperty<T>& selected, const SelectHandler<T>& onSelectTab,
                       const std::vector<std::pair<T, TabItem*>>& items, const ItemAddedHandler<T>& onItemAdded) {
    Engine::ObjectRef<TabSelector> self(this);
    for (const auto& [value, tab] : items) {
        if (!tab) continue;
        const T v = value;
        Engine::ObjectRef<TabItem> tabRef(tab);
        tab->ClearSelectorBindings();
        tab->Setup(selected.Select([v](const T& s) { return s == v; }));
        tab->AddSelectorBinding(tab->ButtonObservable().Subscribe([onSelectTab, v](Engine::Rx::Unit) {
            if (onSelectTab) onSelectTab(v);
        }));
        tabItems.push_back(tabRef);
        if (onItemAdded) onItemAdded(v, tab);
        tab->AddSelectorBinding(selected.Where([v](const T& s) { return s == v; }).Subscribe([self, tabRef](const T&) {
            if (self && tabRef) self->MoveSelector(tabRef.Get(), false);
        }));
        if (selected.Value() == v) PlaceSelectorNextFrame(self, tabRef).Forget();
    }
}

}  // namespace Tamsine::UI
