// The activity tab's content bound to the real activity model against a local server, reloaded as
// the notification presenter reloads it: the empty mark after a failed first page and over a page
// of notices alone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/config/UIConfiguration.h"
#include "app/define/LayerType.h"
#include "app/notification/ActivityListContent.h"
#include "app/notification/ActivityListDirectMessageItem.h"
#include "app/notification/ActivityListTemplates.h"
#include "app/notification/ActivityListTradeItem.h"
#include "app/notification/ActivityModel.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/user/UserActivityModel.h"
#include "app/user/UserFollowModel.h"
#include "app/utility/TemporaryData.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/input/Screen.h"
#include "engine/platform/RecordingNativeTextPlugin.h"
#include "engine/scene/GameObject.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "localserver/ActivityStore.h"
#include "tests/app/user/UserServerFixture.h"

namespace ActivityListContentModelTesting {

using Tamsine::Notification::ActivityModel;
namespace Cells = Tamsine::UI::Notification;

constexpr const char* NotifyListOfContent = "/pb.ActivityNotifyService/GetNotifyList";

// SetUp builds a chain from the database up: the activity timestamps feed the user activity model,
// which goes with the follow model into the activity model. The content is instantiated last and
// stays unbound until Reload.
class ActivityListContentModelTest : public UserServerFixtures::UserServerFixture {
protected:
    void SetUp() override {
        UserServerFixture::SetUp();
        Engine::Screen::SetResolution(750, 1334);
        Tamsine::UI::ExButton::SetAnyProcess(false);
        canvasRoot = Engine::GameObject::CreateUI("CanvasRoot");
        layers = std::make_unique<Tamsine::LayerHandler>(canvasRoot->transform(), config, false);
        db = std::make_unique<Tamsine::SaveData::LocalDbAccessor>("activity-content-user");
        userActivity = std::make_unique<Tamsine::User::UserActivityModel>(db->ActivityTimestampAccessor());
        // The models receive a function and not the session itself, so they read the fixture's
        // current session each time they ask.
        follow = std::make_unique<Tamsine::UserFollowModel>([this] { return session; }, [](const std::string&) {});
        model = std::make_unique<ActivityModel>([this] { return session; }, *userActivity, *follow, temporary);
        // Instantiated under the back layer, so layers must exist by now. The frames give the new
        // object time to start before a test binds rows.
        content = Cells::ActivityListTemplates::LoadContent().Instantiate(layers->GetContentTransform(Tamsine::LayerType::Back));
        clock.AdvanceFrames(2);
    }
    void TearDown() override {
        // The activity model goes before the follow and user activity models it was given, and
        // those go before the database.
        model.reset();
        follow.reset();
        userActivity.reset();
        db.reset();
        if (layers) layers->Dispose();
        layers.reset();
        UserServerFixture::TearDown();
    }

    // A reload as the presenter runs it: the old binding dropped, the first page, the rows bound.
    void Reload() {
        // Unbinding comes first, so the old cells do not follow the collection while Init changes
        // it.
        content->PreInitScrollListView();
        // A failed page does not surface here as an error; it shows as an empty ViewList, which is
        // then bound like any other.
        Await(model->Init(pb::ActivityFilterType::ALL, Engine::CancellationToken::None()));
        content->InitScrollListView(model->ViewList());
        clock.AdvanceFrames(3);
    }
    // Queues an UNAVAILABLE answer for one list call. The call after that gets the page held in
    // the activity store again, so each failing reload needs its own call to this.
    void FailNextPage() {
        LocalServer::RpcOutcome failure;
        failure.code = grpc::StatusCode::UNAVAILABLE;
        server->rpcScript().Enqueue(NotifyListOfContent, failure);
    }
    // Tells the cells apart by their dynamic type. A separator, header or ordinary activity would
    // appear as "other", so an unexpected row fails the comparison.
    std::vector<std::string> CellNames() const {
        std::vector<std::string> names;
        for (auto* cell : content->scrollListView->ActiveCells()) {
            if (dynamic_cast<Cells::ActivityListDirectMessageItem*>(cell)) names.push_back("directmessage");
            else if (dynamic_cast<Cells::ActivityListTradeItem*>(cell)) names.push_back("trade");
            else names.push_back("other");
        }
        return names;
    }

    std::shared_ptr<Engine::Platform::RecordingNativeTextPlugin> nativeText =
        std::make_shared<Engine::Platform::RecordingNativeTextPlugin>();
    // Made while the fixture is constructed, so the plugin is in place before SetUp runs. Declared
    // after the plugin, it is destroyed before the fixture lets go of it.
    Engine::Platform::AndroidClassRegistration nativeTextRegistration = nativeText->Register();
    Tamsine::UIConfiguration config;
    Engine::ObjectRef<Engine::GameObject> canvasRoot;
    std::unique_ptr<Tamsine::LayerHandler> layers;
    std::unique_ptr<Tamsine::SaveData::LocalDbAccessor> db;
    std::unique_ptr<Tamsine::User::UserActivityModel> userActivity;
    std::unique_ptr<Tamsine::UserFollowModel> follow;
    Tamsine::TemporaryData temporary;
    std::unique_ptr<ActivityModel> model;
    Engine::ObjectRef<Cells::ActivityListContent> content;
};

TEST_F(ActivityListContentModelTest, AFailedFirstPageShowsTheEmptyMarkAndAPageOfNoticesAloneDoesNot) {
    pb::GetNotifyListResponse page;
    // Two notices and no ordinary activity: the chat notice becomes the direct message row and the
    // private trade notice the trade row.
    page.add_static_notify_list()->mutable_chat();
    page.add_static_notify_list()->mutable_trade_private();
    server->activities().Set(self, page);

    FailNextPage();
    Reload();
    // The page of two notices is already on the server, so an empty list here can come only from
    // the failed call.
    EXPECT_EQ(model->ViewList().Count(), 0);
    EXPECT_TRUE(content->IsEmptyShown());

    Reload();
    EXPECT_EQ(model->ViewList().Count(), 2);
    EXPECT_FALSE(content->IsEmptyShown());
    EXPECT_EQ(CellNames(), (std::vector<std::string>{"directmessage", "trade"}));

    // The next reload fails again: the rows go, and with them the cells.
    FailNextPage();
    Reload();
    EXPECT_TRUE(content->IsEmptyShown());
    // The cells are checked as well as the mark, because stale rows beneath it would otherwise go
    // unnoticed.
    EXPECT_EQ(CellNames(), std::vector<std::string>{});
}

}  // namespace ActivityListContentModelTesting
