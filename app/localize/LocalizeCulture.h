#pragma once

#include "engine/core/SystemInfo.h"

namespace Engine {
class CultureInfo;
}

namespace Tamsine::Localize {

// The culture dates and times of a language are formatted with.
class LocalizeCulture {
public:
    // "ja-JP" for Japanese; "en-US" for English, French, Indonesian, Portuguese, Spanish, Thai,
    // Vietnamese and both Chinese variants. ArgumentOutOfRangeException naming "lang" for any
    // other language.
    const Engine::CultureInfo& GetCulture(Engine::SystemLanguage lang) const;
};

}  // namespace Tamsine::Localize
