/*
 * Builds the hashtag service, the account search model and a presenter over a seeded local server,
 * then drives them as a user would. A test calls Build, opens a screen, types or taps, and reads
 * the rows back as strings from the presenter's display model. Answers arrive only while the clock
 * is pumped, so the helpers end by draining the calls sent so far unless told not to.
 * Subscriptions made in Build collect what the presenter publishes in plain vectors. The presenter
 * gets raw pointers to the model and the service, so teardown runs in the reverse order of
 * building.
 */
#pragma once

// The search screen and the caption hashtag picker over the local server, with the real hashtag
// service and account search model: a seed with tags, a tag history, recommendations and a running
// campaign, helpers to type, tap and wait for the server's answers, and rows told as short lines.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/hashtag/HashTagService.h"
#include "app/master/ITagCampaignMaster.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/savedata/db/SimpleStringAccessor.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/parts/LabelTabSelector.h"
#include "app/ui/parts/TabItem.h"
#include "app/ui/userlist/CautionItem.h"
#include "app/ui/userlist/HeaderItem.h"
#include "app/ui/userlist/UserListAccountItem.h"
#include "app/ui/userlist/UserListRows.h"
#include "app/ui/userlist/UserListView.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/user/ProfileBasicModel.h"
#include "app/usersearch/Model.h"
#include "app/usersearch/UserSearchPresenter.h"
#include "engine/core/Paths.h"
#include "framework/input/NativeEditText.h"
#include "framework/net/FanclubServiceRpcClient.h"
#include "framework/net/RequestArgs.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "localserver/RpcScript.h"
#include "localserver/SeedFile.h"
#include "proto/hash_tag.pb.h"
#include "proto/user.pb.h"
#include "tests/app/SocialServerFixture.h"

namespace UserSearchTesting {

using Json = nlohmann::json;
using Lines = std::vector<std::string>;

// Calls are counted and held by these exact paths, so a test that expects zero calls proves
// something only while the path matches the one the server logs.
constexpr const char* SearchTagMethod = "/pb.HashTagService/SearchHashTag";
constexpr const char* TagInfoMethod = "/pb.HashTagService/GetHashTagInfo";
constexpr const char* DeleteHistoryMethod = "/pb.HashTagService/DeleteHashTagHistory";
constexpr const char* SearchUserMethod = "/pb.UserService/SearchUser";
constexpr const char* RecommendMethod = "/pb.UserService/GetRecommendUserList";
// Serves as both the uid and the profile mid of the seeded account.
constexpr const char* SelfOfSearch = "test-user";

// The campaign master as the hashtag service reads it: the running campaigns by tag id.
class CampaignsOfSearch final : public Tamsine::Master::ITagCampaignMaster {
public:
    // Appends without looking for the same tag id. The lookup below returns the first match, so a
    // second campaign for one tag would be listed but not found by its id.
    void Run(std::int64_t tagId, const std::string& campaignId, const std::string& description,
             const std::string& newsId) {
        auto data = std::make_shared<pb::TagCampaignMaster::Data>();
        data->set_tag_id(tagId);
        data->set_campaign_id(campaignId);
        data->set_description(description);
        data->set_news_id(newsId);
        running.push_back(data);
    }
    // No validity period is modelled here: whatever is in the vector counts as valid, so both
    // lists are the same.
    std::vector<Campaign> All() const override { return running; }
    std::vector<Campaign> GetValidCampaigns() const override { return running; }
    // Returns null when no campaign runs for the tag.
    Campaign GetValidCampaign(std::int64_t tagId) const override {
        for (const auto& campaign : running)
            if (campaign->tag_id() == tagId) return campaign;
        return nullptr;
    }
    // A constant, because validity here does not depend on time.
    std::int64_t GetNextChangeValidTime() const override { return 0; }
    bool IsExistValidCampaign() const override { return !running.empty(); }

    // Public so that a test can clear it between rounds. It outlives TearDown, and Build appends
    // its campaign again each time.
    std::vector<Campaign> running;
};

// A row as "header TEXT", "caution TEXT", "explain TEXT NEWS", "KIND NAME COUNT" (with " delete"
// and " hidden" when they apply; KIND normal, history or campaign) or "account MID".
inline std::string Describe(const Brivel::AsyncScrollListView::AsyncListItemData* row) {
    using namespace Tamsine::UI;
    // A null row fails every cast and ends as "?", and so does a row of a type not listed here.
    if (const auto* header = dynamic_cast<const HeaderItem::Data*>(row)) return "header " + header->text;
    if (const auto* caution = dynamic_cast<const CautionItem::Data*>(row)) return "caution " + caution->text;
    if (const auto* explain = dynamic_cast<const UserListHashTagCampaignItemData*>(row))
        return "explain " + explain->detailText + " " + explain->newsId;
    if (const auto* tag = dynamic_cast<const UserListHashTagItemData*>(row)) {
        // Any type other than History and Campaign reads as normal.
        const char* kind = tag->tagDataType == TagDataType::History    ? "history"
                           : tag->tagDataType == TagDataType::Campaign ? "campaign"
                                                                       : "normal";
        // The summer row of the seed, with its 30 posts and canDelete set, becomes "history summer
        // 30 delete". Comparisons are on the whole line, so the order of the two suffixes matters.
        return std::string(kind) + " " + tag->tagName + " " + std::to_string(tag->tagCount) +
               (tag->canDelete ? " delete" : "") + (tag->IsHideCampaign ? " hidden" : "");
    }
    // An account row without a user model reads "account ?" instead of dereferencing null.
    if (const auto* account = dynamic_cast<const UserListAccountItem::Data*>(row))
        return "account " + (account->clientUserModel ? account->clientUserModel->Basic().Mid() : "?");
    return "?";
}

// Takes any range of smart pointers to rows. The order is kept, so comparing the result checks the
// order of the rows as well as their content.
template <class Rows>
Lines DescribeAll(const Rows& rows) {
    Lines lines;
    for (const auto& row : rows) lines.push_back(Describe(row.get()));
    return lines;
}

// The server side of every test: tags 1..5, the caller's history (summer), recommendation (sunset)
// and campaign tag (glimmfes); people to find; the caller's recommended users.
inline Json SearchSeed(Json recommend = Json{{"indirect", {"p1", "p2"}}, {"direct", {"p3"}}}) {
    // The tag lists refer to the hashtags below by id: 2 is summer, 3 is sunset, and the
    // campaign's 1 is glimmfes, the id Build gives to the campaign master. The extra braces around
    // the blocked entry make it a list holding one object.
    Json account = {{"uid", SelfOfSearch},
                    {"signin", {{"profile", {{"mid", SelfOfSearch}, {"name", "Self"}, {"playerCode", "self01"}}}}},
                    {"tag_history", {2}},
                    {"tag_recommend", {3}},
                    {"tag_campaign", 1},
                    {"blocked", {{{"mid", "p9"}, {"id", "block-1"}, {"time", 1}}}}};
    // A null argument leaves the key out altogether, while an object with two empty lists is still
    // written.
    if (!recommend.is_null()) account["recommend"] = std::move(recommend);
    // The counts tell sort orders apart. The tags starting with "sun" come as sunset, sun, sunny
    // by id and as sun, sunny, sunset by name, but as sun 40, sunset 5, sunny 0 by count.
    return {{"hashtags",
             {{{"id", 1}, {"tag", "glimmfes"}, {"count", 12}},
              {{"id", 2}, {"tag", "summer"}, {"count", 30}},
              {{"id", 3}, {"tag", "sunset"}, {"count", 5}},
              {{"id", 4}, {"tag", "sun"}, {"count", 40}},
              {{"id", 5}, {"tag", "sunny"}, {"count", 0}}}},
            {"ngwords", {"bad"}},
            {"accounts", {account}},
            {"people",
             {{{"mid", "p1"}, {"name", "ねこまる"}, {"code", "neko01"}},
              {{"mid", "p2"}, {"name", "いぬすけ"}, {"code", "inu02"}},
              {{"mid", "p3"}, {"name", "Nekota"}, {"code", "cat03"}},
              {{"mid", "p9"}, {"name", "ねこブロック"}, {"code", "neko09"}}}}};
}

// SetUp starts the server and nothing more. Each test calls Build itself, so it can choose the
// seed, and nearly every helper below needs the presenter that Build makes.
class UserSearchFixture : public SocialTesting::SocialServerFixture {
protected:
    using Presenter = Tamsine::UserSearch::UserSearchPresenter;
    using TabType = Presenter::TabType;
    using UserListView = Tamsine::UI::UserListView;
    using HashTagService = Tamsine::HashTag::HashTagService;
    using Row = std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData>;

    static constexpr const char* Token = "search-fixture-token";

    void SetUp() override { StartServer(Token); }
    void TearDown() override {
        // Disposed first, so that nothing is recorded while the objects go away. The vector keeps
        // the handles, so a test that tears down more than once passes over them again.
        for (auto& subscription : subscriptions) subscription.Dispose();
        // The presenter goes before the model and the service it points to, and the database goes
        // last because the service was given one of its accessors. Resetting a null pointer does
        // nothing, so this also works before Build has run.
        presenter.reset();
        model.reset();
        hashTags.reset();
        db.reset();
        StopServer();
    }

    // The server seeded and the service, the model and the presenter built over it.
    void Build(const Json& seed = SearchSeed()) {
        // The seed goes in before anything that could send a call exists.
        LocalServer::ApplySeedText(*server, seed.dump());
        campaigns.Run(1, "campaign-1", "夏のコーデを投稿しよう", "news-7");
        db = std::make_unique<Tamsine::SaveData::LocalDbAccessor>("u");
        // The service gets a function instead of a client, so the choice is made when the function
        // is called: once withClient is false it yields null, even for a service already built.
        hashTags = std::make_unique<HashTagService>([this] { return withClient ? core : nullptr; }, campaigns,
                                                    db->HideCampaignIdAccessor());
        model = std::make_unique<Tamsine::UserSearch::Model>(
            [this]() -> std::shared_ptr<Brivel::Net::IGrpcClient> { return withClient ? core : nullptr; }, follows,
            fans);
        presenter = std::make_unique<Presenter>(Engine::Guid::NewGuid(), *layers, model.get(), hashTags.get());
        // These subscriptions belong to this one presenter. A test that makes another presenter
        // gets nothing in the vectors from it unless it subscribes again.
        subscriptions.push_back(presenter->SelectTagObservable().Subscribe(
            [this](const std::string& tag) { selectedTags.push_back(tag); }));
        subscriptions.push_back(presenter->SelectAccountObservable().Subscribe(
            [this](const std::pair<std::string, Presenter::SelectAction>& account) { profiles.push_back(account); }));
        subscriptions.push_back(presenter->OpenNewsObservable().Subscribe(
            [this](const std::string& newsId) { news.push_back(newsId); }));
    }

    bool Settle(const std::function<bool()>& done) {
        // Checks before advancing, so a condition that already holds does not move the clock, and
        // again afterwards, so the effect of that step is seen in the same round. False means that
        // the limit ran out.
        return clock.PumpUntil([&] {
            if (done()) return true;
            clock.Advance();
            return done();
        }, 30);
    }
    template <class T>
    T Wait(Engine::Task<T> task) {
        // A timeout is recorded but does not stop the test: the result is left unread and the
        // caller gets a default T. The task is taken by value, so a named one has to be moved in.
        EXPECT_TRUE(Settle([&] { return task.IsCompleted(); })) << "no answer in time";
        if constexpr (!std::is_void_v<T>) return task.IsCompleted() ? task.Result() : T{};
        else if (task.IsCompleted()) task.Result();
    }
    // Every call sent so far answered and handled: the core sends one call at a time, so once a
    // later call has its answer the earlier ones have theirs.
    void Drain() {
        // While a call is held, the probe waits behind it and this runs into the time limit.
        // Release the held call or have it cancelled first.
        pb::LeaveFanclubRequest probe;
        probe.set_target_mid("drain-probe");
        // The same probe is sent on each drain, hence AllowDuplicate. Its mid names nobody in the
        // seed, hence the rule that ignores errors.
        Wait(core->FanclubService().LeaveAsync(
            probe, std::make_shared<const Brivel::Net::RequestArgs>(Brivel::Net::RequestFlag::AllowDuplicate,
                                                                    Brivel::Net::ErrorNotifyRule::Ignore,
                                                                    Engine::CancellationToken{})));
        clock.AdvanceFrames(3);
    }

    // Opens the normal mode on the tab and waits for its first answer.
    UserListView* Open(TabType tab) {
        // OpenAsync completes once the screen stands, even if its first request is still
        // unanswered. Drain is what waits for the rows.
        Wait(presenter->OpenAsync(tab));
        clock.AdvanceFrames(3);
        Drain();
        return presenter->ListView();
    }
    UserListView* OpenSelect() {
        // The action notes the chosen row as a line in chosen, so a test can see both whether and
        // with which row it ran.
        Wait(presenter->OpenSelectAccountModeAsync([this](const Row& row) { chosen.push_back(Describe(row.get())); }));
        clock.AdvanceFrames(3);
        Drain();
        return presenter->ListView();
    }
    // Types into the header's search field and waits for the answer.
    void Type(const std::string& text, bool drain = true) {
        UserListView* view = presenter->ListView();
        // A failed ASSERT leaves only this helper. The failure is recorded, but the calling test
        // runs on.
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->header.Get(), nullptr);
        ASSERT_NE(view->header->input.Get(), nullptr);
        // Raises the change event with the whole new text, so each call replaces the keyword
        // before it instead of adding to it.
        view->header->input->onTextChanged().Invoke(text);
        clock.AdvanceFrames(1);
        // Pass false when a call is held, since draining would then wait in vain.
        if (drain) Drain();
    }
    static void Tap(Engine::Button* button) {
        // The flag is static and not tied to one button, so a value left by an earlier tap would
        // carry over into this one.
        Tamsine::UI::ExButton::SetAnyProcess(false);
        UiKitTest::Click(button);
    }
    void TapTab(int index, bool drain = true) {
        UserListView* view = presenter->ListView();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->tabSelector.Get(), nullptr);
        const auto& tabs = view->tabSelector->TabItems();
        ASSERT_EQ(tabs.size(), 2u);
        // Index 0 is the tag tab and 1 the account tab. The index itself is not checked, only that
        // there are two tabs.
        Tap(tabs[index]->button.Get());
        clock.AdvanceFrames(2);
        if (drain) Drain();
    }

    // Reads the presenter's rows and not the drawn cells, so it also works for the tab that is not
    // in front.
    Lines Shown(TabType tab) { return DescribeAll(presenter->DisplayModel(tab)); }
    // The first row of the tab that the line describes.
    Row RowOf(TabType tab, const std::string& line) {
        // The whole line must match: "history summer 30" would not find a row that also reads "
        // delete". The shared pointer returned keeps the row alive after the screen has closed.
        for (const auto& row : presenter->DisplayModel(tab))
            if (Describe(row.get()) == line) return row;
        // The failure is recorded and null comes back, so callers assert on the result before
        // using it.
        ADD_FAILURE() << "no row " << line;
        return nullptr;
    }
    bool NoneShown() {
        UserListView* view = presenter->ListView();
        // Also false when no screen is open, so a false result alone does not prove that rows are
        // shown.
        return view && view->IsNoneObjectShown();
    }
    std::string NoneText() {
        UserListView* view = presenter->ListView();
        // Gives the text even while the object is hidden, so check NoneShown as well.
        return view && view->noneObjectText.Get() ? view->noneObjectText->text() : "";
    }
    // The calls of the method whose request reads as `request` (its short debug string).
    std::size_t CallsOf(const std::string& method, const std::string& request) {
        std::size_t count = 0;
        // The text must equal the whole request: tag: "sun" counts a request with just that field
        // set, and one with a further field set would not match. Each match adds one.
        for (const auto& call : server->rpcScript().CallsOf(method))
            count += call.request && call.request->ShortDebugString() == request;
        return count;
    }
    std::size_t CallsOf(const std::string& method) { return server->rpcScript().CallsOf(method).size(); }
    void Hold(const std::string& method) {
        // Queues a single held outcome for the method, so it has to be called before the request
        // goes out.
        LocalServer::RpcOutcome held;
        held.hold = true;
        server->rpcScript().Enqueue(method, held);
    }
    bool WaitHeld(const std::string& method) {
        // Confirms that the call has really reached the server. Without this a test could close
        // the screen before the request was even sent.
        return Settle([&] { return server->rpcScript().HeldCount(method) > 0; });
    }
    std::size_t UserListViews() {
        std::size_t open = 0;
        // Looks at the layer and not at a presenter, because ListView is null as soon as the
        // presenter lets go, while the screen itself may still be closing.
        for (auto* view : layers->GetAll<UserListView>(Tamsine::LayerType::Middle, Tamsine::SubLayerType::UserListView))
            open += !view->Closed();
        return open;
    }

    // Declared ahead of the database and the objects over it, so it is destroyed after them.
    Engine::ScopedPaths paths;
    CampaignsOfSearch campaigns;
    std::unique_ptr<Tamsine::SaveData::LocalDbAccessor> db;
    std::unique_ptr<HashTagService> hashTags;
    std::unique_ptr<Tamsine::UserSearch::Model> model;
    std::unique_ptr<Presenter> presenter;
    bool withClient = true;
    std::vector<Engine::Disposable> subscriptions;
    Lines selectedTags;
    // The action is empty for an account tapped in the normal mode. In the select mode, calling it
    // hands the row to the select action.
    std::vector<std::pair<std::string, Presenter::SelectAction>> profiles;
    Lines news;
    Lines chosen;
};

}  // namespace UserSearchTesting
