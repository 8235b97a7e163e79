#pragma once

#include "engine/scene/MonoBehaviour.h"

namespace Tamsine {

// The small spinning image shown while something loads: the template "UI/Common/Loading".
class LoadingIndicator : public Engine::MonoBehaviour {
public:
    static constexpr const char* TemplatePath = "UI/Common/Loading";
    // Degrees a second, clockwise.
    static constexpr float Speed = 360.0f;

    // Registers the template unless something registered one under its path before.
    static void RegisterTemplate();

protected:
    void Update() override;
};

}  // namespace Tamsine
