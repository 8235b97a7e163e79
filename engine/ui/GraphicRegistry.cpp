/*
 * Keeps one list of graphics per canvas in a process-wide map, while each graphic remembers its
 * canvas and its index in that list. The two sides must change together: the stored index makes
 * removal constant-time, and -1 means unregistered. Lists appear with their first graphic and are
 * erased with their last.
 */
#include "engine/ui/GraphicRegistry.h"

#include <unordered_map>

#include "engine/core/Application.h"
#include "engine/ui/Graphic.h"

namespace Engine {
namespace {

constexpr int graphicsShutdownOrder = 60;

struct Registry {
    std::unordered_map<const Canvas*, std::vector<Graphic*>> byCanvas;
    std::vector<Graphic*> empty;
    // The callback captures this, which stays valid because the registry is a static that is never
    // moved.
    PlayerLoopRegistration shutdown = Application::OnShutdown([this] { byCanvas.clear(); }, graphicsShutdownOrder);
};

Registry& Instance() {
    static Registry registry;
    return registry;
}

}  // namespace

const std::vector<Graphic*>& GraphicRegistry::GetGraphicsForCanvas(const Canvas* canvas) {
    Registry& r = Instance();
    auto it = r.byCanvas.find(canvas);
    return it == r.byCanvas.end() ? r.empty : it->second;
}

void GraphicRegistry::RegisterGraphicForCanvas(Canvas* canvas, Graphic* graphic) {
    if (!canvas || !graphic) return;
    // Registering twice on one canvas changes nothing; a different canvas first takes the graphic
    // off its old list, so it is never in two.
    if (graphic->registryIndex_ >= 0) {
        if (graphic->registeredCanvas_ == canvas) return;
        UnregisterGraphicForCanvas(graphic->registeredCanvas_, graphic);
    }
    auto& list = Instance().byCanvas[canvas];
    graphic->registeredCanvas_ = canvas;
    graphic->registryIndex_ = static_cast<int>(list.size());
    list.push_back(graphic);
}

void GraphicRegistry::UnregisterGraphicForCanvas(Canvas* canvas, Graphic* graphic) {
    if (!graphic || graphic->registryIndex_ < 0) return;
    Registry& r = Instance();
    // The graphic's own record picks the list, not the canvas argument.
    auto it = r.byCanvas.find(graphic->registeredCanvas_);
    if (it != r.byCanvas.end()) {
        auto& list = it->second;
        auto index = static_cast<std::size_t>(graphic->registryIndex_);
        if (index < list.size() && list[index] == graphic) {
            // The last entry fills the gap: removing A from [A, B, C] leaves [C, B], with C's
            // index now 0.
            list[index] = list.back();
            list[index]->registryIndex_ = static_cast<int>(index);
            list.pop_back();
        }
        if (list.empty()) r.byCanvas.erase(it);
    }
    graphic->registryIndex_ = -1;
    graphic->registeredCanvas_ = nullptr;
}

void GraphicRegistry::RemoveCanvas(const Canvas* canvas) {
    Registry& r = Instance();
    auto it = r.byCanvas.find(canvas);
    if (it == r.byCanvas.end()) return;
    for (Graphic* graphic : it->second) {
        // Reset before the list goes, so that a later unregister returns early and a later
        // register starts afresh.
        graphic->registryIndex_ = -1;
        graphic->registeredCanvas_ = nullptr;
    }
    r.byCanvas.erase(it);
}

}  // namespace Engine
