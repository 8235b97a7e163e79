#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/asset/cache/ChatVoiceLoader.h"
#include "app/nativechat/Model.h"
#include "app/nativechat/Presenter.h"
#include "app/savedata/ChatMessageAccessor.h"
#include "app/stamp/Presenter.h"
#include "tests/app/SocialFixture.h"

namespace NativechatTesting {

using Tamsine::NativeChat::Presenter;
using SocialTesting::StreamLog;

class NativeChatPresenterTest : public SocialTesting::SocialFixture {
protected:
    Tamsine::Loaders::ChatVoiceLoader voices;
    Tamsine::Stamp::Presenter stamps{Engine::Guid::NewGuid(), nullptr, nullptr, nullptr};
    Tamsine::SaveData::ChatMessageAccessor chats{Tamsine::SaveData::PartnerCollectionProvider<
        Tamsine::SaveData::ChatMessageAccessor::Message>{}};
    Tamsine::NativeChat::Model model{{}, user, chats, bannedGifs};
    std::unique_ptr<Presenter> presenter = std::make_unique<Presenter>(
        Engine::Guid::NewGuid(), user, model, *layers, nullptr, voices, stamps, Presenter::GetClient{});
    int closes = 0;
};

TEST_F(NativeChatPresenterTest, TheRoomKeepsItsPartnerUntilItClosesAndRunsOnCloseOnce) {
    StreamLog<Engine::Rx::Unit> closed(presenter->ClosedObservable());
    presenter->Open("u1", "", [this] { ++closes; }, nullptr);
    EXPECT_TRUE(presenter->IsOpen());
    EXPECT_EQ(presenter->TargetMid(), "u1");
    EXPECT_EQ(presenter->RoomId(), "");
    EXPECT_TRUE(presenter->IsNativeInputShown());
    presenter->ShowNativeInput(false);
    EXPECT_FALSE(presenter->IsNativeInputShown());
    presenter->ShowNativeInput(true);
    EXPECT_TRUE(presenter->IsNativeInputShown());

    // Another room replaces the open one.
    presenter->Open("u2", "r2", {}, nullptr);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(presenter->RoomId(), "r2");

    presenter->CloseView();
    presenter->CloseView();
    EXPECT_FALSE(presenter->IsOpen());
    EXPECT_EQ(closed.values.size(), 2u);
    // No room, no input bar.
    presenter->ShowNativeInput(true);
    EXPECT_FALSE(presenter->IsNativeInputShown());
}

TEST_F(NativeChatPresenterTest, DisposeClosesTheRoomAndEndsEveryStream) {
    StreamLog<std::string> profiles(presenter->OpenProfileObs());
    StreamLog<Presenter::ReportRequest> reports(presenter->OpenReportObs());
    StreamLog<std::string> approvals(presenter->RequestApproveObs());
    StreamLog<std::string> deletions(presenter->RequestDeleteObs());
    StreamLog<Engine::Rx::Unit> closed(presenter->ClosedObservable());
    presenter->Open("u1", "r1", [this] { ++closes; }, nullptr);
    presenter->Dispose();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(closed.values.size(), 1u);
    EXPECT_TRUE(profiles.completed && reports.completed && approvals.completed && deletions.completed &&
                closed.completed);
    presenter->Open("u1", "r1", {}, nullptr);
    EXPECT_FALSE(presenter->IsOpen());
}

TEST_F(NativeChatPresenterTest, ThePresenterMayGoInsideItsCloseAction) {
    presenter->Open("u1", "r1", [this] { presenter.reset(); }, nullptr);
    presenter->CloseView();
    EXPECT_EQ(presenter, nullptr);
}

}  // namespace NativechatTesting
