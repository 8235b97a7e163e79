#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Object.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Template.h"
#include "framework/ui/develop/DebugButton.h"
#include "framework/ui/develop/DebugDropdown.h"
#include "framework/ui/develop/DebugInputDate.h"
#include "framework/ui/develop/DebugInputField.h"
#include "framework/ui/develop/DebugKeypad.h"
#include "framework/ui/develop/DebugSeparate.h"
#include "framework/ui/develop/DebugSlider.h"
#include "framework/ui/develop/DebugText.h"
#include "framework/ui/develop/DebugToggle.h"
#include "framework/ui/develop/IContent.h"

namespace Engine {
class RectTransform;
class ScrollRect;
}

namespace Brivel::Develop {

// A developer menu of keyed rows in a scroll view. Each Add makes the row from the template of its
// kind under the scroll view's content (or finds the row already kept under that key) and runs the
// row's set-up with the arguments. Rows added while a ForceAddScope is open survive Clear and
// RemoveKey; rows whose key is ignored exist hidden. Every frame the scroll view takes the height
// of its content up to 600 units and scrolls beyond that. Main thread only.
class DebugContent final : public Engine::MonoBehaviour {
public:
    static constexpr float MaxHeight = 600;

    // One template per row kind; our own builders unless replaced.
    struct WidgetTemplates {
        Engine::Template<DebugSeparate> separate;
        Engine::Template<DebugText> text;
        Engine::Template<DebugButton> button;
        Engine::Template<DebugButtonDouble> buttonDouble;
        Engine::Template<DebugFloatKeypad> floatKeypad;
        Engine::Template<DebugIntegerKeypad> integerKeypad;
        Engine::Template<DebugDropdown> dropdown;
        Engine::Template<DebugToggle> toggle;
        Engine::Template<DebugSlider> slider;
        Engine::Template<DebugInputField> inputField;
        Engine::Template<DebugInputDate> inputDate;
    };

    DebugContent();
    ~DebugContent() override;

    Engine::ScrollRect* scrollRect() const;
    void SetScrollRect(Engine::ScrollRect* value);
    const WidgetTemplates& templates() const { return widgetTemplates; }
    void SetTemplates(WidgetTemplates value) { widgetTemplates = std::move(value); }

    const std::string& Title() const { return title; }
    void Initialize(std::string title, std::optional<std::vector<std::string>> ignoreKeys = std::nullopt);
    // Whether the scroll view's object is active.
    bool ContentEnable() const;
    void SetContentEnable(bool value);
    // The scroll view's own rectangle.
    Engine::RectTransform* RootRect();

    // The value of the row; for a key not in the menu a warning and T's default.
    // InvalidCastException for a row that has no value of type T.
    template <class T>
    T GetValue(const std::string& key) const;
    bool Contains(const std::string& key) const;

    void Clear();
    void ForceClear();
    void RemoveKey(const std::vector<std::string>& keys);
    void ForceRemoveKey(const std::vector<std::string>& keys);

    DebugSeparate* AddSeparate(const std::string& key);
    DebugText* AddText(const std::string& key);
    DebugText* SetText(const std::string& key, const std::string& value);
    DebugButton* AddButton(const std::string& key, const std::string& title, std::function<void()> onClick);
    DebugButtonDouble* AddButtonDouble(const std::string& key, const std::string& left, const std::string& right,
                                       std::function<void()> onLeftClick, std::function<void()> onRightClick);
    DebugToggle* AddToggle(const std::string& key, const std::string& title, bool value,
                           std::function<void(bool)> onChanged);
    DebugDropdown* AddDropdown(const std::string& key, const std::vector<std::string>& contents,
                               const std::string& defaultValue, std::function<void(int, const std::string&)> onChanged);
    DebugSlider* AddSlider(const std::string& key, float value, float min, float max,
                           std::function<void(float)> onChanged);
    DebugInputField* AddInputField(const std::string& key, const std::string& value = {},
                                   std::function<void(const std::string&)> onEndEdit = {});
    DebugInputField* AddNumberInputField(const std::string& key, const std::string& value = {},
                                         std::function<void(const std::string&)> onEndEdit = {});
    DebugFloatKeypad* AddFloatKeypad(const std::string& key, std::function<void(double)> onSelect);
    DebugIntegerKeypad* AddIntegerKeypad(const std::string& key, std::function<void(std::int64_t)> onSelect);
    DebugInputDate* AddInputDate(const std::string& key, Engine::DateTime value,
                                 std::function<void(Engine::DateTime)> onChanged);

protected:
    void Update() override;

private:
    template <class T>
    T* Add(const std::string& key, const Engine::Template<T>& source);
    void Remove(bool force, const std::vector<std::string>& keys);
    Engine::GameObject* Row(const std::string& key) const;

    Engine::ObjectRef<Engine::ScrollRect> scrollRect_;
    WidgetTemplates widgetTemplates;
    std::map<std::string, Engine::ObjectRef<Engine::GameObject>> contents;
    std::set<std::string> forceKyes;
    std::optional<std::vector<std::string>> ignoreKeys;
    std::string title;
    Engine::ObjectRef<Engine::RectTransform> _rootRect;
};

template <class T>
T DebugContent::GetValue(const std::string& key) const {
    Engine::GameObject* row = Row(key);
    if (!row) {
        Engine::Debug::LogWarning("not found debug content key => " + key);
        return T{};
    }
    const auto* content = row->GetComponent<IContent<T>>();
    if (!content) throw Engine::InvalidCastException("debug content key => " + key + " has no value of that type");
    return content->GetValue();
}

}  // namespace Brivel::Develop
