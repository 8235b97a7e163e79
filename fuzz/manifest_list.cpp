// libFuzzer target: the size and CRC lists of a build (and the local CRC copy once deciphered),
// through the parser the manifest handler reads them with. Any input must end in a list (a size
// list without negative sizes) or in the parser's FormatException or OverflowException.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Exceptions.h"
#include "framework/asset/ManifestHelper.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        auto sizes = Brivel::Asset::ManifestHelper::CreateSizeManifest(text);
        for (const auto& [name, value] : sizes->size)
            if (name.find('\n') != std::string::npos || name.find(' ') != std::string::npos || value < 0) __builtin_trap();
    } catch (const Engine::FormatException&) {
    } catch (const Engine::OverflowException&) {
    }
    try {
        Brivel::Asset::ManifestHelper::CreateCrcManifest(text);
    } catch (const Engine::FormatException&) {
    } catch (const Engine::OverflowException&) {
    }
    return 0;
}
