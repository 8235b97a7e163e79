/*
 * Builds a debug menu whose rows are created on demand from widget templates and found again by
 * key. The public Add methods obtain their row from the private Add template and then run its
 * Setup, so repeating a key sets up the existing row again. Removal goes through Remove, which
 * spares forced keys unless told otherwise. A scroll view with content must be set before the
 * first row is added, and Update fits the view's height to that content.
 */
#include "framework/ui/develop/DebugContent.h"

#include <algorithm>

#include "engine/input/TouchScreenKeyboard.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "framework/ui/develop/DebugButton.h"
#include "framework/ui/develop/DebugDropdown.h"
#include "framework/ui/develop/DebugInputDate.h"
#include "framework/ui/develop/DebugInputField.h"
#include "framework/ui/develop/DebugKeypad.h"
#include "framework/ui/develop/DebugSeparate.h"
#include "framework/ui/develop/DebugSlider.h"
#include "framework/ui/develop/DebugText.h"
#include "framework/ui/develop/DebugToggle.h"
#include "framework/ui/develop/DebugWidgetTemplates.h"
#include "framework/ui/develop/ForceAddScope.h"

namespace Brivel::Develop {

DebugContent::DebugContent() : widgetTemplates(DebugWidgetTemplates::Defaults()) {}
DebugContent::~DebugContent() = default;

Engine::ScrollRect* DebugContent::scrollRect() const { return scrollRect_.Get(); }

void DebugContent::SetScrollRect(Engine::ScrollRect* value) {
    scrollRect_ = value;
    // The cached rectangle belongs to the previous view; RootRect fetches the new one when next
    // asked.
    _rootRect.Reset();
}

void DebugContent::Initialize(std::string menuTitle, std::optional<std::vector<std::string>> keys) {
    title = std::move(menuTitle);
    // Consulted only when a row is created, so rows already in the menu keep their visibility.
    ignoreKeys = std::move(keys);
}

bool DebugContent::ContentEnable() const {
    const Engine::ScrollRect* view = scrollRect_.Get();
    // Reads the view's own flag, which can be true under an inactive parent.
    return view && view->gameObject()->activeSelf();
}

void DebugContent::SetContentEnable(bool value) {
    if (Engine::ScrollRect* view = scrollRect_.Get()) view->gameObject()->SetActive(value);
}

Engine::RectTransform* DebugContent::RootRect() {
    // Looked up on first use and then kept. Without a view nothing is stored, so the next call
    // tries again.
    if (!_rootRect)
        if (Engine::ScrollRect* view = scrollRect_.Get())
            _rootRect = static_cast<Engine::RectTransform*>(view->transform());
    return _rootRect.Get();
}

Engine::GameObject* DebugContent::Row(const std::string& key) const {
    const auto found = contents.find(key);
    // The entry of a row destroyed elsewhere stays in the map but reads as null, so its key counts
    // as absent and Add builds a new row for it.
    return found == contents.end() ? nullptr : found->second.Get();
}

bool DebugContent::Contains(const std::string& key) const { return Row(key) != nullptr; }

// Finds or creates the row of a key. A live row is returned as it is, whatever the force scope and
// the ignored keys say, since both matter only at creation. Throws InvalidOperationException when
// the key holds a row of another kind, or when a new row is needed and there is no content to put
// it in.
template <class T>
T* DebugContent::Add(const std::string& key, const Engine::Template<T>& source) {
    if (Engine::GameObject* existing = Row(key)) {
        T* row = existing->GetComponent<T>();
        if (!row) throw Engine::InvalidOperationException("debug content key => " + key + " is a row of another kind");
        return row;
    }
    Engine::ScrollRect* view = scrollRect_.Get();
    Engine::RectTransform* content = view ? view->content() : nullptr;
    if (!content) throw Engine::InvalidOperationException("The debug menu has no scroll view content.");
    T* row = source.Instantiate(content);
    // Switches the copy on whatever state the template was in; ignored keys are switched off again
    // below.
    row->gameObject()->SetActive(true);
    // Assignment also replaces the dead entry of a destroyed row, which a plain insert would leave
    // in place.
    contents[key] = row->gameObject();
    // The mark outlives the scope and lasts until the key is removed.
    if (ForceAddScope::forceAdd()) forceKyes.insert(key);
    // An ignored row exists but is hidden: Contains still finds it, and the caller still runs its
    // Setup.
    if (ignoreKeys && std::find(ignoreKeys->begin(), ignoreKeys->end(), key) != ignoreKeys->end())
        row->gameObject()->SetActive(false);
    return row;
}

// Destroys the rows of the given keys and forgets them. Unknown keys are skipped, and so are
// forced ones unless `force` is set.
void DebugContent::Remove(bool force, const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        if (!force && forceKyes.contains(key)) continue;
        const auto found = contents.find(key);
        if (found == contents.end()) continue;
        // The object may already be gone, in which case only the entry is dropped.
        if (Engine::GameObject* row = found->second.Get()) Engine::Object::Destroy(row);
        contents.erase(found);
        // Without this, a later ordinary row under the same key would still count as forced.
        forceKyes.erase(key);
    }
}

void DebugContent::Clear() {
    // The keys are copied first because Remove erases from contents, which would invalidate a walk
    // over the map itself.
    std::vector<std::string> keys;
    for (const auto& [key, row] : contents) keys.push_back(key);
    Remove(false, keys);
}

void DebugContent::ForceClear() {
    std::vector<std::string> keys;
    for (const auto& [key, row] : contents) keys.push_back(key);
    Remove(true, keys);
}

void DebugContent::RemoveKey(const std::vector<std::string>& keys) { Remove(false, keys); }

void DebugContent::ForceRemoveKey(const std::vector<std::string>& keys) { Remove(true, keys); }

DebugSeparate* DebugContent::AddSeparate(const std::string& key) {
    DebugSeparate* row = Add(key, widgetTemplates.separate);
    row->Setup(key);
    return row;
}

// Shows the key as its own text. SetText creates a missing row, so it can be called without
// AddText before it.
DebugText* DebugContent::AddText(const std::string& key) { return SetText(key, key); }

DebugText* DebugContent::SetText(const std::string& key, const std::string& value) {
    DebugText* row = Add(key, widgetTemplates.text);
    row->Setup(value);
    return row;
}

DebugButton* DebugContent::AddButton(const std::string& key, const std::string& buttonTitle,
                                     std::function<void()> onClick) {
    DebugButton* row = Add(key, widgetTemplates.button);
    row->Setup(buttonTitle, std::move(onClick));
    return row;
}

DebugButtonDouble* DebugContent::AddButtonDouble(const std::string& key, const std::string& left,
                                                 const std::string& right, std::function<void()> onLeftClick,
                                                 std::function<void()> onRightClick) {
    DebugButtonDouble* row = Add(key, widgetTemplates.buttonDouble);
    row->Setup(left, right, std::move(onLeftClick), std::move(onRightClick));
    return row;
}

DebugToggle* DebugContent::AddToggle(const std::string& key, const std::string& toggleTitle, bool value,
                                     std::function<void(bool)> onChanged) {
    DebugToggle* row = Add(key, widgetTemplates.toggle);
    row->Setup(toggleTitle, value, std::move(onChanged));
    return row;
}

DebugDropdown* DebugContent::AddDropdown(const std::string& key, const std::vector<std::string>& options,
                                         const std::string& defaultValue,
                                         std::function<void(int, const std::string&)> onChanged) {
    DebugDropdown* row = Add(key, widgetTemplates.dropdown);
    row->Setup(options, defaultValue, std::move(onChanged));
    return row;
}

DebugSlider* DebugContent::AddSlider(const std::string& key, float value, float min, float max,
                                     std::function<void(float)> onChanged) {
    DebugSlider* row = Add(key, widgetTemplates.slider);
    row->Setup(value, min, max, std::move(onChanged));
    return row;
}

DebugInputField* DebugContent::AddInputField(const std::string& key, const std::string& value,
                                             std::function<void(const std::string&)> onEndEdit) {
    DebugInputField* row = Add(key, widgetTemplates.inputField);
    row->Setup(key, value, Engine::TouchScreenKeyboardType::Default, std::move(onEndEdit));
    return row;
}

// Differs from AddInputField only in the keyboard type. Both use the same template and row type,
// so one key can go from one to the other without an exception.
DebugInputField* DebugContent::AddNumberInputField(const std::string& key, const std::string& value,
                                                   std::function<void(const std::string&)> onEndEdit) {
    DebugInputField* row = Add(key, widgetTemplates.inputField);
    row->Setup(key, value, Engine::TouchScreenKeyboardType::NumberPad, std::move(onEndEdit));
    return row;
}

DebugFloatKeypad* DebugContent::AddFloatKeypad(const std::string& key, std::function<void(double)> onSelect) {
    DebugFloatKeypad* row = Add(key, widgetTemplates.floatKeypad);
    row->Setup(std::move(onSelect));
    return row;
}

// A 64-bit integer keeps whole numbers above 2^53 exact, which the float keypad's double cannot.
DebugIntegerKeypad* DebugContent::AddIntegerKeypad(const std::string& key,
                                                   std::function<void(std::int64_t)> onSelect) {
    DebugIntegerKeypad* row = Add(key, widgetTemplates.integerKeypad);
    row->Setup(std::move(onSelect));
    return row;
}

DebugInputDate* DebugContent::AddInputDate(const std::string& key, Engine::DateTime value,
                                           std::function<void(Engine::DateTime)> onChanged) {
    DebugInputDate* row = Add(key, widgetTemplates.inputDate);
    row->Setup(value, std::move(onChanged));
    return row;
}

// Lets the view grow with its rows up to MaxHeight; taller content keeps its own height and the
// view stays at the limit. The height is taken from the content at each call, so added and removed
// rows are followed.
void DebugContent::Update() {
    Engine::RectTransform* root = RootRect();
    Engine::ScrollRect* view = scrollRect_.Get();
    Engine::RectTransform* content = view ? view->content() : nullptr;
    // Either can be null, before a view is set or when the view has no content.
    if (!root || !content) return;
    root->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical,
                                    std::min(content->rect().height(), MaxHeight));
}

}  // namespace Brivel::Develop
