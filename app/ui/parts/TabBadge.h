#pragma once

#include <cstdint>
#include <optional>
#include <typeindex>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/scene/MonoBehaviour.h"

namespace Engine {
class GameObject;
}

namespace Tamsine::UI {

class ExTmpText;

// A count badge on a tab, keyed by the tab's value (of any enumeration, kept with its type).
class TabBadge : public Engine::MonoBehaviour {
public:
    struct Key {
        std::type_index type;
        std::int64_t value;
        friend bool operator==(const Key&, const Key&) = default;
    };

    // Set by the template.
    Engine::ObjectRef<Engine::GameObject> badge;
    Engine::ObjectRef<ExTmpText> text;

    template <class T>
        requires std::is_enum_v<T>
    void Setup(T tabType) {
        tabKey = Key{std::type_index(typeid(T)), static_cast<std::int64_t>(tabType)};
    }
    const std::optional<Key>& TabType() const { return tabKey; }
    template <class T>
        requires std::is_enum_v<T>
    bool IsTab(T tabType) const {
        return tabKey && *tabKey == Key{std::type_index(typeid(T)), static_cast<std::int64_t>(tabType)};
    }

    // Shown while count > 0; the text is the count either way. Nothing without badge or text.
    void SetBadgeCount(std::int32_t count);

private:
    std::optional<Key> tabKey;
};

}  // namespace Tamsine::UI
