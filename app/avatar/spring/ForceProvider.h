#pragma once

#include "engine/core/Vector3.h"
#include "engine/scene/MonoBehaviour.h"

namespace Tamsine {

class SpringBone;

// Something in the scene that pushes spring bones (wind); the base pushes nothing.
class ForceProvider : public Engine::MonoBehaviour {
public:
    virtual Engine::Vector3 GetForceOnBone(const SpringBone& bone) const;
};

}  // namespace Tamsine
