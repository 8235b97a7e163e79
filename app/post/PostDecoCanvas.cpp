#include "app/post/PostDecoCanvas.h"

#include <utility>

#include "engine/core/Debug.h"

namespace Tamsine::UI {

Engine::Task<void> PostDecoCanvas::SetupAsync(std::vector<Coord::ClientEquippedItem> decoItems,
                                              Engine::CancellationToken cancellationToken) {
    ClearItems();
    if (cancellationToken.IsCancellationRequested()) co_return;
    if (decoItems.size() > MaxDecoItems) {
        Engine::Debug::LogWarning("A picture has " + std::to_string(decoItems.size()) + " decorations; the first " +
                                  std::to_string(MaxDecoItems) + " are kept.");
        decoItems.resize(MaxDecoItems);
    }
    decoItems_ = std::move(decoItems);
    co_return;
}

void PostDecoCanvas::ClearItems() { decoItems_.clear(); }

}  // namespace Tamsine::UI
