// The presenter's own stream client on the local server's chat hub: the server's refusals of a
// sent message, and the stream's end with the chat.

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "framework/net/GrpcClient.h"
#include "localserver/ChatStore.h"
#include "localserver/Server.h"
#include "tests/app/nativechat/NativeChatPresenterFixture.h"

namespace NativeChatPresenterTesting {
namespace {

constexpr const char* LiveToken = "chat-live-token";

class NativeChatPresenterLiveTest : public NativeChatPresenterFixture {
protected:
    // The presenter built here is given a factory that hands out localCore, so a chat opened with
    // a null stream makes its own client over a real connection to the in-process server.
    NativeChatPresenterLiveTest() {
        LocalServer::ServerOptions options;
        options.testToken = LiveToken;
        local = std::make_unique<LocalServer::Server>(options);
        local->Start();
        localCore = std::make_shared<Brivel::Net::GrpcClient>("http://" + local->grpcTarget(),
                                                              Brivel::Net::GrpcChannelOptions{},
                                                              std::make_shared<WallTime>(), nullptr);
        // The callback only answers false, so this client keeps the one fixed token, the same one
        // the server was started with. Half of INT64_MAX leaves room to add to the value without
        // overflow.
        localCore->UpdateToken(LiveToken, INT64_MAX / 2, []() -> Engine::Task<bool> { co_return false; });
        closedSub.Dispose();
        presenter = MakePresenter(nullptr, [this]() -> std::shared_ptr<Brivel::Net::IGrpcClient> { return localCore; });
    }
    // The presenter goes first, because its factory captures this fixture and returns localCore.
    // The client's shutdown is then pumped to its end while the server is still running, and the
    // server stops last.
    ~NativeChatPresenterLiveTest() override {
        presenter.reset();
        model->Dispose();
        auto ending = localCore->ShutdownAsync();
        RunUntil([&] { return ending.IsCompleted(); }, 30);
        localCore.reset();
        local->Shutdown();
    }

    std::unique_ptr<LocalServer::Server> local;
    std::shared_ptr<Brivel::Net::GrpcClient> localCore;
};

TEST_F(NativeChatPresenterLiveTest, TheServersRefusalsOfASentMessageShowTheirDialogAndAFailureEndsTheChatAndItsStream) {
    struct Case {
        pb::ChatStreamResponse_SendError_ErrorType type;
        const char* dialog;
        bool staysOpen;
    };
    const Case cases[] = {
        {pb::ChatStreamResponse_SendError_ErrorType_NGWORD, "|NGワードが含まれています", true},
        {pb::ChatStreamResponse_SendError_ErrorType_FAILED, "|メッセージの送信に失敗しました", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        presenter->Open(Partner, "", {}, nullptr);
        // Waiting for the open stream as well as the room keeps the refusal below from being set
        // up before there is a stream to carry it.
        ASSERT_TRUE(RunUntil([&] {
            return presenter->View() && model->IsInitialized() && local->chats().OpenStreamCount() == 1;
        }));
        local->chats().RefuseNextMessage(c.type);
        Bar()->onSendAction().Invoke("hello");
        ASSERT_TRUE(RunUntil([&] { return !Dialogs().empty(); }));
        // Extra time after the dialog appears, so that a second dialog or a late close would be
        // seen by the checks.
        Seconds(0.5);
        EXPECT_EQ(Dialogs(), (std::vector<std::string>{c.dialog}));
        EXPECT_EQ(presenter->IsOpen(), c.staysOpen);
        if (c.staysOpen) {
            EXPECT_TRUE(MessageRowIds().empty()) << "a refused message never shows";
        }
        for (auto* dialog : layers->GetAll<Tamsine::UI::DialogLayer>(Tamsine::LayerType::Front, Tamsine::SubLayerType::Dialog))
            dialog->Close(true);
        // After FAILED the chat is already closed and this call changes nothing; after NGWORD it
        // is what ends the stream.
        presenter->CloseView();
        EXPECT_TRUE(RunUntil([&] { return local->chats().OpenStreamCount() == 0; }))
            << "the chat's own stream ends with it";
        Seconds(0.5);
    }
}

}  // namespace
}  // namespace NativeChatPresenterTesting
