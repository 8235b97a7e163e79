#pragma once

#include <functional>
#include <string>

#include "engine/scene/MonoBehaviour.h"

namespace Engine {
class GameObject;
class InputField;
class Text;
class Transform;
}  // namespace Engine

namespace Brivel::Input {

// The fallback field's parts: the input, its placeholder and a marker text drawn behind the input
// text (the background colour as a highlight). The placeholder and marker follow the input text
// every frame, so they scroll together.
class DefaultEditTextComponent : public Engine::MonoBehaviour {
public:
    static constexpr const char* TemplatePath = "DefaultNativeEditText";

    Engine::InputField* input = nullptr;
    Engine::Text* placeHolder = nullptr;
    Engine::Text* marker = nullptr;

    // Called every `watchInterval` seconds of game time while set.
    void SetWatch(std::function<void()> watch, double interval);
    void StopWatch() { watch_ = nullptr; }

    // Registers the template "DefaultNativeEditText" (a stretched input with marker, placeholder
    // and text, in that drawing order) unless something is registered under the path.
    static void RegisterTemplate();
    static Engine::GameObject* BuildTemplate(Engine::Transform* parent);

protected:
    void LateUpdate() override;

private:
    std::function<void()> watch_;
    double watchInterval_ = 0.1;
    double nextWatch_ = 0;
};

}  // namespace Brivel::Input
