/*
 * Keeps the switch for being clipped, dirtying both batches and material when it flips, and tells
 * whether this graphic is itself a mask's shape.
 */
#include "engine/ui/MaskableGraphic.h"

#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Mask.h"

namespace Engine {

MaskableGraphic::MaskableGraphic() = default;
MaskableGraphic::~MaskableGraphic() = default;

void MaskableGraphic::SetMaskable(bool value) {
    if (maskable_ == value) return;
    maskable_ = value;
    Detail::CanvasSystem::MarkBatchesDirty();
    SetMaterialDirty();
}

std::shared_ptr<Material> MaskableGraphic::GetModifiedMaterial(std::shared_ptr<Material> baseMaterial) {
    return baseMaterial;
}

bool MaskableGraphic::isMaskingGraphic() const {
    // A Mask that is present but not enabled does not count.
    Mask* mask = GetComponent<Mask>();
    return mask && mask->MaskEnabled();
}

}  // namespace Engine
