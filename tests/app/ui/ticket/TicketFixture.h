/*
 * Builds a real ticket model and presenter on top of the UI kit, and reads the opened screen back
 * as plain values. A test hands tickets to Give, which sends them through the model, then calls
 * Open, which waits for the view and its rows. Rows, Ids, Counts, Badge and NoItemShown then look
 * at the live widgets, so they report what the screen holds and not what the model holds. Time
 * moves only when a test asks for it, through Pass or the frame clock. The server clock, version,
 * palette and push messaging are reached through static calls, so the constructor sets them and
 * the destructor resets most of them.
 */
#pragma once

// The owned tickets screen opened through its presenter over a real ticket model, with the server
// clock at a fixed time in a chosen local zone.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/notification/push/LocalPushService.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/ticket/Presenter.h"
#include "app/ui/parts/Item.h"
#include "app/ui/parts/TabBadge.h"
#include "app/ui/ticket/TicketOwnedCountItem.h"
#include "app/ui/ticket/TicketOwnedListItem.h"
#include "app/ui/ticket/TicketOwnedListView.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/user/UserTicketModel.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/Paths.h"
#include "engine/core/SystemInfo.h"
#include "engine/platform/PushMessaging.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/ColorPaletteStore.h"
#include "framework/ui/LayoutGroup.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/support/LocalZone.h"
#include "tests/support/RowItemMaster.h"

namespace TicketTesting {

using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::UI::TicketOwnedListItem;
using Tamsine::UI::TicketOwnedListView;
using TabType = Tamsine::Ticket::Define::TabType;

// One hour in milliseconds, the unit of the ticket expiry times and of the server clock.
constexpr std::int64_t Hour = 3600000;
// 2026-01-01T01:00:00Z, 10:00 in Tokyo.
constexpr std::int64_t Now = 1767225600000 + Hour;

// Without an item id the ticket gets "T-" plus its own id, so ticket "n" points at item "T-n".
// PutItem must be called with that same id for the ticket to find a master row.
inline pb::ShopTicket MakeTicket(const std::string& id, pb::ShopTicketType::Enum type, std::int64_t expiry,
                                 const std::string& name, const std::string& itemId = "") {
    pb::ShopTicket ticket;
    ticket.set_ticket_id(id);
    ticket.set_ticket_type(type);
    ticket.set_expiry_time(expiry);
    ticket.set_ticket_name(name);
    ticket.set_item_id(itemId.empty() ? "T-" + id : itemId);
    return ticket;
}

// One shown row, as a reader sees it.
struct ShownRow {
    std::string id;
    std::string name;
    std::string expire;
    bool soon = false;
    friend bool operator==(const ShownRow&, const ShownRow&) = default;
    // GoogleTest prints a failed comparison through this operator, so a mismatch reads as text and
    // not as raw bytes.
    friend std::ostream& operator<<(std::ostream& out, const ShownRow& row) {
        return out << row.id << " " << row.name << " " << row.expire << (row.soon ? " soon" : " normal");
    }
};

class TicketFixture : public UiKitTest::UiKitFixture {
protected:
    // The zone is a POSIX TZ string, where the sign is reversed: "JST-9" means nine hours ahead of
    // UTC. It is applied in the initializer list, before the body sets the clock and builds the
    // model.
    explicit TicketFixture(const char* zone = "JST-9") : zoneScope(zone) {
        Engine::SystemInfo::SetAppVersion("1.0.0");
        Engine::Platform::PushMessaging::Instance().Reset();
        // Time left over from an earlier test is dropped first, and the clock stands at Now before
        // the model and presenter are built.
        Tamsine::TimeUtility::ResetAllForTesting();
        Tamsine::TimeUtility::UpdateServerTime(Now);
        Tamsine::TimeUtility::Update();
        // ADD_FAILURE is used because the fatal ASSERT macros cannot be used in a constructor. The
        // test is marked as failed but still runs.
        if (!Engine::ColorPaletteStore::SetActivePalette("Default")) ADD_FAILURE() << "no Default palette";
        // The order matters: the push service takes an accessor from the database, the model takes
        // the push service and another accessor, and the presenter takes the model.
        db = std::make_unique<Tamsine::SaveData::LocalDbAccessor>("ticket-screen-user");
        push = std::make_unique<Tamsine::LocalPushService>(db->LocalPushCacheAccessor());
        tickets = std::make_unique<Tamsine::User::UserTicketModel>(*push, db->NotificationDataAccessor());
        presenter = std::make_unique<Tamsine::Ticket::Presenter>(Engine::Guid::NewGuid(), layers.get(), tickets.get(),
                                                                 &master);
    }
    ~TicketFixture() override {
        // The presenter goes before the model because it was given a raw pointer to it; the model
        // in turn goes before the database whose accessor it was given.
        presenter.reset();
        tickets.reset();
        db.reset();
        Engine::Platform::PushMessaging::Instance().Reset();
        Tamsine::TimeUtility::ResetAllForTesting();
        Engine::SystemInfo::Reset();
    }

    void PutItem(const std::string& id, pb::ItemRarity::Enum rarity) {
        pb::ItemMaster::Data data;
        data.set_item_id(id);
        data.set_category(pb::TICKET);
        data.set_rarity(rarity);
        master.Put(std::move(data));
    }
    // Hands the model a complete book, not an addition: a ticket missing from the list is no
    // longer owned. The list is taken by value so that its tickets can be moved into the message.
    void Give(std::vector<pb::ShopTicket> list) {
        pb::ShopTicketBook book;
        for (auto& ticket : list) *book.add_ticket_list() = std::move(ticket);
        tickets->UpdateTickets(&book);
    }
    // The view arrives some frames after the request, so up to ten frames are stepped until the
    // presenter has one. If it never comes the result is null, which is why callers assert on it
    // before reading rows.
    TicketOwnedListView* Open() {
        presenter->OpenTicketOwnedListView();
        for (int i = 0; i < 10 && !presenter->View(); ++i) clock.Advance();
        // The lists make their rows in the frames after they were laid out.
        clock.AdvanceFrames(6);
        return presenter->View();
    }
    // Moves the server clock on by `millis` and lets the frame's clock streams run.
    void Pass(std::int64_t millis) {
        // The clock takes seconds, so 40 * 60000 ms becomes 2400.0. The time utility is then
        // updated by hand before the frames run, so that they see the new time.
        clock.AdvanceRealTime(static_cast<double>(millis) / 1000.0);
        Tamsine::TimeUtility::Update();
        clock.AdvanceFrames(3);
    }

    // The bound rows of a tab, top down.
    std::vector<TicketOwnedListItem*> Rows(TabType tab) {
        std::vector<TicketOwnedListItem*> rows;
        TicketOwnedListView* view = presenter->View();
        Brivel::UI::LayoutGroup* list = view ? view->GetLayoutGroup(tab) : nullptr;
        if (!list) return rows;
        // The active items are pairs of index and item, sorted here by index so that the result
        // follows the list from the top.
        auto active = list->activeItems();
        std::sort(active.begin(), active.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [index, item] : active) {
            auto* row = dynamic_cast<TicketOwnedListItem*>(item);
            // Items of another type, inactive rows and rows without a ticket id are left out, so a
            // pooled row that is not bound does not count as shown.
            if (row && row->gameObject()->activeSelf() && !row->CurrentId().empty()) rows.push_back(row);
        }
        return rows;
    }
    std::vector<ShownRow> Shown(TabType tab) {
        std::vector<ShownRow> shown;
        for (TicketOwnedListItem* row : Rows(tab))
            shown.push_back({row->CurrentId(), row->nameText->text(), row->expireText->text(), row->ExpireSoon()});
        return shown;
    }
    std::vector<std::string> Ids(TabType tab) {
        std::vector<std::string> ids;
        for (TicketOwnedListItem* row : Rows(tab)) ids.push_back(row->CurrentId());
        return ids;
    }
    // The header's counts as "TYPE ×N", in the header's order.
    std::vector<std::string> Counts() {
        std::vector<std::string> counts;
        TicketOwnedListView* view = presenter->View();
        if (!view) return counts;
        for (const auto& item : view->countItems)
            counts.push_back(pb::ShopTicketType::Enum_Name(item->TicketType()) + " " + item->countText->text());
        return counts;
    }
    // The tab's badge number, or none while it is hidden.
    std::optional<std::string> Badge(TabType tab) {
        TicketOwnedListView* view = presenter->View();
        Tamsine::UI::TabBadge* badge = view ? view->GetTabBadge(tab) : nullptr;
        // A badge under an inactive parent also counts as hidden, since the whole hierarchy is
        // asked and not just the badge itself.
        if (!badge || !badge->badge->activeInHierarchy()) return std::nullopt;
        return badge->text->text();
    }
    // Asks for the mark's own active flag, so the answer holds for the tab that is not on screen
    // too. It is also false when there is no view or no entry for the tab, so a false result means
    // something only once the screen is known to be open.
    bool NoItemShown(TabType tab) {
        TicketOwnedListView* view = presenter->View();
        if (!view) return false;
        for (const auto& data : view->scrollLayoutDatas)
            if (data.tabType == tab) return data.noItem->activeSelf();
        return false;
    }

    // Declared first among these members, so the zone is in force before the others are made and
    // is released after them.
    LocalZone zoneScope;
    Engine::ScopedPaths paths;
    std::unique_ptr<Tamsine::SaveData::LocalDbAccessor> db;
    std::unique_ptr<Tamsine::LocalPushService> push;
    std::unique_ptr<Tamsine::User::UserTicketModel> tickets;
    // The presenter holds the address of this master; being declared earlier, the master outlives
    // it.
    TestSupport::RowItemMaster master;
    std::unique_ptr<Tamsine::Ticket::Presenter> presenter;
};

}  // namespace TicketTesting
