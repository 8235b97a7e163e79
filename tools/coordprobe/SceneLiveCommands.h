#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Tamsine {
class LayerHandler;
}

namespace Tools::CoordSceneLive {

// The --help lines of the live picture's commands.
extern const char* const Usage;

// Runs the line when it is one of the live picture's commands (drag, pinch, print camera, print
// menu, print used); false otherwise. `frame` runs one frame, `print` writes one answer line.
bool Run(const std::vector<std::string>& words, Tamsine::LayerHandler& layers, const std::function<void()>& frame,
         const std::function<void(const std::string&)>& print);

}  // namespace Tools::CoordSceneLive
