#pragma once

// The values attached to the members of one enumeration (see EnumAttribute.h for the declaration
// form) as a lookup table in both directions:
//
//   static const Brivel::AttributeCache<LayerType, std::int32_t> orders;   // IntAttribute values
//   int order = orders[LayerType::Back];                                   // 100
//   static const Brivel::AttributeCache<SceneType, std::string> names;     // StringAttribute values
//   SceneType scene;
//   if (names.TryGetKey("10_Home", scene)) ...
//
// TValue is std::int32_t for IntAttribute values and std::string for StringAttribute values. The
// table is built once, in the members' declaration order, and never changes; reads from any thread.
//
// The build fails with InvalidCastException when an attached value is of the other kind, and with
// ArgumentException when one member gets two values, two names of one value both carry one, or an
// entry names a value that is no declared member.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/EnumInfo.h"
#include "engine/core/Exceptions.h"
#include "framework/core/EnumAttribute.h"

namespace Brivel {

template <class TEnum, class TValue>
class AttributeCache {
    static_assert(AttributedEnum<TEnum>, "declare the enumeration's values with BRIVEL_ENUM_ATTRIBUTES");

public:
    AttributeCache() {
        auto entries = OrderedEntries();
        entries_.reserve(entries.size());
        for (const auto& entry : entries) {
            if (!index_.emplace(entry.member, entries_.size()).second)
                throw Engine::ArgumentException("An item with the same key has already been added. Key: " +
                                                Engine::Enums::ToString(entry.member));
            entries_.emplace_back(entry.member, ValueOf(entry));
        }
    }

    // The value attached to member; KeyNotFoundException when it carries none.
    const TValue& operator[](TEnum member) const {
        auto it = index_.find(member);
        if (it == index_.end())
            throw Engine::KeyNotFoundException("The given key '" + Engine::Enums::ToString(member) +
                                               "' was not present in the dictionary.");
        return entries_[it->second].second;
    }

    // The first member in declaration order whose value equals value (texts compare exactly, case
    // and all); otherwise false with the member of numeric value 0.
    bool TryGetKey(const TValue& value, TEnum& key) const {
        for (const auto& [member, attached] : entries_) {
            if (attached == value) {
                key = member;
                return true;
            }
        }
        key = static_cast<TEnum>(0);
        return false;
    }

private:
    static auto OrderedEntries() {
        constexpr auto table = BrivelEnumAttributes(static_cast<TEnum*>(nullptr));
        std::vector<EnumAttribute<TEnum>> entries(table.begin(), table.end());
        if constexpr (Engine::ReflectedEnum<TEnum>) {
            const auto members = Engine::Enums::Members<TEnum>();
            auto position = [&](TEnum value) {
                auto it = std::find_if(members.begin(), members.end(), [&](const auto& m) { return m.value == value; });
                if (it == members.end())
                    throw Engine::ArgumentException("The value " + Engine::Enums::ToString(value) + " is not a member of " +
                                                    std::string(Engine::Enums::TypeName<TEnum>()) + ".");
                return it - members.begin();
            };
            for (const auto& entry : entries) position(entry.member);
            std::stable_sort(entries.begin(), entries.end(),
                             [&](const auto& a, const auto& b) { return position(a.member) < position(b.member); });
        }
        return entries;
    }

    static TValue ValueOf(const EnumAttribute<TEnum>& entry) {
        if constexpr (std::is_same_v<TValue, std::int32_t>) {
            if (entry.attribute.kind() == AttachedAttribute::Kind::Int) return entry.attribute.intValue();
        } else if constexpr (std::is_same_v<TValue, std::string>) {
            if (entry.attribute.kind() == AttachedAttribute::Kind::String) return std::string(entry.attribute.stringValue());
        }
        throw Engine::InvalidCastException("Unable to cast the " + std::string(entry.attribute.kindName()) + " of " +
                                           Engine::Enums::ToString(entry.member) + " to the cache's value type.");
    }

    std::vector<std::pair<TEnum, TValue>> entries_;  // declaration order, for the reverse lookup
    std::unordered_map<TEnum, std::size_t> index_;
};

}  // namespace Brivel
