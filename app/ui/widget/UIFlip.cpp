/*
 * Reflects a graphic's vertices in place about the centre of its rectangle. The setters store a
 * flag and mark the graphic dirty, so that ModifyMesh runs again with the new flags.
 */
#include "app/ui/widget/UIFlip.h"

#include "engine/scene/RectTransform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIVertex.h"
#include "engine/ui/VertexHelper.h"

namespace Tamsine::UI {

void UIFlip::SetHorizontal(bool value) {
    horizontal = value;
    SetGraphicDirty();
}

void UIFlip::SetVertical(bool value) {
    veritical = value;
    SetGraphicDirty();
}

void UIFlip::ModifyMesh(Engine::VertexHelper& vertexHelper) {
    if (!IsActive()) return;
    Engine::Graphic* target = graphic();
    if (!target || !target->rectTransform()) return;
    const Engine::Rect rect = target->rectTransform()->rect();
    const float centreX = rect.xMin() + rect.width() / 2;
    const float centreY = rect.yMin() + rect.height() / 2;
    Engine::UIVertex vertex;
    for (int i = 0; i < vertexHelper.currentVertCount(); ++i) {
        vertexHelper.PopulateUIVertex(vertex, i);
        // Reflection about the centre: with xMin 0 and width 100 the centre is 50, so x = 20
        // becomes 80.
        if (horizontal) vertex.position.x = 2 * centreX - vertex.position.x;
        if (veritical) vertex.position.y = 2 * centreY - vertex.position.y;
        vertexHelper.SetUIVertex(vertex, i);
    }
}

}  // namespace Tamsine::UI
