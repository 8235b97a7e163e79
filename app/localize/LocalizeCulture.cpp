/*
 * Maps a system language to a culture through a fixed switch and keeps no state of its own.
 */
#include "app/localize/LocalizeCulture.h"

#include "engine/core/CultureInfo.h"
#include "engine/core/Exceptions.h"

namespace Tamsine::Localize {

// LocalizeService keeps the address of the result, so the reference must point to an object that
// outlives the call.
const Engine::CultureInfo& LocalizeCulture::GetCulture(Engine::SystemLanguage lang) const {
    using Engine::SystemLanguage;
    switch (lang) {
        case SystemLanguage::Japanese:
            return Engine::CultureInfo::GetCultureInfo("ja-JP");
        case SystemLanguage::English:
        case SystemLanguage::French:
        case SystemLanguage::Indonesian:
        case SystemLanguage::Portuguese:
        case SystemLanguage::Spanish:
        case SystemLanguage::Thai:
        case SystemLanguage::Vietnamese:
        case SystemLanguage::ChineseSimplified:
        case SystemLanguage::ChineseTraditional:
            return Engine::CultureInfo::GetCultureInfo("en-US");
        // A language added to the configuration needs a case here too, otherwise
        // LocalizeService::LoadAsync catches this exception and returns false.
        default:
            throw Engine::ArgumentOutOfRangeException("lang", "The language has no culture: " +
                                                                  Engine::Enums::ToString(lang));
    }
}

}  // namespace Tamsine::Localize
