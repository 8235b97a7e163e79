// GIF addresses from other users (app/asset/GifLoader): normalising drops every "is_verified"
// parameter and is stable when applied again, and the cache name is always 32 lower-case hex
// digits. The local cache's key rule (app/asset/cache/LocalCacheLoader) never admits a key that
// leaves its folder.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/asset/GifLoader.h"
#include "app/asset/cache/LocalCacheLoader.h"
#include "engine/core/Debug.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Debug::SetLogEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string normalized = Tamsine::GifLoader::RemoveParameter(text);
    Fuzz::Check(Tamsine::GifLoader::RemoveParameter(normalized) == normalized, "normalising is stable");
    const std::string beforeFragment = normalized.substr(0, normalized.find('#'));
    if (const std::size_t question = beforeFragment.find('?'); question != std::string::npos) {
        const std::string query = "&" + beforeFragment.substr(question + 1);
        Fuzz::Check(query.find("&is_verified=") == std::string::npos, "no is_verified parameter is left");
    }
    const std::string name = Tamsine::GifLoader::FileName(normalized);
    Fuzz::Check(name.size() == 32 && name.find_first_not_of("0123456789abcdef") == std::string::npos,
                "the cache name is an MD5 digest");

    if (Tamsine::LocalCacheLoader::IsValidKey(text)) {
        for (std::size_t start = 0; start <= text.size();) {
            const std::size_t end = std::min(text.find('/', start), text.size());
            const std::string_view segment = text.substr(start, end - start);
            Fuzz::Check(!segment.empty() && segment != "." && segment != "..", "no key climbs out of the store");
            start = end + 1;
        }
        Fuzz::Check(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_.-/") ==
                        std::string_view::npos,
                    "keys use the plain characters only");
    }
    return 0;
}
