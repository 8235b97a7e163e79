#pragma once

#include <memory>

#include "app/utility/input/GestureProcessor.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Vector2.h"
#include "engine/tasks/Task.h"

namespace Tamsine::Input {

enum class RotateStatus { Begin = 0, Running = 1, End = 2, Abort = 3 };
ENGINE_ENUM(RotateStatus, Begin, Running, End, Abort)

struct RotateEventData {
    RotateStatus status = RotateStatus::Begin;
    Engine::Vector2 startPosition;
    // The frame's turn in degrees, unsigned.
    float delta = 0;
    // The turn since Begin in degrees, counter-clockwise positive.
    float total = 0;

    RotateEventData() = default;
    RotateEventData(RotateStatus status, Engine::Vector2 startPosition, float delta, float total)
        : status(status), startPosition(startPosition), delta(delta), total(total) {}
};

// Two fingers turning. On the desktop: left Alt fixes a pivot at the mouse, and the left button
// held with it turns about the pivot.
class RotateProcessor final : public GestureProcessor<RotateEventData> {
public:
    static std::shared_ptr<RotateProcessor> Create();

    void Process() override;
    void EditorProcess() override;
    // Active touches that neither ended nor were cancelled.
    int TouchCount() const;
    // The direction from start to target in degrees, -180 to 180.
    static float GetDegree(Engine::Vector2 start, Engine::Vector2 target);

protected:
    bool IsRunning() const override { return isRun; }
    void StopRunning() override { isRun = false; }
    RotateEventData AbortRecord() const override { return {RotateStatus::Abort, {0, 0}, 0, 0}; }

private:
    RotateProcessor() = default;
    static Engine::Task<void> RunTouches(std::shared_ptr<RotateProcessor> self, Engine::CancellationToken token);
    static Engine::Task<void> RunMouse(std::shared_ptr<RotateProcessor> self, Engine::CancellationToken token);
    // One frame's turn to `angle`: the last angle and the total move on; gives the unsigned step.
    float Turn(float angle);

    bool isRun = false;
    Engine::Vector2 startPosition;
    float lastAngle = 0;
    float totalAngle = 0;
};

}  // namespace Tamsine::Input
