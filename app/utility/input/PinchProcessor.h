#pragma once

#include <memory>

#include "app/utility/input/GestureProcessor.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Vector2.h"
#include "engine/tasks/Task.h"

namespace Tamsine::Input {

enum class PinchStatus { Begin = 0, Running = 1, End = 2, Abort = 3 };
ENGINE_ENUM(PinchStatus, Begin, Running, End, Abort)

struct PinchEventData {
    PinchStatus status = PinchStatus::Begin;
    Engine::Vector2 startPosition;
    // The frame's change of the distance between the fingers, positive when they spread.
    float delta = 0;

    PinchEventData() = default;
    PinchEventData(PinchStatus status, Engine::Vector2 startPosition, float delta)
        : status(status), startPosition(startPosition), delta(delta) {}
};

// Two fingers moving apart or together. On the desktop: left Alt with the left button held,
// the mouse's movement as the delta.
class PinchProcessor final : public GestureProcessor<PinchEventData> {
public:
    static std::shared_ptr<PinchProcessor> Create();

    void Process() override;
    void EditorProcess() override;
    // Active touches that neither ended nor were cancelled.
    int TouchCount() const;
    // For tools and tests without a touch screen: publishes one event as the recogniser would. An
    // event with no gesture running starts one, which needs the hub on (ScreenInput::Enable), a
    // listener and no touch or mouse gesture of its own running; a started gesture's events go
    // out, as a running gesture's do after Enable turns off, until its End or Abort. Returns
    // whether the event went out.
    bool Feed(const PinchEventData& data);

protected:
    bool IsRunning() const override { return isRun; }
    void StopRunning() override {
        isRun = false;
        isFed = false;
    }
    PinchEventData AbortRecord() const override { return {PinchStatus::Abort, {0, 0}, 0}; }

private:
    PinchProcessor() = default;
    static Engine::Task<void> RunTouches(std::shared_ptr<PinchProcessor> self, Engine::CancellationToken token);
    static Engine::Task<void> RunMouse(std::shared_ptr<PinchProcessor> self, Engine::CancellationToken token);

    bool isRun = false;
    // The running gesture is one fed event by event.
    bool isFed = false;
    Engine::Vector2 startPosition;
};

}  // namespace Tamsine::Input
