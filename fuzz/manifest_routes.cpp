// libFuzzer target: the routes document from the content server, through the reader and the
// build selection of the manifest handler. Any input must end in routes within the entry cap
// whose hashes are hexadecimal digits and that write out and read back the same, or in
// FormatException.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Exceptions.h"
#include "framework/asset/ManifestRoutes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const auto routes = Brivel::Asset::ManifestRoutes::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
        if (routes.items.size() > Brivel::Asset::ManifestRoutes::MaxItems) __builtin_trap();
        for (const auto& item : routes.items)
            if (!item.Hash().empty() && !Brivel::Asset::ManifestRoutes::IsValidHash(item.Hash())) __builtin_trap();
        const auto* chosen = routes.SelectDefault("1.0.0");
        if (chosen && chosen->Hash().empty()) __builtin_trap();
        for (auto type : {Brivel::Asset::ManifestType::Fixed, Brivel::Asset::ManifestType::CachePrioritize})
            if (const auto* first = routes.First(type); first && (first->Hash().empty() || first->Type() != type)) __builtin_trap();
        const auto again = Brivel::Asset::ManifestRoutes::Parse(routes.ToJson());
        if (again.ToJson() != routes.ToJson()) __builtin_trap();
    } catch (const Engine::FormatException&) {
    }
    return 0;
}
