#pragma once

#include <memory>
#include <string>
#include <utility>

#include "app/asset/facade/AssetHandler.h"
#include "app/define/LayerDefine.h"
#include "engine/core/MainThread.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/TestClock.h"
#include "engine/net/HttpClient.h"
#include "engine/tasks/ThreadPool.h"
#include "framework/core/SecureKey.h"
#include "framework/core/SecureStringExtension.h"

namespace Tools {

// The content facade over a content server under the test clock, as the avatar tools drive it.
class ContentSession {
public:
    static constexpr int MaxFrames = 3000;

    // `base` is the content address; a missing trailing "/" is added.
    ContentSession(Engine::TestClock& clock, std::string base) : clock_(clock), asset_(MakeAsset(std::move(base))) {}
    ~ContentSession() { asset_->Dispose(); }
    ContentSession(const ContentSession&) = delete;
    ContentSession& operator=(const ContentSession&) = delete;

    // One frame, once the network and the workers have handed back what they have.
    void Frame() {
        clock_.PumpUntil([] { return Engine::ThreadPool::IsIdle() && Engine::MainThread::PendingCount() == 0; }, 5.0);
        if (client_->PendingCount() > 0) clock_.PumpUntil([&] { return client_->PendingCount() == 0; }, 0.1);
        clock_.Advance(Engine::TestClock::DefaultDelta);
    }

    // Frames until `done`, at most MaxFrames; whether it is done.
    template <class Done>
    bool RunUntil(Done done) {
        for (int i = 0; i < MaxFrames && !done(); ++i) Frame();
        return done();
    }

    // The package manifest, which every load needs first.
    bool LoadManifest() {
        auto manifest = asset_->LoadManifestAsync();
        RunUntil([&] { return manifest.IsCompleted(); });
        return manifest.IsCompletedSuccessfully() && manifest.Result();
    }

    Tamsine::AssetHandler& asset() { return *asset_; }
    const std::string& base() const { return base_; }

private:
    std::unique_ptr<Tamsine::AssetHandler> MakeAsset(std::string base) {
        // As the app at start-up: room pieces name the room layers.
        Tamsine::LayerDefine::RegisterLayers();
        // The content builds of the local server carry the folder "unknown".
        Engine::SystemInfo::SetPlatform(Engine::RuntimePlatform::LinuxPlayer);
        if (!base.ends_with("/")) base += "/";
        base_ = base;
        Brivel::SecureString pass;
        Brivel::SecureStringExtension::Set(pass, Brivel::SecureKey::Load().Password());
        return std::make_unique<Tamsine::AssetHandler>(client_, std::move(base), std::move(pass), "",
                                                       Engine::SystemInfo::appVersion());
    }

    Engine::TestClock& clock_;
    std::shared_ptr<Engine::Net::HttpClient> client_ = std::make_shared<Engine::Net::HttpClient>();
    std::string base_;
    std::unique_ptr<Tamsine::AssetHandler> asset_;
};

}  // namespace Tools
