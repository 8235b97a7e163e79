// Links from the server and from deep links (app/utility/device/AppScheme,
// app/utility/text/StringExtension): only a text that starts with "http://" or "https://" is a web
// address; only one that starts with "app:" parses, its path ends before the first "?", and decoding
// its query never lengthens a piece nor changes one without "%".

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/utility/device/AppScheme.h"
#include "app/utility/text/StringExtension.h"
#include "engine/core/Debug.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Debug::SetLogEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (Tamsine::StringExtension::IsValidUrl(text))
        Fuzz::Check(text.starts_with("http://") || text.starts_with("https://"), "a web address starts with its scheme");

    const Tamsine::AppScheme scheme(text);
    Fuzz::Check(scheme.IsParseSuccess() == text.starts_with("app:"), "only an app: link parses");
    if (scheme.IsParseSuccess()) {
        Fuzz::Check(scheme.Path().has_value(), "a parsed link has a path");
        const std::size_t question = text.find('?');
        Fuzz::Check(*scheme.Path() == text.substr(4, question == std::string_view::npos ? text.npos : question - 4),
                    "the path runs from the colon to the first question mark");
        for (const auto& [key, value] : scheme.parameters())
            Fuzz::Check(scheme.GetParameter(key) == value, "each parameter reads back by its key");
    } else {
        Fuzz::Check(!scheme.Path() && scheme.parameters().empty(), "a failed parse has no path and no parameters");
    }

    const std::string decoded = Tamsine::AppScheme::Decode(text);
    Fuzz::Check(decoded.size() <= text.size(), "decoding never lengthens the text");
    if (text.find('%') == std::string_view::npos) Fuzz::Check(decoded == text, "a text without escapes stays as it is");
    return 0;
}
