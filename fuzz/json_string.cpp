// The JSON string literals of the scripted tools' command lines (tools/JsonText.h): any line either
// reads as one literal or fails with MalformedText, and a text read prints as a literal that reads
// back as the same units.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Utf16.h"
#include "fuzz/FuzzSupport.h"
#include "tools/JsonText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    std::size_t at = 0;
    std::u16string units;
    try {
        units = Tools::ParseJsonString(line, at);
    } catch (const Tools::MalformedText&) {
        return 0;
    }
    Fuzz::Check(at >= 2 && at <= line.size() && line[at - 1] == '"', "the literal ends at its closing quote");
    // Only a text without lone surrogates has a UTF-8 form.
    const std::string text = Engine::ToUtf8(units);
    if (Engine::ToUtf16(text) != units) return 0;
    const std::string printed = Tools::JsonString(text);
    std::size_t again = 0;
    Fuzz::Check(Tools::ParseJsonString(printed, again) == units && again == printed.size(),
                "a printed text reads back unchanged");
    return 0;
}
