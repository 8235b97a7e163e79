#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/scene/MonoBehaviour.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;
class Toggle;
}  // namespace Engine

namespace Tamsine::UI {

// One tab of a tab bar: a button that takes taps and an optional toggle showing the selected look.
// The variants below add a label, a count, a badge or an icon.
class TabItem : public Engine::MonoBehaviour {
public:
    // Set by the template.
    Engine::ObjectRef<Engine::Toggle> toggle;
    Engine::ObjectRef<Engine::Button> button;

    Engine::Rx::Observable<Engine::Rx::Unit> ButtonObservable() const;
    // Each value is written into the toggle's on-state; an earlier binding is dropped.
    void Setup(Engine::Rx::Observable<bool> isSelected);

    // The tab's layout rectangle, looked up once.
    Engine::RectTransform* LayoutRect();

    // Bindings a selector made for this tab; a new set-up of a selector drops its earlier ones.
    void AddSelectorBinding(Engine::Disposable binding) { selectorBindings.Add(std::move(binding)); }
    void ClearSelectorBindings() { selectorBindings.Clear(); }

protected:
    void OnDestroy() override;

private:
    Engine::SerialDisposable subscriptions;
    Engine::CompositeDisposable selectorBindings;
    Engine::ObjectRef<Engine::RectTransform> layoutRect;
};

class LabelTabItem : public TabItem {
public:
    Engine::ObjectRef<Engine::Text> labelText;

    void SetLabel(const std::string& label);
    void SetLabelColor(Engine::Color color);
};

// A label and a count shown only while it is above 0.
class LabelWithCountTabItem : public TabItem {
public:
    Engine::ObjectRef<Engine::Text> labelText;
    Engine::ObjectRef<Engine::GameObject> countTextRoot;
    Engine::ObjectRef<Engine::Text> countText;

    void SetLabel(const std::string& label);
    void SetLabelColor(Engine::Color color);
    void SetCount(std::int32_t count);

protected:
    void Awake() override;
};

class TradeTopTabItem : public TabItem {
public:
    Engine::ObjectRef<Engine::Text> labelText;
    Engine::ObjectRef<Engine::GameObject> countTextRoot;
    Engine::ObjectRef<Engine::Text> countText;
    Engine::ObjectRef<Engine::GameObject> badgeRoot;

    void SetLabel(const std::string& label);
    void SetLabelColor(Engine::Color color);
    void SetCount(std::int32_t count);
    void SetBadge(bool show);

protected:
    void Awake() override;
};

class IconTabItem : public TabItem {
public:
    Engine::ObjectRef<Engine::Image> iconImage;

    void SetIcon(std::shared_ptr<Engine::Sprite> icon);
};

}  // namespace Tamsine::UI
