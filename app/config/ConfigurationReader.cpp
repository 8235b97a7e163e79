#include "app/config/ConfigurationReader.h"

#include <limits>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/core/Settings.h"
#include "framework/core/R7Debug.h"

namespace Tamsine {
ConfigurationReader::ConfigurationReader(const nlohmann::json& object, std::string_view recordName)
    : object_(object), recordName_(recordName) {}

std::optional<nlohmann::json> ConfigurationReader::Parse(std::string_view text, std::string_view recordName) {
    auto root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Brivel::R7Debug::LogError("The configuration " + std::string(recordName) +
                                  " is not a JSON object; its defaults are used.");
        return std::nullopt;
    }
    return root;
}

std::optional<std::string> ConfigurationReader::LoadText(std::string_view path, std::string_view recordName) {
    auto asset = Engine::Resources::Load(path);
    if (!asset) {
        Brivel::R7Debug::LogError("The configuration " + std::string(recordName) + " has no resource \"" +
                                  std::string(path) + "\".");
        return std::nullopt;
    }
    return asset->text();
}

std::string ConfigurationReader::ExpandSettings(std::string_view text, std::string_view recordName) {
    std::vector<std::string> unset;
    std::string expanded = Engine::Settings::Expand(text, &unset);
    for (const auto& name : unset)
        Brivel::R7Debug::LogWarning("The configuration " + std::string(recordName) + " names the setting " + name +
                                    ", which is not set.");
    return expanded;
}

const nlohmann::json* ConfigurationReader::Find(const char* field) const {
    auto it = object_.find(field);
    if (it == object_.end() || it->is_null()) return nullptr;
    return &*it;
}

bool ConfigurationReader::Has(const char* field) const { return Find(field) != nullptr; }

void ConfigurationReader::WrongKind(const char* field, const std::string& expected) const {
    Brivel::R7Debug::LogWarning("The configuration " + recordName_ + ": \"" + field + "\" is not " + expected + ".");
}

bool ConfigurationReader::Read(const char* field, std::int32_t& target) const {
    const nlohmann::json* member = Find(field);
    if (!member) return false;
    if (member->is_number_integer()) {
        const auto value = member->get<std::int64_t>();
        if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max()) {
            target = static_cast<std::int32_t>(value);
            return true;
        }
    }
    WrongKind(field, "a 32-bit whole number");
    return false;
}

bool ConfigurationReader::Read(const char* field, float& target) const {
    const nlohmann::json* member = Find(field);
    if (!member) return false;
    if (!member->is_number()) {
        WrongKind(field, "a number");
        return false;
    }
    target = member->get<float>();
    return true;
}

bool ConfigurationReader::Read(const char* field, bool& target) const {
    const nlohmann::json* member = Find(field);
    if (!member) return false;
    if (!member->is_boolean()) {
        WrongKind(field, "true or false");
        return false;
    }
    target = member->get<bool>();
    return true;
}

bool ConfigurationReader::Read(const char* field, std::string& target) const {
    const nlohmann::json* member = Find(field);
    if (!member) return false;
    if (!member->is_string()) {
        WrongKind(field, "a text");
        return false;
    }
    target = member->get<std::string>();
    return true;
}

bool ConfigurationReader::Read(const char* field, Engine::Vector2& target) const {
    const nlohmann::json* member = Find(field);
    if (!member) return false;
    if (member->is_object()) {
        auto x = member->find("x");
        auto y = member->find("y");
        if (x != member->end() && y != member->end() && x->is_number() && y->is_number()) {
            target = {x->get<float>(), y->get<float>()};
            return true;
        }
    }
    WrongKind(field, "a vector {\"x\", \"y\"}");
    return false;
}

std::optional<Engine::Color> ConfigurationReader::ToColor(const nlohmann::json& value) {
    if (!value.is_object()) return std::nullopt;
    Engine::Color color(0, 0, 0, 1);
    const char* names[] = {"r", "g", "b", "a"};
    for (int i = 0; i < 4; ++i) {
        auto it = value.find(names[i]);
        if (it == value.end()) {
            if (i == 3) break;
            return std::nullopt;
        }
        if (!it->is_number()) return std::nullopt;
        color[i] = it->get<float>();
    }
    return color;
}

bool ConfigurationReader::Read(const char* field, Engine::Color& target) const {
    const nlohmann::json* member = Find(field);
    if (!member) return false;
    if (auto color = ToColor(*member)) {
        target = *color;
        return true;
    }
    WrongKind(field, "a colour {\"r\", \"g\", \"b\", \"a\"}");
    return false;
}

bool ConfigurationReader::Read(const char* field, std::vector<Engine::Color>& target) const {
    const nlohmann::json* member = Find(field);
    if (!member) return false;
    if (!member->is_array()) {
        WrongKind(field, "a list");
        return false;
    }
    target.clear();
    for (const auto& entry : *member) {
        if (auto color = ToColor(entry))
            target.push_back(*color);
        else
            WrongKind(field, "a list of colours; an entry is left out");
    }
    return true;
}

std::vector<ConfigurationReader> ConfigurationReader::Records(const char* field, std::string_view entryName) const {
    std::vector<ConfigurationReader> records;
    const nlohmann::json* member = Find(field);
    if (!member) return records;
    if (!member->is_array()) {
        WrongKind(field, "a list");
        return records;
    }
    for (const auto& entry : *member) {
        if (entry.is_object())
            records.emplace_back(entry, entryName);
        else
            WrongKind(field, "a list of objects; an entry is left out");
    }
    return records;
}

}  // namespace Tamsine
