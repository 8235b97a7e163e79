/*
 * Builds a screen test bed in which a real inventory presenter and model run against a local
 * server, with frames stepped by a test clock. SetUp fills the item master first, then starts and
 * seeds the server, then creates the model and the presenter that share these objects by pointer
 * or reference. The Open helpers start a screen and pump frames and network until it appears,
 * while its callbacks append to `selected` and `closes` for the test to compare. FailNextLoad and
 * HoldNextLoad script the server's next wish list answer, so they belong before the open call they
 * should affect. TearDown releases the objects in an order that keeps each one alive for its
 * users.
 */
#pragma once

// The inventory presenter over the inventory model, the layer facade and the local server under
// the test clock. The master knows the dresses D1..D8, the tops T1..T3, the initial top "tee" and
// the space S1; the user owns D1 (twice), D2, T1, "tee" and S1. The other user "mid-owner" wishes
// D1..D7 in that order and owns D3; the wish cap is 100. "mid-empty" wishes nothing.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/asset/IconSize.h"
#include "app/asset/IconType.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/coord/model/CoordListItemData.h"
#include "app/inventory/Model.h"
#include "app/inventory/Presenter.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/tutorial/InventoryTutorialModel.h"
#include "app/ui/inventory/InventoryList.h"
#include "app/ui/inventory/InventoryListLayout.h"
#include "app/ui/tutorial/TutorialOverlayPopup.h"
#include "app/ui/tutorial/TutorialPopObject.h"
#include "app/ui/widget/ExImage.h"
#include "app/user/AvatarData.h"
#include "app/user/UserInventoryModel.h"
#include "app/user/UserWishModel.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Factories.h"
#include "engine/ui/ColorPalette.h"
#include "engine/ui/ColorPaletteStore.h"
#include "localserver/RpcScript.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "localserver/ServerClock.h"
#include "proto/useritem.pb.h"
#include "tests/app/SocialServerFixture.h"
#include "tests/support/RowItemMaster.h"

namespace InventoryScreenTesting {

using Json = nlohmann::json;
using Tamsine::Inventory::Presenter;
using Tamsine::UI::InventoryList;
using Strings = std::vector<std::string>;

// The full gRPC path, package and service before the method, is the key under which scripted
// outcomes are queued.
constexpr const char* WishListMethod = "/pb.UserItemService/GetWishList";
constexpr const char* TokenOfInventory = "inventory-screen-token";
// This value serves as both uid and mid in the seed. The other user's uid is "owner", and Owner
// holds that user's mid, which is what OpenWishList takes.
constexpr const char* Self = "inventory-self";
constexpr const char* Owner = "mid-owner";

class InventoryScreenFixture : public SocialTesting::SocialServerFixture {
protected:
    // The order matters: `inventory` resolves ids through `master`, so the rows exist before the
    // owned items are applied, and the server runs before it is seeded. The presenter comes last
    // because it needs the model and the tutorial.
    void SetUp() override {
        for (int i = 1; i <= 8; ++i) Put("D" + std::to_string(i), pb::DRESS, pb::ItemRarity::SR);
        for (int i = 1; i <= 3; ++i) Put("T" + std::to_string(i), pb::TOP, pb::ItemRarity::N);
        Put("tee", pb::TOP, pb::ItemRarity::N, true);
        Put("S1", pb::SPACE, pb::ItemRarity::R);
        StartServer(TokenOfInventory);
        Seed();
        pb::OwnedItemResponse owned;
        // The two copies of D1 are one entry with count 2, not two entries with the same id.
        for (const auto& [id, count] : std::vector<std::pair<std::string, int>>{
                 {"D1", 2}, {"D2", 1}, {"T1", 1}, {"tee", 1}, {"S1", 1}}) {
            auto* item = owned.add_items();
            item->set_id(id);
            item->set_count(count);
        }
        inventory.UpdateOwnItems(owned);
        // The app's palette entries the screen names: dark and grey letters, white and grey plates.
        auto palette = std::make_shared<Engine::ColorPalette>("Inventory");
        palette->SetColor("Text/Primary", {0.1f, 0.1f, 0.12f, 1});
        palette->SetColor("Text/Secondary", {0.5f, 0.5f, 0.55f, 1});
        palette->SetColor("Background/Base", {1, 1, 1, 1});
        palette->SetColor("Background/Sub", {0.82f, 0.82f, 0.85f, 1});
        Engine::ColorPaletteStore::SetActivePalette(palette);
        // Tiles as flat swatches, so the pictures show where they sit.
        auto texture = Engine::Texture2D::Create(8, 8);
        // An 8 by 8 texture takes 64 pixels, here all of one colour.
        texture->SetPixels(std::vector<Engine::Color>(64, Engine::Color(0.55f, 0.7f, 0.95f, 1)));
        texture->Apply();
        icon = Engine::Sprite::Create(texture, Engine::Rect(0, 0, 8, 8), {0.5f, 0.5f});
        // The load method is set on the class, not on one image, so it serves the images of the
        // whole process. It answers at once with the shared icon, and no test waits for an asset.
        // The lambda captures this fixture, which is why TearDown has to replace it.
        Tamsine::UI::ExImage::SetLoadMethod(nullptr, icon,
                                            [this](Tamsine::IconType, Tamsine::IconSize, const std::string&,
                                                   const std::string&) { return Engine::Rx::Return(icon); });
        // The running test's name goes into the database name, so tests with different names do
        // not read each other's tutorial progress.
        db = std::make_unique<Tamsine::SaveData::LocalDbAccessor>(
            std::string("inventory-screen-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        tutorial = std::make_unique<Tamsine::Tutorial::InventoryTutorialModel>(db->TutorialDataAccessor());
        // The model gets `core` through a lambda that reads the member at call time, and the other
        // collaborators as plain pointers. Those members have to outlive the model.
        model = std::make_unique<Tamsine::Inventory::Model>([this] { return core; }, &master, &inventory, &wishes,
                                                            &avatars);
        presenter = Make();
    }
    void TearDown() override {
        // The presenter was given the model by reference and the tutorial as a raw pointer, so it
        // goes before both. The three frames give work it left behind a chance to run while the
        // model and the server still exist.
        presenter.reset();
        clock.AdvanceFrames(3);
        model.reset();
        StopServer();
        // The tutorial model was built on an accessor from `db`, so it is released before the
        // database.
        tutorial.reset();
        db.reset();
        // Without this the static callback would keep a pointer to a destroyed fixture, and an
        // image loaded in a later test would call through it.
        Tamsine::UI::ExImage::SetLoadMethod(nullptr, nullptr, Tamsine::UI::ExImage::LoadDelegate());
    }

    // Each call uses a fresh Guid over the same layers, model and tutorial, so a test can replace
    // the presenter and see what state survives in the model.
    std::unique_ptr<Presenter> Make() {
        return std::make_unique<Presenter>(Engine::Guid::NewGuid(), layers.get(), *model, tutorial.get(), &master);
    }
    void Put(const std::string& id, pb::ItemCategory category, pb::ItemRarity::Enum rarity, bool init = false) {
        pb::ItemMaster::Data row;
        row.set_item_id(id);
        row.set_category(category);
        row.set_rarity(rarity);
        row.set_is_init_item(init);
        master.Put(row);
    }
    void Seed() {
        // Two-element lists that start with a string become object members in this JSON library,
        // while other lists become arrays. The extra braces around the D3 entry below therefore
        // make an array holding one object.
        const Json self = {{"uid", Self}, {"signin", {{"profile", {{"mid", Self}, {"name", "Self"}}}}}};
        const Json owner = {{"uid", "owner"},
                            {"signin",
                             {{"profile", {{"mid", Owner}, {"name", "Owner"}}},
                              {"wishList", {"D1", "D2", "D3", "D4", "D5", "D6", "D7"}}}},
                            {"items", {{{"id", "D3"}, {"count", 1}}}}};
        const Json empty = {{"uid", "empty"}, {"signin", {{"profile", {{"mid", "mid-empty"}, {"name", "Empty"}}}}}};
        ASSERT_NO_THROW(LocalServer::ApplySeedText(
            *server, Json{{"accounts", {self, owner, empty}}, {"limits", {{"wish", 100}}}}.dump()));
    }
    // One outcome is queued per call, so a single load fails with INTERNAL and a retry after it is
    // not scripted to fail.
    void FailNextLoad() {
        LocalServer::RpcOutcome failure;
        failure.code = grpc::StatusCode::INTERNAL;
        server->rpcScript().Enqueue(WishListMethod, failure);
    }
    // The outcome carries no error code, just the hold flag, for tests that look at the screen
    // while its list is still on the way.
    void HoldNextLoad() {
        LocalServer::RpcOutcome held;
        held.hold = true;
        server->rpcScript().Enqueue(WishListMethod, held);
    }

    // Frames with the network's answers taken in between.
    void Settle(int frames = 20) {
        for (int i = 0; i < frames; ++i) {
            clock.Advance();
            // The predicate stays false on purpose: the pump then uses its whole time slice taking
            // in network answers instead of returning early.
            clock.PumpUntil([] { return false; }, 0.003);
        }
    }
    template <class Pred>
    bool Until(Pred done, int frames = 600) {
        // The condition is tested before each frame, so one that already holds costs no frame. It
        // is evaluated once more for the return value, so it should have no side effects.
        for (int i = 0; i < frames && !done(); ++i) {
            clock.Advance();
            clock.PumpUntil([] { return false; }, 0.005);
        }
        return done();
    }
    InventoryList* OpenInventory(bool canPresentFilter = false, bool useTempFilter = false, bool inUse = false,
                                 std::string title = "") {
        presenter->OpenInventory([this](const std::string& id) { selected.push_back(id); }, canPresentFilter,
                                 useTempFilter, std::move(title), "", [this] { closes.push_back("inventory"); },
                                 inUse);
        // The result of the wait is ignored. If no view appears within 60 frames, the method
        // returns null and the caller has to check for it.
        Until([this] { return presenter->InventoryListView() != nullptr; }, 60);
        Settle(3);
        return presenter->InventoryListView();
    }
    InventoryList* OpenWishList(const std::string& mid, bool excludeAcquired = false, Strings excludeIds = {}) {
        auto opening = presenter->OpenWishListAsync(
            mid, [this](const std::string& id) { selected.push_back(id); }, excludeAcquired, std::move(excludeIds),
            [this] { closes.push_back("wish"); });
        // A fatal assertion cannot be used in a function that returns a value, so a timeout is
        // recorded here and null is returned below.
        EXPECT_TRUE(Until([&] { return opening.IsCompleted(); })) << "no wish list in time";
        Settle(3);
        return opening.IsCompleted() ? opening.Result() : nullptr;
    }
    std::vector<Tamsine::UI::Tutorial::TutorialOverlayPopup*> Hints() {
        std::vector<Tamsine::UI::Tutorial::TutorialOverlayPopup*> open;
        for (auto* hint : layers->GetAll<Tamsine::UI::Tutorial::TutorialOverlayPopup>(
                 Tamsine::LayerType::Middle, Tamsine::SubLayerType::TutorialOverlayPopup))
            if (!hint->Closed()) open.push_back(hint);
        return open;
    }
    // The ids of the rows the grid shows, in order.
    Strings GridIds(InventoryList& screen) {
        Strings ids;
        for (auto* cell : screen.inventoryListLayout->VisibleCells()) ids.push_back(cell->BoundItemId());
        return ids;
    }
    // These ids come from the model's list, not from cells, so they include rows that are scrolled
    // out of the grid. Comparing them with GridIds tells a model problem from a display problem.
    Strings ShownIds() {
        Strings ids;
        for (const auto& row : model->DisplayItems()) ids.push_back(row->ItemId());
        return ids;
    }

    // Members are destroyed in reverse order of declaration, so `master` outlives `inventory`,
    // whose lookup lambda reads it.
    TestSupport::RowItemMaster master;
    Tamsine::UserInventoryModel inventory{{}, [this](const std::string& id) { return master.GetOrDefault(id); }};
    Tamsine::UserWishModel wishes{[this] { return core; }};
    Tamsine::ClientUser::ClientUserAvatarModel avatars;
    std::shared_ptr<Engine::Sprite> icon;
    std::unique_ptr<Tamsine::SaveData::LocalDbAccessor> db;
    std::unique_ptr<Tamsine::Tutorial::InventoryTutorialModel> tutorial;
    std::unique_ptr<Tamsine::Inventory::Model> model;
    std::unique_ptr<Presenter> presenter;
    // Ids reported by both screens land in this one list, in the order of the taps. `closes` tells
    // the screens apart by the words "inventory" and "wish".
    Strings selected;
    Strings closes;
};

}  // namespace InventoryScreenTesting
