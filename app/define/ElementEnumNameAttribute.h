#pragma once

#include <map>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/EnumInfo.h"

namespace Tamsine {

// Captions the elements of a list field by an enumeration: element i is shown as the name of the
// member whose value is i. Of two members with one value the later name stays.
struct ElementEnumNameAttribute {
    template <Engine::ReflectedEnum E>
    static ElementEnumNameAttribute Of(std::string propertyName) {
        ElementEnumNameAttribute attribute;
        for (const auto& member : Engine::Enums::Members<E>())
            attribute.enumNames[static_cast<int>(member.value)] = std::string(member.name);
        attribute.propertyName = std::move(propertyName);
        return attribute;
    }

    std::map<int, std::string> enumNames;
    std::string propertyName;
};

}  // namespace Tamsine
