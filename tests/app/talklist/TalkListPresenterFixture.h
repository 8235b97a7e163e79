/*
 * Puts a real presenter and model in front of a local server so tests can open the talk list and
 * check what it shows. Seed turns short talk records into the server's accounts, people and rooms,
 * and has to run before a list is opened. The open helpers start presenter work and run frames
 * until it is finished, because replies arrive from network threads while the presenter moves on
 * only as frames advance. The reading helpers then turn row collections, views and recorded calls
 * into plain values to compare.
 */
#pragma once

// The talk list presenter on the local server: a signed-in caller with seeded rooms and requests,
// the app's layer facade, the activity badges, and helpers that run frames while the network
// answers.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/chat/GrpcChatClient.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/talklist/Model.h"
#include "app/talklist/Presenter.h"
#include "app/ui/talklist/MessageRequestItem.h"
#include "app/ui/talklist/TalkListItem.h"
#include "app/ui/talklist/TalkListRows.h"
#include "app/ui/userlist/UserListView.h"
#include "app/user/UserActivityModel.h"
#include "framework/ui/AsyncScrollListView/AsyncListLoadingItem.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "localserver/ChatServiceHandler.h"
#include "localserver/ChatStore.h"
#include "localserver/SeedFile.h"
#include "proto/activity_notify.pb.h"
#include "tests/app/SocialServerFixture.h"
#include "tests/app/TestAccount.h"

namespace TalkListPresenterTesting {

using Json = nlohmann::json;
using Tamsine::TalkList::Presenter;
using Tamsine::UI::MessageRequestItemData;
using Tamsine::UI::UserListView;
using Tamsine::UI::TalkList::TalkListItemData;

// The server's caller for the fixture's token.
constexpr const char* Self = "test-user";
constexpr const char* TalksMethod = LocalServer::ChatServiceHandler::GetTalkListMethod;
constexpr const char* RequestsMethod = LocalServer::ChatServiceHandler::GetMessageRequestListMethod;

// A talk of the caller with one partner: the partner's newest message at `time`, `unread` of
// them unread.
struct SeedTalk {
    std::string mid;
    std::int64_t time = 0;
    int unread = 0;
};

class TalkListPresenterFixture : public SocialTesting::SocialServerFixture {
protected:
    // The server starts before the body builds the model and the presenter, which use what it sets
    // up. Both get the connection through a callback that reads core at each call, not a copy
    // taken here.
    TalkListPresenterFixture() {
        StartServer("talk-presenter-token");
        model = std::make_unique<Tamsine::TalkList::Model>([this] { return core; }, self);
        presenter = MakePresenter();
    }
    // Takes things down from the top: the presenter was built on the model and the layers, so it
    // goes first. Two more frames run before the server stops. A test may already have reset the
    // presenter, and a second reset does nothing.
    ~TalkListPresenterFixture() override {
        presenter.reset();
        model.reset();
        if (layers) layers->Dispose();
        layers.reset();
        clock.AdvanceFrames(2);
        StopServer();
    }

    std::unique_ptr<Presenter> MakePresenter() {
        return std::make_unique<Presenter>(Engine::Guid::NewGuid(), *layers, caller, *model, activity,
                                           [this]() -> std::shared_ptr<Brivel::Net::IGrpcClient> { return core; });
    }

    // Talks in the given order and `requests` requests from "q01".., the request i with its
    // message at 1000 × i. Once per test.
    void Seed(const std::vector<SeedTalk>& talks, int requests = 0) {
        Json people = Json::array();
        Json rooms = Json::array();
        // Each talk becomes one person and one room with a single message. For example {"a", 100,
        // 4} gives room-a with message m-a, "from a", at time 100. The unread number is written as
        // given, so it can exceed the one message present.
        for (const SeedTalk& talk : talks) {
            people.push_back({{"mid", talk.mid}, {"name", "Name " + talk.mid}});
            rooms.push_back({{"id", "room-" + talk.mid},
                             {"members", {Self, talk.mid}},
                             {"permission", {{Self, "APPROVED"}, {talk.mid, "APPROVED"}}},
                             {"last_read", {{Self, talk.time}}},
                             {"unread", {{Self, talk.unread}}},
                             {"messages", {{{"id", "m-" + talk.mid}, {"from", talk.mid}, {"time", talk.time},
                                            {"content", "from " + talk.mid}}}}});
        }
        for (int i = 1; i <= requests; ++i) {
            const std::string mid = RequesterMid(i);
            people.push_back({{"mid", mid}, {"name", "Requester " + mid}});
            // A request differs from a talk in its permissions: the caller's side is
            // APPROVE_PENDING and the requester's REQUEST_PENDING, where a talk has APPROVED on
            // both.
            rooms.push_back({{"id", "room-" + mid},
                             {"members", {Self, mid}},
                             {"permission", {{Self, "APPROVE_PENDING"}, {mid, "REQUEST_PENDING"}}},
                             {"messages", {{{"id", "m-" + mid}, {"from", mid}, {"time", 1000 * i}, {"content", "hi"}}}}});
        }
        const Json seed{{"accounts", {{{"uid", Self}, {"signin", {{"profile", {{"mid", Self}, {"name", "Self"}}}}}}}},
                        {"people", people},
                        {"chats", {{"rooms", rooms}}}};
        LocalServer::ApplySeedText(*server, seed.dump());
    }
    // Pads to two digits, so 3 gives "q03" and 12 gives "q12".
    static std::string RequesterMid(int i) { return (i < 10 ? "q0" : "q") + std::to_string(i); }

    // Runs frames, giving the network threads a moment between them, until `done`.
    bool RunUntil(const std::function<bool()>& done, double realSeconds = 20) {
        // The limit is in real time, apart from the frame clock, so a reply that never comes ends
        // the wait instead of hanging the test.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (std::chrono::steady_clock::now() < deadline) {
            // A frame runs before the first check, so even a condition that already holds costs
            // one frame.
            clock.Advance();
            if (done() || clock.PumpUntil(done, 0.002)) return true;
        }
        // One last look, in case the condition became true just as the time ran out.
        return done();
    }
    template <class T>
    void Run(Engine::Task<T> task) {
        // A failed ASSERT leaves only this helper, not the calling test, so callers check the
        // state they need afterwards.
        ASSERT_TRUE(RunUntil([&] { return task.IsCompleted(); }));
        task.Result();
    }
    void Frames(int count = 3) { clock.AdvanceFrames(count); }

    // Opens the talk list and runs until its rows and its stream are there.
    void OpenList() {
        Run(presenter->Open(scopes.Factory()));
        ASSERT_NE(presenter->View(), nullptr);
        ASSERT_TRUE(RunUntil([&] { return StreamOpen(); }));
        Frames();
    }
    void OpenRequests() {
        Run(presenter->OpenMessageRequestList());
        ASSERT_NE(presenter->RequestListView(), nullptr);
        Frames();
    }
    bool StreamOpen() const {
        // Both ends must agree: the client has its stream and the server counts exactly one. While
        // an earlier stream is still closing on the server, this stays false. Without a client the
        // cast gives null and the answer is also false.
        auto* client = dynamic_cast<Tamsine::Chat::GrpcChatClient*>(presenter->ChatClient().get());
        return client && client->HasStream() && server->chats().OpenStreamCount() == 1;
    }

    // The rows as "request N" or "MID unread", in order.
    static std::vector<std::string> Describe(const Presenter::RowCollection& rows) {
        // Rows are told apart by their dynamic type. A row of another type adds nothing, so the
        // result can be shorter than the collection.
        std::vector<std::string> out;
        for (int i = 0; i < rows.Count(); ++i) {
            if (auto* entry = dynamic_cast<MessageRequestItemData*>(rows[i].get()))
                out.push_back("request " + std::to_string(entry->unreadRequestCount));
            else if (auto* talk = dynamic_cast<TalkListItemData*>(rows[i].get()))
                out.push_back(talk->mid + " " + std::to_string(talk->unReadCount));
            else if (dynamic_cast<Brivel::AsyncScrollListView::AsyncListLoadingItem::Data*>(rows[i].get()))
                out.push_back("loading");
        }
        return out;
    }
    std::vector<std::string> TalkRows() const {
        // A missing collection and an empty one both give an empty result.
        const auto& rows = presenter->TalkListDisplayData();
        return rows ? Describe(*rows) : std::vector<std::string>{};
    }
    // The index counts every row, so with a request entry on top index 0 gives null and the talks
    // begin at 1. The collection keeps ownership of the row.
    TalkListItemData* TalkRow(int index) const {
        const auto& rows = presenter->TalkListDisplayData();
        if (!rows || index >= rows->Count()) return nullptr;
        return dynamic_cast<TalkListItemData*>((*rows)[index].get());
    }
    std::size_t CallsOf(const char* method) const { return server->rpcScript().CallsOf(method).size(); }
    static Brivel::AsyncScrollListView::AsyncScrollListView* ListOf(UserListView* view) {
        return view ? view->ScrollListView() : nullptr;
    }
    static int FirstShown(UserListView* view) {
        auto* list = ListOf(view);
        // Without a list the answer is -2, which fails both a check for 0 and a check for a
        // scrolled position.
        return list ? list->CurrentDisplayIndexRp().Value().first : -2;
    }

    // Raises the chat badge as the activity stream would.
    void RaiseChatBadge() {
        pb::NotifySummary summary;
        auto* badge = summary.add_badge_list();
        badge->set_badge_type(pb::NotifyBadge::CHAT);
        // Far later than any time the seeds use, yet well below the 64-bit limit.
        badge->set_timestamp(INT64_MAX / 4);
        activity.UpdateNotifySummary(summary);
    }
    bool ChatBadge() const { return activity.HasUpdateBadge(pb::NotifyBadge::CHAT).Value(); }

    // Declaration order matters: caller is built from self, and activity from an accessor of db,
    // so each source has to come first.
    AppTesting::TestAccount self{Self, "uid", "Self"};
    SocialTesting::StandInUser caller{self};
    Tamsine::SaveData::LocalDbAccessor db{"talk-list-presenter-user"};
    Tamsine::User::UserActivityModel activity{db.ActivityTimestampAccessor()};
    std::unique_ptr<Tamsine::TalkList::Model> model;
    std::unique_ptr<Presenter> presenter;
};

}  // namespace TalkListPresenterTesting
