#pragma once

// The app's layers under the test clock, as the scenes of tutorialprobe that draw set them up.

#include <memory>
#include <string>

namespace Engine {
class GameObject;
class TestClock;
namespace Platform {
class AndroidClassRegistration;
class NativeTextPlugin;
}  // namespace Platform
}  // namespace Engine

namespace Tamsine {
class LayerHandler;
class UIConfiguration;
}  // namespace Tamsine

namespace TutorialProbe {

// The app's layer settings with the layers drawn through the UI camera.
Tamsine::UIConfiguration CameraConfiguration();
// Two decimals; rounded halves and minus zero print as the same text on every run.
std::string Fixed2(double value);

// A screen of W x H pixels, the layers as the app sets them up (canvas scaler reference 750 x 1334,
// match mode Expand) drawn through the UI camera, an event system, and the tutorial overlay's
// template; frames of 1/60 s of the test clock.
class Stage {
public:
    // Frames an opening may take before a scene gives up on it.
    static constexpr int OpeningFrames = 600;

    Stage(int width, int height);
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    Engine::TestClock& Clock() const { return *clock_; }
    Tamsine::LayerHandler& Layers() const { return *layers_; }
    Engine::GameObject* CanvasRoot() const { return canvasRoot_; }
    void Frame();
    // Disposes the layers and stops the clock; the destructor does it when not done before.
    void Shutdown();

private:
    std::shared_ptr<Engine::Platform::NativeTextPlugin> nativeTextPlugin_;
    // Ends after the clock has shut the engine down.
    std::unique_ptr<Engine::Platform::AndroidClassRegistration> nativeText_;
    std::unique_ptr<Engine::TestClock> clock_;
    Engine::GameObject* canvasRoot_ = nullptr;
    std::unique_ptr<Tamsine::LayerHandler> layers_;
};

}  // namespace TutorialProbe
