/*
 * Sets up post lists against a local server so that tests can follow a post from wire message to
 * list and back. TestList replaces paging and event sending of the post model with values the test
 * sets and reads, while WirePost and SoloPost build the messages that go into lists or, through
 * Seed, into the server. Lists made by MakeList share one event subject, one set of user models
 * and one message log, so what one list publishes reaches the others.
 */
#pragma once

#include <gtest/gtest.h>

#include <google/protobuf/util/json_util.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "app/define/UserEvent.h"
#include "app/post/Model.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/user/IReadOnlyAccount.h"
#include "tests/app/TestAccount.h"
#include "app/user/UserFanModel.h"
#include "app/user/UserFavoritePostModel.h"
#include "app/user/UserFollowModel.h"
#include "engine/core/Clock.h"
#include "engine/core/Paths.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/TestClock.h"
#include "framework/net/FanclubServiceRpcClient.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/RequestArgs.h"
#include "localserver/PostStore.h"
#include "localserver/RpcScript.h"
#include "localserver/Server.h"
#include "tests/app/user/UserServerFixture.h"

namespace PostListTesting {

// The signed-in account as the lists read it.
using FixedAccount = AppTesting::TestAccount;

// A list whose pages are set by the test: a reload clears it and adds `nextPage` in one scope.
class TestList : public Tamsine::Post::Model {
public:
    using Model::Model;
    std::vector<pb::PostInfo> nextPage;
    std::vector<Tamsine::UserEvent> sentEvents;
    bool favorites = false;

protected:
    Engine::Task<void> MoreLoadInternalAsync(Engine::CancellationToken) override { co_return; }
    // The scope is opened before Clear and closed after the last add. Otherwise watchers of the
    // count would see 0 between the old page and the new one.
    Engine::Task<void> ReloadInternalAsync(Engine::CancellationToken) override {
        auto loading = LoadingScope();
        Clear();
        for (const auto& post : nextPage) AddPostInfo(post);
        loading.Dispose();
        co_return;
    }
    bool RemovesUnfavoritedPosts() const override { return favorites; }
    void SendUserEvent(Tamsine::UserEvent userEvent) override { sentEvents.push_back(userEvent); }
};

// Bad JSON marks the test as failed but does not stop it; the caller then goes on with whatever
// was parsed.
inline pb::PostInfo WirePost(const std::string& json) {
    pb::PostInfo post;
    const auto status = google::protobuf::util::JsonStringToMessage(json, &post);
    EXPECT_TRUE(status.ok()) << status.message() << ": " << json;
    return post;
}

// A solo post of `owner` with `pictures` pictures.
inline pb::PostInfo SoloPost(const std::string& id, const std::string& owner, int pictures = 1) {
    pb::PostInfo post;
    post.set_post_id(id);
    for (int i = 0; i < pictures; ++i) {
        auto* image = post.add_image_list();
        image->set_image_id(id + "-" + std::to_string(i));
        image->mutable_solo_v2()->mutable_profile()->set_mid(owner);
    }
    post.set_post_image_count(pictures);
    return post;
}

// The user fixture's local server and signed-in client core, with lists on one shared event stream.
class PostListFixture : public UserServerFixtures::UserServerFixture {
protected:
    void SetUp() override {
        Engine::SystemInfo::SetAppVersion("1.0.0");
        UserServerFixture::SetUp();
        db = std::make_unique<Tamsine::SaveData::LocalDbAccessor>("u");
    }
    // The lists hold raw pointers to the user models, the account and db, so they are destroyed
    // before anything they point to. db outlives the base fixture's TearDown.
    void TearDown() override {
        lists.clear();
        UserServerFixture::TearDown();
        db.reset();
        Engine::SystemInfo::Reset();
    }

    // The returned reference stays valid when more lists are made, because the vector holds
    // pointers; clearing lists or popping the entry ends it. Without a session the getter returns
    // null, which is enough for tests that stay on the client. The getter reads session at each
    // call and does not keep a copy.
    TestList& MakeList(bool withSession = true) {
        Tamsine::Post::Model::ClientGetter getter = [this, withSession]() {
            return withSession ? session : std::shared_ptr<Brivel::Net::GrpcClient>();
        };
        lists.push_back(std::make_unique<TestList>(&follows, &fans, &favorites, &account, getter, events, db.get(),
                                                   &db->TrackEventCountAccessor(), nullptr,
                                                   [this](const std::string& text) {
                                                       messages.push_back(text);
                                                       if (trace) trace->push_back("message " + text);
                                                   }));
        return *lists.back();
    }

    // Changes the server alone; a list shows the post once the test adds it there too.
    void Seed(const pb::PostInfo& post) { server->posts().AddPost(post); }

    std::unique_ptr<Tamsine::SaveData::LocalDbAccessor> db;
    FixedAccount account{self};
    Tamsine::UserFollowModel follows{[this] { return session; }, nullptr};
    Tamsine::UserFanModel fans{[this] { return session; }};
    Tamsine::UserFavoritePostModel favorites{[this] { return session; }, nullptr};
    // Shared by all lists of a test, so a single OnNext stands for an event from anywhere in the
    // app.
    Engine::Rx::Subject<Tamsine::Post::Model::PostEvent> events;
    std::vector<std::string> messages;
    // When set, each message is added here too, after what the test adds itself.
    std::vector<std::string>* trace = nullptr;
    // Declared last, so it is destroyed first, ahead of the models its lists point to, even when
    // TearDown has not emptied it.
    std::vector<std::unique_ptr<TestList>> lists;
};

}  // namespace PostListTesting
