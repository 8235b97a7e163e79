#pragma once

#include <memory>

#include "app/utility/input/GestureProcessor.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Vector2.h"
#include "engine/tasks/Task.h"

namespace Tamsine::Input {

enum class SwipeStatus { Begin = 0, Running = 1, End = 2, Abort = 3 };
ENGINE_ENUM(SwipeStatus, Begin, Running, End, Abort)

struct SwipeEventData {
    SwipeStatus status = SwipeStatus::Begin;
    int count = 0;
    Engine::Vector2 startPosition;
    // The frame's movement: the average of the fingers in progress.
    Engine::Vector2 delta;
    Engine::Vector2 totalDelta;

    SwipeEventData() = default;
    SwipeEventData(SwipeStatus status, int count, Engine::Vector2 startPosition, Engine::Vector2 delta,
                   Engine::Vector2 totalDelta)
        : status(status), count(count), startPosition(startPosition), delta(delta), totalDelta(totalDelta) {}

    bool PressedThisFrame() const { return status == SwipeStatus::Begin; }
    bool ReleasedThisFrame() const { return status == SwipeStatus::End; }
};

// One or more fingers dragging. On a desktop system the mouse's left button drags (left Alt not
// held); on a phone's system the touch variant runs there too.
class SwipeProcessor final : public GestureProcessor<SwipeEventData> {
public:
    static std::shared_ptr<SwipeProcessor> Create();

    void Process() override;
    void EditorProcess() override;

    // Clearing it stops a running swipe without an End.
    bool IsRun() const { return isRun; }
    void SetIsRun(bool value) { isRun = value; }

protected:
    bool IsRunning() const override { return isRun; }
    void StopRunning() override { isRun = false; }
    SwipeEventData AbortRecord() const override { return {SwipeStatus::Abort, 0, {0, 0}, {0, 0}, {0, 0}}; }

private:
    SwipeProcessor() = default;
    static Engine::Task<void> RunTouches(std::shared_ptr<SwipeProcessor> self, Engine::CancellationToken token);
    static Engine::Task<void> RunMouse(std::shared_ptr<SwipeProcessor> self, Engine::CancellationToken token);
    SwipeEventData Record(SwipeStatus status) const { return {status, count, startPosition, movement, total}; }
    // IsRun may be cleared and a new swipe started before the old loop wakes up: that loop is
    // then no longer the current one and stops.
    bool IsCurrent(int id) const { return isRun && runId == id; }

    bool isRun = false;
    Engine::Vector2 startPosition;
    Engine::Vector2 movement;
    Engine::Vector2 total;
    int count = 0;
    int runId = 0;
};

}  // namespace Tamsine::Input
