/*
 * Turns ray hits on at construction and leaves the vertex buffer empty at each mesh build.
 */
#include "framework/ui/NoRenderImage.h"

#include "engine/ui/VertexHelper.h"

namespace Brivel::UI {

NoRenderImage::NoRenderImage() { SetRaycastTarget(true); }
NoRenderImage::~NoRenderImage() = default;

void NoRenderImage::OnPopulateMesh(Engine::VertexHelper& vh) { vh.Clear(); }

}  // namespace Brivel::UI
