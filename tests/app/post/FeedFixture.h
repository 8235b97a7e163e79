/*
 * Puts a known set of posts, feeds and favourites on the local server so that tests can drive feed
 * models against it. SetUp fills the server and watches the loading indicator, MakeFeed builds a
 * model on the base fixture's accessors, database, session and events, and RequestsOf tells what
 * the server was asked. The fixture owns the models until TearDown.
 */
#pragma once

#include <google/protobuf/message.h>

#include <memory>
#include <string>
#include <vector>

#include "localserver/FeedStore.h"
#include "tests/app/post/PostListFixture.h"

namespace PostListTesting {

using Ids = std::vector<std::string>;

inline Ids IdsOfList(const Tamsine::Post::Model& list) {
    Ids ids;
    for (const auto& post : list.PostInfos()) ids.push_back(post->postId);
    return ids;
}

// The post-list fixture with feeds on its server: posts p1 to p5 of another user (likes 1 to 5)
// and the mixes m1, m2 and mash-up u1 of p1; pages of two.
class FeedFixture : public PostListFixture {
protected:
    void SetUp() override {
        PostListFixture::SetUp();
        for (int i = 1; i <= 5; ++i) {
            auto post = SoloPost("p" + std::to_string(i), "other");
            post.mutable_like_state()->set_count(i);
            AddWirePost(post);
        }
        for (const auto* id : {"m1", "m2", "u1"}) AddWirePost(SoloPost(id, "other"));
        auto& feeds = server->feeds();
        feeds.SetLimits(LocalServer::FeedLimits{2, 2});
        feeds.SetNewPosts({"p5", "p4", "p3", "p2", "p1"});
        feeds.SetTrend({{"p1", 10}, {"p5", 20}, {"p3", 30}});
        feeds.SetHashTags({{7, "summer", 3, {"p5", "p3", "p1"}}});
        feeds.SetCollab("p1", {{"m1", "m2"}, {"u1"}});
        // The latest favourite lists first, so this order comes back as p5, p1, p3.
        for (const auto* id : {"p3", "p1", "p5"}) server->social().Favorite(self, id);
        // The flag is only ever raised here, so an indicator that is off again by the end of a
        // load is still seen.
        loadingSubscription = core->DisplayLoadingObservable().Subscribe([this](bool on) { loadingShown |= on; });
    }
    void TearDown() override {
        // The subscription and the models hold pointers into the fixture, so both go before the
        // base class takes its parts down.
        loadingSubscription.Dispose();
        feedLists.clear();
        PostListFixture::TearDown();
    }

    void AddWirePost(const pb::PostInfo& post) {
        server->posts().AddPost(post);
        server->social().AddPost(post.post_id());
    }

    template <class Feed>
    Feed& MakeFeed(bool withSession = true) {
        // The session is read when the model asks for a client, not when the feed is made.
        Tamsine::Post::Model::ClientGetter getter = [this, withSession]() {
            return withSession ? session : std::shared_ptr<Brivel::Net::GrpcClient>();
        };
        auto feed = std::make_unique<Feed>(&follows, &fans, &favorites, &account, getter, events, db.get(),
                                           &db->TrackEventCountAccessor(), nullptr,
                                           [this](const std::string& text) { messages.push_back(text); });
        auto& made = *feed;
        // The vector holds pointers, so the returned reference stays valid while more feeds are
        // added.
        feedLists.push_back(std::move(feed));
        return made;
    }

    // The requests of `method` the server received, in protobuf's one-line text form.
    Ids RequestsOf(const std::string& method) {
        // A request with no field set prints as "", which "(none)" keeps apart from a call without
        // a request.
        Ids texts;
        for (const auto& call : server->rpcScript().CallsOf(method))
            texts.push_back(call.request ? call.request->ShortDebugString() : std::string("(none)"));
        return texts;
    }

    bool loadingShown = false;
    Engine::Disposable loadingSubscription;
    std::vector<std::unique_ptr<Tamsine::Post::Model>> feedLists;
};

}  // namespace PostListTesting
