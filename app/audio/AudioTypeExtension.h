#pragma once

#include <string>

#include "app/audio/BgmType.h"
#include "app/audio/JingleType.h"
#include "app/audio/SeType.h"
#include "app/audio/UISeType.h"
#include "app/audio/WindowSeType.h"
#include "framework/core/AttributeCache.h"

namespace Tamsine::Audio {

// The asset names of the sound-name enumerations. A value that is no member throws
// KeyNotFoundException.
class AudioTypeExtension {
public:
    static const std::string& ToName(BgmType value);
    static const std::string& ToName(SeType value);
    static const std::string& ToName(WindowSeType value);
    static const std::string& ToName(UISeType value);
    static const std::string& ToName(JingleType value);

    // The tables, all built on the first use of any.
    static const Brivel::AttributeCache<BgmType, std::string>& BGMCache();
    static const Brivel::AttributeCache<SeType, std::string>& SeCache();
    static const Brivel::AttributeCache<WindowSeType, std::string>& WindowSeCache();
    static const Brivel::AttributeCache<UISeType, std::string>& UISeCache();
    static const Brivel::AttributeCache<JingleType, std::string>& JingleCache();
};

}  // namespace Tamsine::Audio
