#pragma once

#include <functional>

#include "engine/core/Object.h"
#include "engine/scene/MonoBehaviour.h"
#include "framework/ui/develop/IContent.h"

namespace Engine {
class InputField;
class Slider;
}

namespace Brivel::Develop {

// A slider with a number field showing its value with one decimal; its value is the slider's.
// A number typed into the field is clamped into the range; text that is no number gives 0.
class DebugSlider final : public Engine::MonoBehaviour, public IContent<float> {
public:
    void Setup(float value, float min, float max, std::function<void(float)> onChanged);
    float GetValue() const override;

    Engine::ObjectRef<Engine::Slider> slider;
    Engine::ObjectRef<Engine::InputField> inputField;
};

}  // namespace Brivel::Develop
