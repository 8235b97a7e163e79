#pragma once

// The scenes of uikit-probe, one builder per scene; main.cpp lists them in its scene table.

#include <memory>
#include <string>
#include <vector>

#include "tools/uikit-probe/ProbeHarness.h"

namespace UikitProbe {

}  // namespace UikitProbe
