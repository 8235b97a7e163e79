// Localisation sheets (app/localize/LocalizeSheet): the first line is the language code, the rest
// the sheet. A read either refuses the sheet and leaves the map as it was, or adds entries whose
// keys and texts hold no line break; reading the same sheet again gives the same entries.

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/localize/LocalizeSheet.h"
#include "engine/core/Debug.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Debug::SetLogEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Tamsine::Localize::LocalizeDictionary;
    using Tamsine::Localize::LocalizeSheet;
    Fuzz::Input input(data, size);
    const std::string locale(input.Line());
    const std::string sheet(input.Rest());

    LocalizeDictionary first{{"\n", "kept"}};
    const bool ok = LocalizeSheet::Read(sheet, locale, first).ok;
    Fuzz::Check(first.at("\n") == "kept", "an entry already in the map keeps its text");
    if (!ok) {
        Fuzz::Check(first.size() == 1, "a refused sheet adds nothing");
        return 0;
    }
    for (const auto& [key, text] : first) {
        if (key == "\n") continue;
        Fuzz::Check(key.find_first_of("\r\n") == std::string::npos, "keys hold no line break");
        Fuzz::Check(text.find_first_of("\r\n") == std::string::npos, "texts hold no line break");
    }
    LocalizeDictionary second;
    Fuzz::Check(LocalizeSheet::Read(sheet, locale, second).ok, "a sheet read once reads again");
    second.emplace("\n", "kept");
    Fuzz::Check(second == first, "a sheet reads the same each time");
    return 0;
}
