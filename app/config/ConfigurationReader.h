#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Vector2.h"

namespace Tamsine {

// Reads the members of one configuration record's JSON object onto the record's fields. A field
// whose member is missing keeps the value its constructor gave; a member of the wrong kind is
// logged as a warning (by name, never its value) and leaves the field as it was too. Each Read
// tells whether it set the field.
//
// Enumeration members are written as member names ("Home") or as their numbers; colours as
// {"r": .., "g": .., "b": .., "a": ..} with a defaulting to 1; vectors as {"x": .., "y": ..}.
class ConfigurationReader {
public:
    ConfigurationReader(const nlohmann::json& object, std::string_view recordName);

    // The JSON object of a record's text; nothing (logged as an error) when it is not one.
    static std::optional<nlohmann::json> Parse(std::string_view text, std::string_view recordName);
    // The text of the built-in resource at path; nothing (logged as an error) when it is missing.
    static std::optional<std::string> LoadText(std::string_view path, std::string_view recordName);

    // Replaces every "${Name}" with the value of that setting; an unset setting leaves the empty
    // text and logs a warning naming it.
    static std::string ExpandSettings(std::string_view text, std::string_view recordName);

    bool Has(const char* field) const;
    bool Read(const char* field, std::int32_t& target) const;
    bool Read(const char* field, float& target) const;
    bool Read(const char* field, bool& target) const;
    bool Read(const char* field, std::string& target) const;
    bool Read(const char* field, Engine::Vector2& target) const;
    bool Read(const char* field, Engine::Color& target) const;
    // A list of colours; entries that are no colour are logged and left out.
    bool Read(const char* field, std::vector<Engine::Color>& target) const;

    template <Engine::ReflectedEnum E>
    bool Read(const char* field, E& target) const {
        const nlohmann::json* member = Find(field);
        if (!member) return false;
        if (auto value = ToEnum<E>(*member)) {
            target = *value;
            return true;
        }
        WrongKind(field, "a member of " + std::string(Engine::Enums::TypeName<E>()));
        return false;
    }

    // A list of enumeration members; entries that are no member are logged and left out.
    template <Engine::ReflectedEnum E>
    bool Read(const char* field, std::vector<E>& target) const {
        const nlohmann::json* member = Find(field);
        if (!member) return false;
        if (!member->is_array()) {
            WrongKind(field, "a list");
            return false;
        }
        target.clear();
        for (const auto& entry : *member) {
            if (auto value = ToEnum<E>(entry))
                target.push_back(*value);
            else
                WrongKind(field, "a list of members of " + std::string(Engine::Enums::TypeName<E>()) +
                                     "; an entry is left out");
        }
        return true;
    }

    // The objects of a list member, each as a reader of its own; entries that are no object are
    // logged and left out, a member that is no list gives none.
    std::vector<ConfigurationReader> Records(const char* field, std::string_view entryName) const;

    const std::string& recordName() const { return recordName_; }

private:
    const nlohmann::json* Find(const char* field) const;
    void WrongKind(const char* field, const std::string& expected) const;
    static std::optional<Engine::Color> ToColor(const nlohmann::json& value);

    template <Engine::ReflectedEnum E>
    static std::optional<E> ToEnum(const nlohmann::json& value) {
        if (value.is_string()) return Engine::Enums::Parse<E>(value.get<std::string>());
        if (value.is_number_integer()) {
            for (const auto& member : Engine::Enums::Members<E>())
                if (value == static_cast<std::int64_t>(Engine::Enums::ToUnderlying(member.value))) return member.value;
        }
        return std::nullopt;
    }

    const nlohmann::json& object_;
    std::string recordName_;
};

}  // namespace Tamsine
