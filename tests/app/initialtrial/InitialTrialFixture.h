/*
 * Seeds a local server with trial shops described as JSON and puts the trial's model and presenter
 * on top of it, with recorders in the places where they reach outside. SetUp builds from the
 * bottom up: clocks and item rows, server and shops, record store and tracker, then the model and
 * last the presenter, which refers to nearly everything before it. TearDown starts with the
 * presenter and lets frames pass in between, so that running work can end. Time moves when a test
 * advances it, so answers from the server are reached through Until, Wait or Settle.
 */
#pragma once

// The initial trial's model and presenter over the layer facade and the local server under the
// test clock. Trial shops: "Spring" (t1) with three model posts, item groups that repeat an avatar
// item and hold a room item, an unknown id and a face; "Summer" (t2) without model posts; "Autumn"
// (t3) ending an hour after T0. A normal shop n1 is in no trial list. The user owns A. Tracked
// events, thumbnails asked for and scene loads are recorded.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/avatar/ThumbTextureFactory.h"
#include "app/avatar/ThumbnailCreator.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/define/UserEvent.h"
#include "app/initialtrial/Model.h"
#include "app/initialtrial/Presenter.h"
#include "app/initialtrial/ShopDetailDisplayModel.h"
#include "app/itemdetail/ItemDetailService.h"
#include "app/master/IBannedGiphyMaster.h"
#include "app/master/IThemeMaster.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/scenes/ISceneHandler.h"
#include "app/system/PushAnalyticsCore.h"
#include "app/tracking/UserEventTracker.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/user/UserInventoryModel.h"
#include "app/user/UserWishModel.h"
#include "app/utility/time/TimeUtility.h"
#include "framework/ui/NativeText.h"
#include "localserver/RpcScript.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "localserver/ServerClock.h"
#include "proto/shop.pb.h"
#include "tests/app/SocialServerFixture.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/support/RowItemMaster.h"

namespace InitialTrialTesting {

using Json = nlohmann::json;
using Tamsine::UserEvent;
using TrialModel = Tamsine::InitialTrial::Model;
using TrialPresenter = Tamsine::InitialTrial::Presenter;
using Record = Tamsine::InitialTrial::ShopDetailDisplayModel;

constexpr const char* ListMethod = "/pb.ShopService/GetShopList";
constexpr const char* DetailMethod = "/pb.ShopService/GetShopDetail";
constexpr const char* TokenOfTrial = "initial-trial-token";
constexpr const char* Self = "test-user";
// 2026-01-01 00:00 UTC, the server's and the client's clock.
constexpr std::int64_t T0 = 1767225600000;
// In milliseconds, the unit of T0, so the two can be added directly.
constexpr std::int64_t Hour = 3600000;

// A model post whose picture shows one avatar wearing the items.
inline Json ModelPost(const std::string& postId, const std::vector<std::string>& items) {
    // Made an array explicitly: a default Json is null and would stay null for a post without
    // items.
    Json fashion = Json::array();
    for (const std::string& item : items) fashion.push_back({{"id", item}});
    // The doubled outer braces matter. The library reads a list of key and value pairs as an
    // object, and one more pair of braces around it makes an array, so imageList and avatarList
    // are arrays with one object each.
    return {{"postId", postId}, {"imageList", {{{"shopSoloV2", {{"avatarList", {{{"fashionList", fashion}}}}}}}}}};
}

// The ids stay a vector on purpose. A vector of "A" and "A" becomes a plain array, while the same
// two strings in nested braces could be read as a key and its value.
inline Json Group(const std::vector<std::string>& ids) { return {{"itemList", ids}}; }

// Avatar groups [A, A], [S, X], [F], [B]; room group [S]; posts wearing A, then B, then A and F.
inline Json TrialDetail(const std::string& shopId, const std::string& name, std::int64_t end, bool withPosts) {
    // Stays an empty array when no posts are wanted, so the modelPostList field is present in
    // either case.
    Json posts = Json::array();
    if (withPosts)
        posts = {ModelPost("post-" + shopId + "-0", {"A"}), ModelPost("post-" + shopId + "-1", {"B"}),
                 ModelPost("post-" + shopId + "-2", {"A", "F"})};
    // The times are written as strings because the JSON form of protobuf does so for 64-bit
    // integers. The start lies an hour before T0, at 1767222000000, so each shop has already begun
    // when a test starts.
    return {{"shopId", shopId},
            {"shopType", "GACHA"},
            {"shopName", name},
            {"startTime", std::to_string(T0 - Hour)},
            {"endTime", std::to_string(end)},
            {"avatarRarityList",
             {{{"rarity", "SSR"}, {"shopItemList", {Group({"A", "A"}), Group({"S", "X"})}}},
              {{"rarity", "N"}, {"shopItemList", {Group({"F"}), Group({"B"})}}}}},
            {"roomRarityList", {{{"rarity", "N"}, {"shopItemList", {Group({"S"})}}}}},
            {"modelPostList", posts}};
}

// Bans nothing, so no GIF is held back by this list in the trial's tests.
class NoBannedGifsOfTrial final : public Tamsine::Master::IBannedGiphyMaster {
public:
    bool Contains(std::string_view) const override { return false; }
};

class NoThemesOfTrial final : public Tamsine::Master::IThemeMaster {
public:
    std::vector<std::shared_ptr<const Tamsine::Proto::ThemeMasterRow>> All() const override { return {}; }
};

// Notes requested scene loads and changes no scene: CurrentType stays Home even after a load. Both
// LoadScene forms end in the same list, and the load parameter of the second is dropped. Additive
// loads and unloads finish at once and leave no trace.
class RecordingScenesOfTrial final : public Tamsine::ISceneHandler {
public:
    struct Load {
        Tamsine::SceneType type;
        Tamsine::SceneArgs args;
    };
    Tamsine::SceneType CurrentType() const override { return Tamsine::SceneType::Home; }
    Tamsine::SceneType BeforeType() const override { return Tamsine::SceneType::Unknown; }
    void LoadScene(Tamsine::SceneType type, Tamsine::SceneArgs args) override { loads.push_back({type, std::move(args)}); }
    void LoadScene(Tamsine::SceneType type, Tamsine::SceneLoadParam, Tamsine::SceneArgs args) override {
        loads.push_back({type, std::move(args)});
    }
    Engine::Task<void> AddSceneAsync(Tamsine::SceneType, Tamsine::SceneArgs) override { co_return; }
    Engine::Task<void> AddSceneAsync(std::string, Tamsine::SceneArgs) override { co_return; }
    Engine::Task<void> UnloadSceneAsync(Tamsine::SceneType) override { co_return; }
    Engine::Task<void> UnloadSceneAsync(std::string) override { co_return; }
    bool ExistAdditiveScene(Tamsine::SceneType) const override { return false; }
    void SchemeAction(const std::string&) override {}

    std::vector<Load> loads;
};

class InitialTrialFixture : public SocialTesting::SocialServerFixture {
protected:
    void SetUp() override {
        // Client and server get the same T0. If they differed, the two sides could disagree on
        // whether a shop has ended, above all for "Autumn", which ends at 1767229200000.
        Tamsine::TimeUtility::UpdateServerTime(T0);
        // The item rows come before the inventory entry below, because the inventory looks items
        // up in this master. "X" from the shop groups gets no row, which makes it the unknown id.
        for (const char* id : {"A", "B"}) Put(id, pb::AVATAR);
        Put("F", pb::FACE);
        Put("S", pb::SCENE);
        serverClock = std::make_shared<LocalServer::ManualServerClock>(T0);
        StartServer(TokenOfTrial, serverClock);
        SeedShops();
        inventory.Upsert("A", 1);
        // The store is named after the running test, so two tests do not share saved data.
        db = std::make_unique<Tamsine::SaveData::LocalDbAccessor>(
            std::string("initial-trial-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The tracker is reached through static functions and outlives a single test, so it is
        // reset before it is set up again.
        Tamsine::UserEventTracker::ResetForTesting();
        Tamsine::UserEventTracker::Initialize(Tamsine::ClientBuildKey::Develop,
                                              std::make_shared<Tamsine::PushAnalyticsCore>("", false, false));
        Tamsine::UserEventTracker::SetEventObserver(
            [this](UserEvent event, std::string_view) { events.push_back(event); });
        // The model has to exist before the presenter, which is built over it at the end together
        // with the thumbnail factory, the item details and the store.
        model = MakeModel();
        // A stand-in renderer: it notes each picture asked for and makes none.
        thumbs = std::make_unique<Tamsine::ThumbTextureFactory>(
            "trial", false, 1,
            [this](Tamsine::ThumbnailCreator&, const Tamsine::ThumbTextureFactory::QueueData& entry)
                -> Engine::Task<Tamsine::ThumbnailCreator::TexturePtr> {
                rendered.push_back(entry.id);
                co_return nullptr;
            });
        itemDetails = std::make_unique<Tamsine::ItemDetail::ItemDetailService>(
            [this] { return core; }, *layers, master, themes, wishes, inventory, db->TutorialDataAccessor());
        presenter = MakePresenter(*model);
    }
    // GoogleTest runs this even after a fatal failure in SetUp, so members that may not have been
    // built are checked before they are used. The presenter goes first because it holds on to the
    // others, and the server stops only after the model is gone.
    void TearDown() override {
        presenter.reset();
        clock.AdvanceFrames(3);
        if (thumbs) thumbs->Dispose();
        thumbs.reset();
        if (itemDetails) itemDetails->Dispose();
        clock.AdvanceFrames(3);
        itemDetails.reset();
        model.reset();
        StopServer();
        // The observer captures this fixture, so it is removed while the fixture still exists.
        Tamsine::UserEventTracker::SetEventObserver({});
        Tamsine::UserEventTracker::ResetForTesting();
        db.reset();
        Tamsine::TimeUtility::ResetAllForTesting();
    }

    std::unique_ptr<TrialModel> MakeModel() {
        // The core is handed over as a function that reads the member at each call, so the model
        // uses whichever core is current at that moment.
        return std::make_unique<TrialModel>([this] { return core; }, inventory, master, bannedGifs);
    }
    std::unique_ptr<TrialPresenter> MakePresenter(TrialModel& over) {
        return std::make_unique<TrialPresenter>(scenes, *layers, over, *thumbs, *itemDetails, db->TrackEventCountAccessor());
    }

    void Put(const std::string& id, pb::ItemType type) {
        pb::ItemMaster::Data row;
        row.set_item_id(id);
        row.set_type(type);
        row.set_rarity(pb::ItemRarity::SR);
        master.Put(row);
    }
    void SeedShops() {
        Json shops = Json::array();
        // The contents are built like those of "Spring", posts included, but without the trial
        // mark. If it turns up in the trial list, the mark was ignored.
        shops.push_back({{"detail", TrialDetail("n1", "Normal", 0, true)}});
        shops.push_back({{"detail", TrialDetail("t1", "Spring", 0, true)}, {"trial", true}});
        shops.push_back({{"detail", TrialDetail("t2", "Summer", 0, false)}, {"trial", true}});
        shops.push_back({{"detail", TrialDetail("t3", "Autumn", T0 + Hour, true)}, {"trial", true}});
        const Json account = {{"uid", Self},
                              {"signin", {{"profile", {{"mid", Self}, {"name", "Self"}, {"playerCode", "self01"}}}}}};
        // A seed that cannot be parsed or applied is reported as a failed assertion and does not
        // escape as an exception.
        ASSERT_NO_THROW(LocalServer::ApplySeedText(*server, Json{{"accounts", {account}}, {"shops", shops}}.dump()));
    }

    // Tests the condition before each frame, so nothing advances if it already holds, and once
    // more after the last frame. The inner pump has a condition that is never true and therefore
    // runs up to its limit, which leaves answers from the server time to arrive.
    template <class Pred>
    bool Until(Pred done, int frames = 600) {
        for (int i = 0; i < frames && !done(); ++i) {
            clock.Advance();
            clock.PumpUntil([] { return false; }, 0.005);
        }
        return done();
    }
    void Settle(int frames = 10) {
        // With a condition that never holds, Until runs the full number of frames.
        Until([] { return false; }, frames);
    }
    template <class T>
    T Wait(Engine::Task<T> task) {
        EXPECT_TRUE(Until([&] { return task.IsCompleted(); })) << "no answer in time";
        // After a timeout the result is not read and a default value is returned, so T must be
        // default-constructible unless it is void. The failure is already recorded by then, and
        // the test goes on.
        if constexpr (!std::is_void_v<T>) return task.IsCompleted() ? task.Result() : T{};
    }

    std::vector<std::string> ListedIds() const {
        std::vector<std::string> ids;
        for (const auto& shop : model->ShopList().Value()) ids.push_back(shop->shopId);
        return ids;
    }
    std::size_t Calls(const char* method) { return server->rpcScript().CallsOf(method).size(); }
    std::vector<Tamsine::UI::DialogLayer*> Dialogs() {
        std::vector<Tamsine::UI::DialogLayer*> open;
        for (auto* dialog : layers->GetAll<Tamsine::UI::DialogLayer>(Tamsine::LayerType::Front, Tamsine::SubLayerType::Dialog))
            if (!dialog->Closed()) open.push_back(dialog);
        return open;
    }
    std::vector<std::string> DialogTexts() {
        std::vector<std::string> texts;
        // A dialog without a message is listed as "?", so the number of texts still equals the
        // number of open dialogs.
        for (auto* dialog : Dialogs()) texts.push_back(dialog->message ? dialog->message->text() : "?");
        return texts;
    }
    static std::vector<std::string> IdsOf(const Record::ItemRows& rows) {
        std::vector<std::string> ids;
        // A null row keeps its place in the list under a visible name, so a comparison fails with
        // a readable text and not with a crash.
        for (const auto& row : rows) ids.push_back(row ? row->ItemId() : "(null)");
        return ids;
    }
    int CountOf(UserEvent event) const { return static_cast<int>(std::count(events.begin(), events.end(), event)); }

    TestSupport::RowItemMaster master;
    NoBannedGifsOfTrial bannedGifs;
    NoThemesOfTrial themes;
    // Declared after the master that its lookup uses. Members are destroyed in reverse order, so
    // the inventory goes first.
    Tamsine::UserInventoryModel inventory{{}, [this](const std::string& id) { return master.GetOrDefault(id); }};
    // The fixture's members are built before SetUp starts the server, so the core is fetched when
    // it is needed and not at construction.
    Tamsine::UserWishModel wishes{[this] { return core; }};
    std::shared_ptr<LocalServer::ManualServerClock> serverClock;
    std::unique_ptr<Tamsine::SaveData::LocalDbAccessor> db;
    std::vector<UserEvent> events;
    RecordingScenesOfTrial scenes;
    std::unique_ptr<TrialModel> model;
    std::vector<std::string> rendered;
    std::unique_ptr<Tamsine::ThumbTextureFactory> thumbs;
    std::unique_ptr<Tamsine::ItemDetail::ItemDetailService> itemDetails;
    // Stands last so that it is destroyed before the objects it refers to, even if TearDown did
    // not release it.
    std::unique_ptr<TrialPresenter> presenter;
};

}  // namespace InitialTrialTesting
