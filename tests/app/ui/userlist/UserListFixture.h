#pragma once

// The user list screen opened through the app's layer facade, with users built as the app
// builds them from a card: the follow toggles and the fan model's status.

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/ui/userlist/UserListAccountItem.h"
#include "app/ui/userlist/UserListView.h"
#include "app/user/ClientUserModel.h"
#include "app/user/UserFanModel.h"
#include "app/utility/IToggleModel.h"
#include "engine/rx/ReactiveProperty.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "proto/profile.pb.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/support/SetToggle.h"

namespace UserListTesting {

// A follow state as the server last told it; the row only reads it.
using ServerToggle = TestSupport::SetToggle;

struct Person {
    std::string mid = "m1";
    std::string name = "Rina";
    std::string playerCode = "rina_01";
    pb::LoginStatus::Enum login = pb::LoginStatus::OLINE;
    // They are followed by the signed-in user / they follow the signed-in user.
    bool following = false;
    bool followed = false;
    bool fanOfSelf = false;
    pb::FanclubJoinStatus::Enum fanOfTarget = pb::FanclubJoinStatus::NONE;
};

struct User {
    std::shared_ptr<Tamsine::ClientUser::ClientUserModel> model;
    std::shared_ptr<ServerToggle> following;
    std::shared_ptr<ServerToggle> followed;
};

class UserListFixture : public UiKitTest::UiKitFixture {
protected:
    using UserListView = Tamsine::UI::UserListView;
    using Rows = UserListView::RowCollection;
    using AccountItem = Tamsine::UI::UserListAccountItem;

    UserListFixture() { UserListView::RegisterTemplates(); }
    ~UserListFixture() override {
        for (User& user : users)
            if (user.model) user.model->Dispose();
    }

    UserListView* Open() {
        UserListView* view = Await(layers->AddAsync<UserListView>(Tamsine::LayerType::Back, Tamsine::SubLayerType::UserListView));
        clock.AdvanceFrames(2);
        return view;
    }

    User& MakeUser(const Person& person) {
        pb::UserProfileSummary card;
        card.set_mid(person.mid);
        card.set_name(person.name);
        card.set_player_code(person.playerCode);
        card.set_online(person.login);
        card.set_fan_of_self(person.fanOfSelf);
        card.set_fanclub_join_status(person.fanOfTarget);
        User user;
        user.following = std::make_shared<ServerToggle>(person.following);
        user.followed = std::make_shared<ServerToggle>(person.followed);
        fans.AddFanStatus(person.mid, person.fanOfTarget);
        user.model = std::make_shared<Tamsine::ClientUser::ClientUserModel>(card, &fans, user.following, user.followed, false);
        users.push_back(user);
        return users.back();
    }

    std::shared_ptr<AccountItem::Data> Row(std::uint64_t id, const Person& person) {
        return std::make_shared<AccountItem::Data>(id, MakeUser(person).model);
    }

    // A click, then the app-wide button lock's time.
    void Tap(Engine::Button* button) {
        UiKitTest::Click(button);
        clock.AdvanceSeconds(0.35);
    }

    static std::vector<AccountItem*> AccountCells(UserListView* view) {
        std::vector<AccountItem*> cells;
        for (auto* cell : view->ScrollListView()->ActiveCells())
            if (auto* account = dynamic_cast<AccountItem*>(cell)) cells.push_back(account);
        return cells;
    }

    Tamsine::UserFanModel fans{[] { return std::shared_ptr<Brivel::Net::GrpcClient>(); }};
    // A deque: references to earlier users stay valid as more are made.
    std::deque<User> users;
};

}  // namespace UserListTesting
