/*
 * Fills a drop-down from a list of texts and reports its choice as a position with the option's
 * text. Setup loads the options before it picks the default, since the position it sets refers to
 * the new list. Later, both the change listener and GetValue read the text from the drop-down's
 * own options.
 */
#include "framework/ui/develop/DebugDropdown.h"

#include <algorithm>

#include "engine/ui/Dropdown.h"

namespace Brivel::Develop {

void DebugDropdown::Setup(const std::vector<std::string>& contents, const std::string& defaultValue,
                          std::function<void(int, const std::string&)> onChanged) {
    Engine::Dropdown* d = dropdown.Get();
    if (!d) return;
    d->ClearOptions();
    d->AddOptions(contents);
    if (!defaultValue.empty()) {
        const auto found = std::find(contents.begin(), contents.end(), defaultValue);
        // With duplicates the first match wins: "b" in {"a", "b", "b"} gives 1.
        d->SetValueWithoutNotify(found == contents.end() ? -1 : static_cast<int>(found - contents.begin()));
    }
    d->onValueChanged().RemoveAllListeners();
    const Engine::ObjectRef<Engine::Dropdown> source(d);
    d->onValueChanged().AddListener([source, onChanged = std::move(onChanged)](int index) {
        const Engine::Dropdown* current = source.Get();
        if (!onChanged || !current || current->options().empty()) return;
        onChanged(index, current->options()[static_cast<std::size_t>(index)].text);
    });
}

std::pair<int, std::string> DebugDropdown::GetValue() const {
    const Engine::Dropdown* d = dropdown.Get();
    // Without options the text is empty.
    if (!d || d->options().empty()) return {d ? d->value() : 0, std::string()};
    return {d->value(), d->options()[static_cast<std::size_t>(d->value())].text};
}

}  // namespace Brivel::Develop
