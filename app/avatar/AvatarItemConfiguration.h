#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/scene/MonoBehaviour.h"

namespace Tamsine {

// What an item's content says about it, on the root of every item template: its category, the
// body parts it hides and its colours. Authored with the content; read by the avatar assembly.
class AvatarItemConfiguration : public Engine::MonoBehaviour {
public:
    // A category number; used when the creator names none.
    std::int32_t itemCategory = 0;
    // HidePart numbers.
    std::vector<std::int32_t> hideParts;
    // The item's own source ramp, in ramp order; short ramps are completed from the body's.
    std::vector<Engine::Color> srcColor;
    // On a hair item, the eyebrow colours that go with it.
    std::vector<Engine::Color> eyebrowColor;
};

}  // namespace Tamsine
