#pragma once

#include <cstddef>
#include <vector>

#include "app/coord/ClientEquippedItem.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Tamsine::UI {

// The decoration layer of a post picture. For now it keeps the decorations it is given, in
// order, and draws none of them.
class PostDecoCanvas : public Engine::MonoBehaviour {
public:
    // A picture comes from another user: the decorations past this many are left out.
    static constexpr std::size_t MaxDecoItems = 64;

    // Replaces the decorations by the items (the first MaxDecoItems of them). Completes at
    // once; a token cancelled before the call leaves the canvas cleared.
    Engine::Task<void> SetupAsync(std::vector<Coord::ClientEquippedItem> decoItems,
                                  Engine::CancellationToken cancellationToken = {});
    // Removes every decoration.
    void ClearItems();

    // The decorations in drawing order (later over earlier).
    const std::vector<Coord::ClientEquippedItem>& DecoItems() const { return decoItems_; }

private:
    std::vector<Coord::ClientEquippedItem> decoItems_;
};

}  // namespace Tamsine::UI
