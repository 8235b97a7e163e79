#include "app/coord/Define.h"

#include "app/utility/text/StringUtility.h"
#include "engine/core/Regex.h"

namespace Tamsine::Coord {

// The one rule the UI kit's pickers share.
const Engine::Regex& Define::SingleLineRegex() { return StringUtility::SingleLineRegex(); }

}  // namespace Tamsine::Coord
