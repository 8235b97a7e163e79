#pragma once

#include "engine/scene/MonoBehaviour.h"

namespace Brivel::ProjectRJ {

// Content data an item template may carry about its right-facing variant; nothing reads it.
class RightDirectionParam : public Engine::MonoBehaviour {
public:
    bool IsRightDirection() const { return isRightDirection; }
    void SetIsRightDirection(bool value) { isRightDirection = value; }
    float PositionX() const { return positionX; }
    void SetPositionX(float value) { positionX = value; }
    float PositionY() const { return positionY; }
    void SetPositionY(float value) { positionY = value; }
    float RotationZ() const { return rotationZ; }
    void SetRotationZ(float value) { rotationZ = value; }

private:
    bool isRightDirection = false;
    float positionX = 0;
    float positionY = 0;
    float rotationZ = 0;
};

}  // namespace Brivel::ProjectRJ
