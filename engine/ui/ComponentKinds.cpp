/*
 * Builds a bit mask of the UI component kinds on an object and keeps it in the object's own cache,
 * so repeated queries skip the casts.
 */
#include "engine/ui/ComponentKinds.h"

#include "engine/core/CachedCast.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ILayoutElement.h"

namespace Engine::Detail {

std::uint32_t UiKindsOf(const GameObject& go) {
    std::uint32_t& cached = go.componentKindCache();
    if (cached != GameObject::KindsUnknown) return cached;
    std::uint32_t kinds = 0;
    const std::size_t count = go.GetComponentCount();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = go.GetComponentAtIndex(i);
        // Separate tests rather than an else chain, since one component may match several kinds,
        // and each match sets its own bit.
        if (CachedCast<Canvas>(c)) kinds |= CanvasKind;
        if (CachedCast<CanvasGroup>(c)) kinds |= CanvasGroupKind;
        if (CachedCast<ILayoutGroup>(c)) kinds |= LayoutGroupKind;
        if (CachedCast<ILayoutController>(c)) kinds |= LayoutControllerKind;
    }
    cached = kinds;
    return kinds;
}

}  // namespace Engine::Detail
