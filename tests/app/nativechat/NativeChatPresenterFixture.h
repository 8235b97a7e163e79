#pragma once

// The chat screen presenter over the room model's loopback fixture (the chat and profile service
// and a stand-in chat stream the test pushes into), with the app's layer facade on a 750 x 1334
// screen, a stream test server for the presenter's own stream clients, the voice loader and a
// picker without a model.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/asset/cache/ChatVoiceLoader.h"
#include "app/config/UIConfiguration.h"
#include "app/nativechat/Presenter.h"
#include "app/stamp/Presenter.h"
#include "app/tutorial/ChatTutorialPresenter.h"
#include "app/ui/chat/view/NativeChatHeader.h"
#include "app/ui/chat/view/NativeChatRequestDialog.h"
#include "app/ui/chat/view/NativeChatView.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/LayerHandler.h"
#include "engine/input/Screen.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/RecordingNativeTextPlugin.h"
#include "engine/scene/GameObject.h"
#include "framework/input/ChatInputField.h"
#include "framework/input/DefaultChatInputField.h"
#include "framework/input/DefaultChatInputFieldComponent.h"
#include "tests/app/chat/ChatStreamTestServer.h"
#include "tests/app/chat/NativeChatModelFixture.h"

namespace NativeChatPresenterTesting {

using namespace NativeChatTesting;
using Tamsine::NativeChat::Presenter;
using Tamsine::UI::Chat::NativeChatView;

class NativeChatPresenterFixture : public NativeChatModelFixture {
protected:
    NativeChatPresenterFixture() {
        Engine::Screen::SetResolution(750, 1334);
        Tamsine::UI::ExButton::SetAnyProcess(false);
        canvasRoot = Engine::GameObject::CreateUI("CanvasRoot");
        layers = std::make_unique<Tamsine::LayerHandler>(canvasRoot->transform(), config, false);
        stamps = std::make_unique<Tamsine::Stamp::Presenter>(Engine::Guid::NewGuid(), nullptr, layers.get(), nullptr);
        presenter = MakePresenter();
        closedSub = presenter->ClosedObservable().Subscribe([this](Engine::Rx::Unit) { ++closes; });
    }
    ~NativeChatPresenterFixture() override {
        closedSub.Dispose();
        presenter.reset();
        stamps.reset();
        if (layers) layers->Dispose();
        layers.reset();
        clock.AdvanceFrames(2);
        if (streamCore) {
            auto shutdown = streamCore->ShutdownAsync();
            clock.PumpUntil([&] { return shutdown.IsCompleted(); }, 30);
        }
        Tamsine::UI::ExButton::SetAnyProcess(false);
        Tamsine::UI::ExButton::SetPlaySeMethod([](const std::string&, float) {});
        Tamsine::AbstractSubLayer::SetStaticMethod(nullptr, {});
    }

    // Own stream clients go to the stream test server unless `getClient` says otherwise.
    std::unique_ptr<Presenter> MakePresenter(Tamsine::AwsFileUploader* uploader = nullptr,
                                             Presenter::GetClient getClient = {}) {
        if (!getClient) getClient = [this]() -> std::shared_ptr<Brivel::Net::IGrpcClient> { return streamCore; };
        return std::make_unique<Presenter>(Engine::Guid::NewGuid(), user, *model, *layers, uploader, voices, *stamps,
                                           std::move(getClient));
    }

    // Opens a chat with the partner sharing the test's stream and runs until the room is ready.
    void OpenShared(const std::string& mid = Partner, const std::string& roomId = "r1") {
        presenter->Open(mid, roomId, [this] { ++onCloses; }, chat);
        ASSERT_TRUE(RunUntil([&] { return presenter->View() && model->IsInitialized(); }));
        Frames(3);
    }
    void Frames(int count = 1) { clock.AdvanceFrames(count); }
    // Runs frames, giving the network threads a moment between them, until `done` (at most
    // `realSeconds` of real time).
    bool RunUntil(const std::function<bool()>& done, double realSeconds = 20) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (std::chrono::steady_clock::now() < deadline) {
            clock.Advance();
            if (done() || clock.PumpUntil(done, 0.002)) return true;
        }
        return done();
    }
    void Seconds(double seconds) { clock.AdvanceSeconds(seconds, 0.25); }

    NativeChatView* View() { return presenter->View(); }
    Brivel::Input::ChatInputField* Bar() {
        NativeChatView* view = View();
        return view ? view->InputField() : nullptr;
    }
    Brivel::Input::DefaultChatInputFieldComponent* BarParts() {
        Brivel::Input::ChatInputField* bar = Bar();
        if (!bar) return nullptr;
        auto* fallback = dynamic_cast<Brivel::Input::DefaultChatInputField*>(&bar->Implementation());
        return fallback ? fallback->Component() : nullptr;
    }
    // "none" without a bar, else whether it is on screen.
    std::string BarState() {
        NativeChatView* view = View();
        if (!view || !view->IsInitInputField()) return "none";
        auto* parts = BarParts();
        if (!parts) return "none";
        return parts->gameObject()->activeSelf() ? "shown" : "hidden";
    }

    // The common dialogs open on the Front layer, top first, as "title|body".
    std::vector<std::string> Dialogs() {
        std::vector<std::string> texts;
        for (auto* dialog : layers->GetAll<Tamsine::UI::DialogLayer>(Tamsine::LayerType::Front, Tamsine::SubLayerType::Dialog)) {
            if (dialog->Closed()) continue;
            std::string title = dialog->title ? dialog->title->text() : "";
            std::string body = dialog->message ? dialog->message->text() : "";
            texts.push_back(title + "|" + body);
        }
        return texts;
    }
    Tamsine::UI::Chat::NativeChatRequestDialog* RequestDialog() {
        auto* dialog = layers->GetFirst<Tamsine::UI::Chat::NativeChatRequestDialog>(
            Tamsine::LayerType::Middle, Tamsine::SubLayerType::NativeChatRequestDialog);
        return dialog && !dialog->Closed() ? dialog : nullptr;
    }

    // The presenter's own stream clients talk to this server.
    ChatTesting::ChatStreamTestServer streamServer;
    std::shared_ptr<Brivel::Net::GrpcClient> streamCore = std::make_shared<Brivel::Net::GrpcClient>(
        streamServer.address(), Brivel::Net::GrpcChannelOptions{}, std::make_shared<WallTime>(), nullptr);
    std::shared_ptr<Engine::Platform::RecordingNativeTextPlugin> nativeText =
        std::make_shared<Engine::Platform::RecordingNativeTextPlugin>();
    Engine::Platform::AndroidClassRegistration nativeTextRegistration = nativeText->Register();
    Tamsine::UIConfiguration config;
    Engine::ObjectRef<Engine::GameObject> canvasRoot;
    std::unique_ptr<Tamsine::LayerHandler> layers;
    Tamsine::Loaders::ChatVoiceLoader voices;
    std::unique_ptr<Tamsine::Stamp::Presenter> stamps;
    std::unique_ptr<Presenter> presenter;
    Engine::Disposable closedSub;
    int closes = 0;
    int onCloses = 0;
};

}  // namespace NativeChatPresenterTesting
