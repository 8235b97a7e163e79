// GIF addresses from other users (app/asset/GifLoader): normalising drops every "is_verified"
// parameter and is stable when applied again, and the cache name is always 32 lower-case hex
// digits. The allowed-host check (app/asset/GifHosts) admits only the GIF service's own scheme and
// host, whatever the address holds. The local cache's key rule (app/asset/cache/LocalCacheLoader) never admits a key that
// leaves its folder.

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/asset/GifHosts.h"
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

    if (Tamsine::GifHosts::IsAllowed(text, "https://gifs.example", "")) {
        std::string lower(text.substr(0, 21));
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        Fuzz::Check(lower.starts_with("https://gifs.example"), "only the service's scheme and host");
        const std::string_view rest = text.substr(20);
        Fuzz::Check(rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#' || rest.front() == ':',
                    "the host ends where the address says");
        Fuzz::Check(text.substr(0, text.find_first_of("/?#", 8)).find('@') == std::string_view::npos, "no user part");
    }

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
