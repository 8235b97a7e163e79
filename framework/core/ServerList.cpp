/*
 * Builds the list of servers from a JSON text, normally the built-in resource that Load fetches
 * and passes to FromJson. Problems are logged, not thrown: a bad root or list ends with no
 * servers, while a bad entry costs only itself. Addresses have their settings expanded on the way
 * in; names are taken as written.
 */
#include "framework/core/ServerList.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/core/Settings.h"
#include "framework/core/R7Debug.h"

namespace Brivel {
namespace {

// Replaces every "${Name}" with the setting's value, warning of unset ones.
std::string ExpandSettings(std::string_view text, std::string_view serverName) {
    std::vector<std::string> unset;
    std::string expanded = Engine::Settings::Expand(text, &unset);
    for (const auto& name : unset)
        R7Debug::LogWarning("Server \"" + std::string(serverName) + "\": the setting " + name + " is not set.");
    return expanded;
}

std::string TextMember(const nlohmann::json& object, const char* name) {
    auto it = object.find(name);
    // The type test comes first because get would throw on a number or null.
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

ServerList ServerList::FromJson(std::string_view json) {
    ServerList servers;
    // With exceptions turned off, a syntax error yields a discarded value, which the next test
    // catches.
    const auto root = nlohmann::json::parse(json, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        R7Debug::LogError("The server list is not a JSON object; no servers are known.");
        return servers;
    }
    auto list = root.find("list");
    // A missing "list" is accepted without a log entry, unlike one of the wrong type.
    if (list == root.end()) return servers;
    if (!list->is_array()) {
        R7Debug::LogError("The server list's \"list\" is not an array; no servers are known.");
        return servers;
    }
    for (const auto& record : *list) {
        if (!record.is_object()) {
            R7Debug::LogWarning("A server list entry is not an object; it is left out.");
            continue;
        }
        std::string name = TextMember(record, "name");
        std::string api = ExpandSettings(TextMember(record, "api"), name);
        std::string assetBundle = ExpandSettings(TextMember(record, "assetBundle"), name);
        // The name is moved only now, since both expansions above use it in their warnings. An
        // entry with missing members is still added.
        servers.list.emplace_back(std::move(name), std::move(api), std::move(assetBundle));
    }
    return servers;
}

ServerList ServerList::Load() {
    auto asset = Engine::Resources::Load(ResourcePath);
    if (!asset) {
        R7Debug::LogError("The built-in resource " + std::string(ResourcePath) + " is missing; no servers are known.");
        return {};
    }
    return FromJson(asset->text());
}

}  // namespace Brivel
