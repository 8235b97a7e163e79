/*
 * Passes the inherited-alpha query to CanvasGroup, starting at this renderer's own object; nothing
 * is cached.
 */
#include "engine/ui/CanvasRenderer.h"

#include "engine/ui/CanvasGroup.h"

namespace Engine {

CanvasRenderer::CanvasRenderer() = default;
CanvasRenderer::~CanvasRenderer() = default;

float CanvasRenderer::GetInheritedAlpha() const { return CanvasGroup::GetInheritedAlpha(gameObject()); }

}  // namespace Engine
