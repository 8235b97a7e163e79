#pragma once

// The scenes of uikit-probe, one builder per scene; main.cpp lists them in its scene table.

#include <memory>
#include <string>
#include <vector>

#include "tools/uikit-probe/ProbeHarness.h"

namespace UikitProbe {

// asynclist: the virtualised scroll list.
extern const char* const AsyncListHelp;
std::unique_ptr<Scene> MakeAsyncListScene(Harness& harness, const std::vector<std::string>& options);

}  // namespace UikitProbe
