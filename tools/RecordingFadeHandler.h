#pragma once

// A fade handler that writes down the calls the network session makes and keeps the loading
// count as the layer facade does, without any screen. rpcprobe and the network session's tests
// share it.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/ui/layer/IFadeHandler.h"
#include "engine/tasks/Tasks.h"

namespace Tools {

class RecordingFadeHandler final : public Tamsine::IFadeHandler {
public:
    // "open" for each OpenLoadingAsync, "close" for each CloseLoading, "hit off" and "hit on" for
    // a touch-blocking scope, in call order. Each also goes to the handler when one is set.
    std::vector<std::string> calls;
    std::function<void(const std::string&)> onCall;

    int LoadingCount() const { return *count_; }

    bool ExistsCurtain(Tamsine::LayerType) override { return false; }
    Engine::Task<Tamsine::UI::FadeLayer*> AddCurtainAsync(Tamsine::LayerType) override {
        return Engine::Tasks::FromResult<Tamsine::UI::FadeLayer*>(nullptr);
    }
    bool ExistLoading() override { return *count_ > 0; }
    Engine::Task<void> OpenLoadingAsync() override {
        ++*count_;
        Record("open");
        return Engine::Tasks::CompletedTask();
    }
    void CloseLoading() override {
        *count_ = std::max(0, *count_ - 1);
        Record("close");
    }
    Engine::Disposable LoadingScope() override {
        OpenLoadingAsync().Forget();
        // The scope may outlive this handler: it then closes nothing.
        std::weak_ptr<int> alive = count_;
        return Engine::Disposable::Create([this, alive] {
            if (alive.lock()) CloseLoading();
        });
    }
    Engine::Disposable HitDisableScope(std::vector<Tamsine::LayerType>) override {
        Record("hit off");
        std::weak_ptr<int> alive = count_;
        return Engine::Disposable::Create([this, alive] {
            if (alive.lock()) Record("hit on");
        });
    }

private:
    void Record(const std::string& call) {
        calls.push_back(call);
        if (onCall) onCall(call);
    }

    std::shared_ptr<int> count_ = std::make_shared<int>(0);
};

}  // namespace Tools
