#pragma once

// The recorder sheet opened on the Front layer over the UI kit's test screen, with a scripted
// microphone and permission from the test's own settings, and what the sheet sent and showed.

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/ui/chat/voice/VoiceRecordView.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/Microphone.h"
#include "engine/core/Paths.h"
#include "engine/core/Settings.h"
#include "engine/platform/Permission.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/ThreadPool.h"
#include "tests/app/ui/UiKitFixture.h"

namespace VoiceRecordTesting {

// Keeps every worker of the thread pool busy until it goes, so that a silence test started
// meanwhile cannot end before the test lets it.
class PoolHold {
public:
    PoolHold() : shared(std::make_shared<Shared>()) {
        const std::size_t workers = Engine::ThreadPool::WorkerCount();
        for (std::size_t i = 0; i < workers; ++i)
            Engine::ThreadPool::Run([shared = shared] {
                shared->started.fetch_add(1);
                shared->started.notify_all();
                shared->released.wait(false);
                return 0;
            });
        for (std::size_t seen = shared->started.load(); seen < workers; seen = shared->started.load())
            shared->started.wait(seen);
    }
    ~PoolHold() { Release(); }
    PoolHold(const PoolHold&) = delete;
    PoolHold& operator=(const PoolHold&) = delete;

    void Release() {
        shared->released.store(true);
        shared->released.notify_all();
    }

private:
    struct Shared {
        std::atomic<std::size_t> started{0};
        std::atomic<bool> released{false};
    };
    std::shared_ptr<Shared> shared;
};

using Tamsine::UI::Chat::Voice::VoiceRecordView;
using RecorderState = VoiceRecordView::RecorderState;

class VoiceRecordFixture : public UiKitTest::UiKitFixture {
protected:
    static constexpr const char* Mic = "Desk Mic";
    static constexpr const char* Tone = "tone:440:0.5";

    VoiceRecordFixture() {
        Engine::Platform::Permission::Instance().Reset();
        Configure({{"MicDevices", Mic}, {"MicSource", Tone}});
        VoiceRecordView::RegisterTemplate();
    }
    ~VoiceRecordFixture() override {
        subscriptions.Dispose();
        if (layers) layers->Dispose();
        layers.reset();
        clock.Advance();
        Engine::Platform::Permission::Instance().Reset();
        Engine::Settings::Reload();
    }

    void Configure(const nlohmann::json& values) {
        settings.update(values);
        std::filesystem::create_directories(paths.persistentDataPath());
        std::ofstream(paths.persistentDataPath() / "settings.json") << settings.dump();
        Engine::Settings::Reload();
    }

    VoiceRecordView* Open() {
        VoiceRecordView* view =
            Keep(Await(layers->AddAsync<VoiceRecordView>(Tamsine::LayerType::Front, Tamsine::SubLayerType::VoiceRecordView)));
        if (!view) return nullptr;
        view->ClipSendObs()
            .Subscribe([this](const std::shared_ptr<Engine::AudioClip>& clip) { sent.push_back(clip); })
            .AddTo(subscriptions);
        view->StateMachine().stateRp().Subscribe([this](RecorderState state) { states.push_back(state); }).AddTo(subscriptions);
        return view;
    }

    // A user's tap: the button must be shown and enabled. The app-wide lock of one tap at a time
    // is the button's own matter; each tap here is a new one.
    void Tap(Tamsine::UI::ExButton* button) {
        Tamsine::UI::ExButton::SetAnyProcess(false);
        UiKitTest::Click(button);
    }

    // Frames until the silence test has ended.
    void Settle(VoiceRecordView& view) {
        ASSERT_TRUE(clock.PumpUntil([&] { return !view.IsTesting(); })) << "the silence test did not end";
        clock.Advance();
    }

    // Recorded after `seconds` of the scripted source.
    void Record(VoiceRecordView& view, double seconds) {
        Tap(view.MicButton());
        clock.AdvanceSeconds(seconds, frameSeconds);
        Tap(view.StopButton());
        Settle(view);
    }

    static bool Shown(const Engine::GameObject* part) { return part && part->activeInHierarchy(); }
    static bool Shown(const Tamsine::UI::ExButton* button) { return button && button->gameObject()->activeInHierarchy(); }
    static bool Enabled(const Tamsine::UI::ExButton* button) { return Shown(button) && button->IsInteractable(); }
    static std::string TimeOf(const VoiceRecordView& view) { return view.TimeText() ? view.TimeText()->text() : "?"; }

    // Of the frames Record runs.
    double frameSeconds = Engine::TestClock::DefaultDelta;
    Engine::ScopedPaths paths;
    nlohmann::json settings = nlohmann::json::object();
    Engine::CompositeDisposable subscriptions;
    std::vector<std::shared_ptr<Engine::AudioClip>> sent;
    std::vector<RecorderState> states;
};

}  // namespace VoiceRecordTesting
