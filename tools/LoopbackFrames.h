#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Clock.h"
#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"
#include "engine/core/TestClock.h"
#include "localserver/ServerClock.h"
#include "tools/UnaryCallCounter.h"

namespace Tools {

// The frames of a probe whose app talks to an in-process loopback server under the test clock:
// each frame first waits (at most DrainWaitSeconds) until no unary call is in flight and the posted
// work is drained, then advances 1/60 s, brings the server's clock along and runs `afterFrame`.
class LoopbackFrames {
public:
    static constexpr int SettleFrameLimit = 3000;
    static constexpr double FrameSeconds = 1.0 / 60;
    static constexpr double DrainWaitSeconds = 5;

    LoopbackFrames(Engine::TestClock& clock, const UnaryCallCounter& unaryCalls,
                   std::shared_ptr<LocalServer::ManualServerClock> serverClock, std::function<void()> afterFrame)
        : clock(clock), unaryCalls(unaryCalls), serverClock(std::move(serverClock)), afterFrame(std::move(afterFrame)) {}

    bool Idle() const { return unaryCalls.Live() == 0 && Engine::MainThread::PendingCount() == 0; }

    void SyncServerClock() {
        if (!serverClock) return;
        serverClock->SetUnixMilliseconds((Engine::Clocks::WallTicks() - Engine::Clocks::UnixEpochTicks) /
                                         (Engine::Clocks::TicksPerSecond / 1000));
    }

    void Frame() {
        clock.PumpUntil([this] { return Idle(); }, DrainWaitSeconds);
        clock.Advance(FrameSeconds);
        SyncServerClock();
        AfterFrame();
    }

    // Frames until `done`. Past the frame limit game time stands still and only the machine's own
    // work is waited for (a loopback stream on a loaded machine), for at most a minute.
    template <class Done>
    void Until(Done done, const char* what = "the command did not finish") {
        for (int i = 0; !done() && i < SettleFrameLimit; ++i) Frame();
        if (done()) return;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done()) {
            if (std::chrono::steady_clock::now() >= giveUp) throw Engine::InvalidOperationException(what);
            clock.PumpUntil(done, 0.05);
            AfterFrame();
        }
    }

    // Frames until nothing is in flight.
    void Settle() {
        Frame();
        for (int i = 0; i < SettleFrameLimit && !Idle(); ++i) Frame();
        AfterFrame();
    }

private:
    void AfterFrame() {
        if (afterFrame) afterFrame();
    }

    Engine::TestClock& clock;
    const UnaryCallCounter& unaryCalls;
    std::shared_ptr<LocalServer::ManualServerClock> serverClock;
    std::function<void()> afterFrame;
};

}  // namespace Tools
