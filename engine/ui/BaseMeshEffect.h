#pragma once

#include "engine/ui/IMeshModifier.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine {

class Graphic;

// Base of components that rewrite their graphic's mesh. Enabling, disabling and animation changes
// make the graphic rebuild its mesh; an implementation checks IsActive() in ModifyMesh and leaves
// the mesh alone when it is not.
class BaseMeshEffect : public UIBehaviour, public IMeshModifier {
public:
    BaseMeshEffect();
    ~BaseMeshEffect() override;

    // The graphic on the same object; null when there is none.
    Graphic* graphic() const;

    using IMeshModifier::ModifyMesh;
    void ModifyMesh(VertexHelper& vertexHelper) override = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDidApplyAnimationProperties() override;
    // Asks the graphic to rebuild its mesh.
    void SetGraphicDirty();
};

}  // namespace Engine
