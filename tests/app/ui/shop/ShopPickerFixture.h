/*
 * Builds a shop detail from plain lists of rarities and item ids, opens one of the two pickers and
 * reads its tiles back as short strings. A test describes items with Put, gives the user some with
 * Own, builds a detail with Detail and opens a view with OpenBonus or OpenChoice. Detail passes
 * the fixture's own inventory, wish list and item master to the detail, so a test changes the
 * user's state through those same objects. The icon loader, palette and clock are process-wide and
 * are put back when a test ends.
 */
#pragma once

// The shop's two item pickers opened on the Middle layer over the UI kit's test screen, over a shop
// detail built from a wire detail the test writes, the user's inventory and wish list, and an item
// master of the test's rows. Every icon load is recorded and left unanswered.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/asset/IconSize.h"
#include "app/asset/IconType.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/itemshop/DetailData.h"
#include "app/master/IBannedGiphyMaster.h"
#include "app/ui/parts/Item.h"
#include "app/ui/shop/ShopBonusItemSelectView.h"
#include "app/ui/shop/ShopChoiceTicketItemSelectView.h"
#include "app/ui/shop/ShopItemSelectViewBase.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/user/UserInventoryModel.h"
#include "app/user/UserWishModel.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Subjects.h"
#include "engine/ui/ColorPalette.h"
#include "engine/ui/ColorPaletteStore.h"
#include "proto/shop.pb.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/support/RowItemMaster.h"

namespace ShopPickerTesting {

using Tamsine::ItemShop::DetailData;
using Tamsine::UI::ShopBonusItemSelectView;
using Tamsine::UI::ShopChoiceTicketItemSelectView;
using Tamsine::UI::ShopItemSelectViewBase;
using Block = ShopItemSelectViewBase::Block;

// 2026-01-01 00:00 UTC on the server clock.
constexpr std::int64_t NowOfPicker = 1767225600000;

// Reports no id as banned, so this list has no influence on the items in a detail.
class NoBannedGifsOfPicker final : public Tamsine::Master::IBannedGiphyMaster {
public:
    bool Contains(std::string_view) const override { return false; }
};

// One row of a wire detail: the rarity and its slots, each slot its item ids.
struct PickerRow {
    // A row {rarity, {{"a", "b"}, {"c"}}} becomes one summary with two slots, the first holding
    // two items.
    pb::ItemRarity::Enum rarity;
    std::vector<std::vector<std::string>> slots;
};

class ShopPickerFixture : public UiKitTest::UiKitFixture {
protected:
    struct IconLoad {
        Tamsine::IconType type;
        Tamsine::IconSize size;
        std::string id;
    };

    // The palette is remembered in the initializer list, before the body replaces it.
    ShopPickerFixture() : previousPalette(Engine::ColorPaletteStore::ActivePalette()) {
        Tamsine::TimeUtility::ResetAllForTesting();
        Tamsine::TimeUtility::UpdateServerTime(NowOfPicker);
        // A non-fatal failure is used because the fatal assertions of GoogleTest cannot be used in
        // a constructor.
        if (!Engine::ColorPaletteStore::SetActivePalette("Default")) ADD_FAILURE() << "no Default palette";
        auto icon = Engine::Sprite::Create(Engine::Texture2D::Create(4, 4), Engine::Rect(0, 0, 4, 4), {0.5f, 0.5f});
        Tamsine::UI::ExImage::SetLoadMethod(
            icon, icon,
            [this](Tamsine::IconType type, Tamsine::IconSize size, const std::string& id, const std::string&) {
                iconLoads.push_back({type, size, id});
                // Nothing keeps this subject to push a value into it, so the load stays pending
                // and no sprite arrives from it.
                return Engine::Rx::Subject<std::shared_ptr<Engine::Sprite>>().AsObservable();
            });
        ShopBonusItemSelectView::RegisterTemplate();
        ShopChoiceTicketItemSelectView::RegisterTemplate();
    }
    // The views are torn down before the details they were opened over, and the details before the
    // inventory, wish list and master that were passed to them.
    ~ShopPickerFixture() override {
        if (layers) layers->Dispose();
        layers.reset();
        clock.Advance();
        details.clear();
        // The loader is static and captures this fixture, so leaving it in place would let a later
        // icon load call into a destroyed object.
        Tamsine::UI::ExImage::SetLoadMethod(nullptr, nullptr, Tamsine::UI::ExImage::LoadDelegate());
        Engine::ColorPaletteStore::SetActivePalette(previousPalette);
        Tamsine::TimeUtility::ResetAllForTesting();
    }

    void Put(const std::string& id, pb::ItemType type, pb::ItemRarity::Enum rarity,
             pb::ItemCategory category = pb::DRESS) {
        pb::ItemMaster::Data row;
        row.set_item_id(id);
        row.set_type(type);
        row.set_rarity(rarity);
        row.set_category(category);
        master.Put(row);
    }
    // The inventory's count of the item becomes `count` (0 or more).
    void Own(const std::string& id, int count) { inventory.Upsert(id, count); }

    static void AddRows(google::protobuf::RepeatedPtrField<pb::ItemRaritySummary>* list,
                        const std::vector<PickerRow>& rows) {
        for (const PickerRow& row : rows) {
            auto* summary = list->Add();
            summary->set_rarity(row.rarity);
            // Each row carries the same rate text, so rows differ only in their rarity and slots.
            summary->set_rate("10%");
            for (const auto& ids : row.slots) {
                auto* slot = summary->add_shop_item_list();
                for (const auto& id : ids) slot->add_item_list(id);
            }
        }
    }
    // A detail of those avatar and room rows; its gauge at current / max (in the server's tenths).
    const DetailData& Detail(const std::vector<PickerRow>& avatarRows, const std::vector<PickerRow>& roomRows,
                             bool twin = false, int current = 0, int max = 0) {
        pb::ShopDetail info;
        // Numbered by the details built so far, so a test with two gets "shop-1" and "shop-2".
        info.set_shop_id("shop-" + std::to_string(details.size() + 1));
        info.set_shop_name("Picker shop");
        info.set_shop_type(pb::GACHA);
        info.set_is_gacha_w(twin);
        AddRows(info.mutable_avatar_rarity_list(), avatarRows);
        AddRows(info.mutable_room_rarity_list(), roomRows);
        // With max at 0 the gauge is left out of the message altogether, which is not the same as
        // sending an empty one.
        if (max > 0) {
            info.mutable_spin_gauge()->set_is_enable(true);
            info.mutable_spin_gauge()->set_current_count(current);
            info.mutable_spin_gauge()->set_max_count(max);
            // The reward follows from the counts: 50 of 100 has none, 100 of 100 has one.
            info.mutable_spin_gauge()->set_has_reward(current >= max);
        }
        // Each detail is held by pointer, so a reference returned earlier stays valid when the
        // vector grows. It lasts until the fixture is destroyed.
        details.push_back(std::make_unique<DetailData>("post-1", info, inventory, wishes, master, bannedGifs, nullptr, 0, 0));
        return *details.back();
    }
    static pb::ShopTicket Ticket(pb::ShopTicketType::Enum type, const std::string& name) {
        pb::ShopTicket ticket;
        ticket.set_ticket_id("ticket-1");
        ticket.set_ticket_type(type);
        ticket.set_ticket_name(name);
        ticket.set_item_id("S02002-T-001-chc_ticket_r");
        // 86400000 milliseconds is one day, so the ticket is still valid on the test's clock.
        ticket.set_expiry_time(NowOfPicker + 86400000);
        return ticket;
    }

    // No detail is passed here; the view comes back merely opened.
    ShopBonusItemSelectView* OpenBonus() {
        return Keep(Await(layers->AddFirstAsync<ShopBonusItemSelectView>(Tamsine::LayerType::Middle,
                                                                          Tamsine::SubLayerType::ShopBonusItemSelectView)));
    }
    ShopChoiceTicketItemSelectView* OpenChoice() {
        return Keep(Await(layers->AddFirstAsync<ShopChoiceTicketItemSelectView>(
            Tamsine::LayerType::Middle, Tamsine::SubLayerType::ShopChoiceTicketItemSelectView)));
    }

    // A part's tiles as "ID:COUNT" (the count as the tile shows it, "x" taken off); none while the
    // part or its block is hidden.
    static std::vector<std::string> Shown(const ShopItemSelectViewBase& view, Block block, bool owned) {
        const bool avatar = block == Block::Avatar;
        const auto& root = avatar ? view.avatarRoot : view.sceneRoot;
        const auto& part = avatar ? (owned ? view.ownedAvatarItemRoot : view.unownedAvatarItemRoot)
                                  : (owned ? view.ownedSceneItemRoot : view.unownedSceneItemRoot);
        std::vector<std::string> shown;
        // Hidden and empty both give an empty list, so a test that must tell them apart has to
        // look at the roots.
        if (!root->activeSelf() || !part->activeSelf()) return shown;
        for (const auto& tile : view.Tiles(block, owned)) {
            const Tamsine::Item* item = tile.item.Get();
            // A tile without an item is skipped, so the result can be shorter than the view's tile
            // list.
            if (!item) continue;
            std::string count = item->count ? item->count->text() : std::string();
            // A count shown as "x3" gives "ID:3". A tile without a count text gives "ID:" with
            // nothing after the colon.
            if (!count.empty() && count.front() == 'x') count.erase(0, 1);
            shown.push_back(item->ItemId() + ":" + count);
        }
        return shown;
    }
    // Kept in the order of the requests, with repeats, so a test can also see an icon asked for
    // twice.
    std::vector<std::string> TicketIconLoads() const {
        std::vector<std::string> ids;
        for (const IconLoad& load : iconLoads)
            if (load.type == Tamsine::IconType::Ticket) ids.push_back(load.id);
        return ids;
    }

    std::shared_ptr<Engine::ColorPalette> previousPalette;
    TestSupport::RowItemMaster master;
    // The lookup reads `master` when it is called, so rows put in later are found as well.
    // `master` is declared first and therefore outlives the inventory that refers to it.
    Tamsine::UserInventoryModel inventory{{}, [this](const std::string& id) { return master.GetOrDefault(id); }};
    Tamsine::UserWishModel wishes;
    NoBannedGifsOfPicker bannedGifs;
    std::vector<std::unique_ptr<DetailData>> details;
    std::vector<IconLoad> iconLoads;
};

}  // namespace ShopPickerTesting
