#include "engine/tasks/FrameWaits.h"

#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/MainThread.h"

namespace Engine::Detail {
namespace {

class WaitList {
public:
    WaitList()
        : phase_(PlayerLoop::Register(FramePhase::Coroutines, [this] { Run(); }, 0, PlayerLoopLifetime::Process)),
          shutdown_(Application::OnShutdown([this] { Abandon(); })) {}

    void Add(std::shared_ptr<FrameWait> wait) { added_.push_back(std::move(wait)); }

    std::size_t Count() const {
        std::size_t n = 0;
        for (auto& w : waits_) n += w->alive;
        for (auto& w : added_) n += w->alive;
        return n;
    }

private:
    void Run() {
        Merge();
        // Indexes stay valid: waits added meanwhile go to added_.
        for (std::size_t i = 0, count = waits_.size(); i < count; ++i) {
            std::shared_ptr<FrameWait> wait = waits_[i];
            if (!wait->alive) continue;
            try {
                if (!wait->ready()) continue;
            } catch (...) {
                Finish(*wait);
                if (wait->fail)
                    wait->fail(std::current_exception());
                else
                    Debug::LogException(std::current_exception());
                continue;
            }
            Finish(*wait);
            RunGuarded(wait->fire);
        }
        std::erase_if(waits_, [](const std::shared_ptr<FrameWait>& w) { return !w->alive; });
    }

    void Abandon() {
        // A cancelled wait may start another; a bounded number of rounds ends even a stubborn loop.
        for (int round = 0; round < 100; ++round) {
            Merge();
            if (waits_.empty()) return;
            auto batch = std::move(waits_);
            waits_.clear();
            for (auto& wait : batch) {
                if (!wait->alive) continue;
                Finish(*wait);
                RunGuarded(wait->abandon);
            }
        }
        waits_.clear();
        added_.clear();
    }

    void Merge() {
        for (auto& w : added_) waits_.push_back(std::move(w));
        added_.clear();
    }

    static void Finish(FrameWait& wait) {
        wait.alive = false;
        wait.registration.Dispose();
    }

    static void RunGuarded(const std::function<void()>& callback) {
        if (!callback) return;
        try {
            callback();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }

    std::vector<std::shared_ptr<FrameWait>> waits_;
    std::vector<std::shared_ptr<FrameWait>> added_;
    PlayerLoopRegistration phase_;
    PlayerLoopRegistration shutdown_;
};

WaitList& Waits() {
    static WaitList list;
    return list;
}

}  // namespace

std::shared_ptr<FrameWait> AddFrameWait(std::function<bool()> ready, std::function<void()> fire,
                                        std::function<void()> abandon,
                                        std::function<void(std::exception_ptr)> fail) {
    ENGINE_ASSERT_MAIN_THREAD("Engine::Tasks frame wait");
    auto wait = std::make_shared<FrameWait>();
    wait->ready = std::move(ready);
    wait->fire = std::move(fire);
    wait->abandon = std::move(abandon);
    wait->fail = std::move(fail);
    Waits().Add(wait);
    return wait;
}

std::size_t PendingFrameWaitCount() { return Waits().Count(); }

}  // namespace Engine::Detail
