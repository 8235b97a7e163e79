// The owned tickets area of the shop scene: the screen opened through its presenter over a ticket
// model holding the fixture's "tickets", and the server clock moved to a ticket's expiry or to the
// next hour.
//
//   tickets          opens the screen when it is not open, then prints
//                    count TYPE ×N                  (each header count item, in the header's order)
//                    tab Gacha|Choice N badge=N|hidden noitem=B
//                    row TAB INDEX TICKET_ID name=TEXT expire=TEXT soon|normal
//   expire ID        the server clock moves to the ticket's expiry (never back)
//   hour             the server clock moves to its next hour and a frame runs

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/notification/push/LocalPushService.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/ticket/Define.h"
#include "app/ticket/Presenter.h"
#include "app/ui/parts/TabBadge.h"
#include "app/ui/ticket/TicketOwnedCountItem.h"
#include "app/ui/ticket/TicketOwnedListItem.h"
#include "app/ui/ticket/TicketOwnedListView.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/user/UserTicketModel.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/DateTime.h"
#include "engine/core/Guid.h"
#include "engine/core/Paths.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/ColorPaletteStore.h"
#include "framework/ui/LayoutGroup.h"
#include "tools/uikit-probe/ShopScene.h"

namespace UikitProbe {

namespace {

using TabTypeOfTicketProbe = Tamsine::Ticket::Define::TabType;
constexpr std::int64_t HourOfTicketProbe = 3600000;

// The last millisecond the clocks can show.
std::int64_t LastMillisOfTicketProbe() {
    return Tamsine::TimeUtility::UtcDateTimeToServerTime(Engine::DateTime::MaxValue);
}

class TicketAreaStateOfTicketProbe final : public ShopAreaState {
public:
    explicit TicketAreaStateOfTicketProbe(ShopSceneContext& context) {
        // The expiry colours are palette entries.
        if (!Engine::ColorPaletteStore::ActivePalette()) Engine::ColorPaletteStore::SetActivePalette("Default");
        db = std::make_unique<Tamsine::SaveData::LocalDbAccessor>("ticket-probe");
        push = std::make_unique<Tamsine::LocalPushService>(db->LocalPushCacheAccessor());
        model = std::make_unique<Tamsine::User::UserTicketModel>(*push, db->NotificationDataAccessor());
        pb::ShopTicketBook book;
        for (const pb::ShopTicket& ticket : context.fixture.tickets) *book.add_ticket_list() = ticket;
        model->UpdateTickets(&book);
        presenter = std::make_unique<Tamsine::Ticket::Presenter>(Engine::Guid::NewGuid(), &context.layers,
                                                                 model.get(), &context.itemMaster);
    }
    ~TicketAreaStateOfTicketProbe() override {
        presenter.reset();
        model.reset();
        db.reset();
    }

    Engine::ScopedPaths paths;
    std::unique_ptr<Tamsine::SaveData::LocalDbAccessor> db;
    std::unique_ptr<Tamsine::LocalPushService> push;
    std::unique_ptr<Tamsine::User::UserTicketModel> model;
    std::unique_ptr<Tamsine::Ticket::Presenter> presenter;
};

TicketAreaStateOfTicketProbe& StateOfTicketProbe(ShopSceneContext& context) {
    auto& slot = context.states["tickets"];
    if (!slot) slot = std::make_unique<TicketAreaStateOfTicketProbe>(context);
    return static_cast<TicketAreaStateOfTicketProbe&>(*slot);
}

const char* TabNameOfTicketProbe(TabTypeOfTicketProbe tab) {
    return tab == TabTypeOfTicketProbe::Gacha ? "Gacha" : "Choice";
}

void PrintTabOfTicketProbe(ShopSceneContext& context, Tamsine::UI::TicketOwnedListView& view, TabTypeOfTicketProbe tab) {
    Brivel::UI::LayoutGroup* list = view.GetLayoutGroup(tab);
    const int count = list ? list->count() : 0;
    std::string badgeText = "hidden";
    if (Tamsine::UI::TabBadge* badge = view.GetTabBadge(tab); badge && badge->badge && badge->badge->activeSelf())
        badgeText = badge->text ? badge->text->text() : "";
    bool noItem = false;
    for (const auto& data : view.scrollLayoutDatas)
        if (data.tabType == tab && data.noItem) noItem = data.noItem->activeSelf();
    context.Print(std::string("tab ") + TabNameOfTicketProbe(tab) + " " + std::to_string(count) + " badge=" + badgeText +
                  " noitem=" + (noItem ? "true" : "false"));
    if (!list) return;
    auto rows = list->activeItems();
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [index, item] : rows) {
        auto* row = dynamic_cast<Tamsine::UI::TicketOwnedListItem*>(item);
        if (!row || row->CurrentId().empty() || !row->gameObject()->activeSelf()) continue;
        const std::string name = row->nameText ? row->nameText->text() : "";
        const std::string expire = row->expireText ? row->expireText->text() : "";
        context.Print(std::string("row ") + TabNameOfTicketProbe(tab) + " " + std::to_string(index) + " " +
                      row->CurrentId() + " name=" + name + " expire=" + expire + (row->ExpireSoon() ? " soon" : " normal"));
    }
}

void PrintTicketsOfTicketProbe(ShopSceneContext& context, Tamsine::UI::TicketOwnedListView& view) {
    for (const auto& item : view.countItems) {
        if (!item) continue;
        context.Print("count " + pb::ShopTicketType::Enum_Name(item->TicketType()) + " " +
                      (item->countText ? item->countText->text() : std::string()));
    }
    PrintTabOfTicketProbe(context, view, TabTypeOfTicketProbe::Gacha);
    PrintTabOfTicketProbe(context, view, TabTypeOfTicketProbe::Choice);
}

}  // namespace

bool TicketCommand(ShopSceneContext& context, const Words& words) {
    if (words.empty()) return false;
    const std::string& command = words[0];
    if (command == "tickets") {
        if (words.size() != 1) throw ScriptError{"tickets takes no argument"};
        TicketAreaStateOfTicketProbe& state = StateOfTicketProbe(context);
        if (!state.presenter->View()) {
            state.presenter->OpenTicketOwnedListView();
            for (int i = 0; i < 60 && !state.presenter->View(); ++i) context.RunFrames(1);
            // The rows bind in the frames after the lists are laid out.
            context.RunFrames(6);
            context.frames = 0;
        }
        Tamsine::UI::TicketOwnedListView* view = state.presenter->View();
        if (!view) throw ScriptError{"the owned tickets screen did not open"};
        PrintTicketsOfTicketProbe(context, *view);
        return true;
    }
    if (command == "expire") {
        if (words.size() != 2) throw ScriptError{"expire takes a ticket id"};
        const auto& tickets = context.fixture.tickets;
        const auto found = std::find_if(tickets.begin(), tickets.end(),
                                        [&](const pb::ShopTicket& ticket) { return ticket.ticket_id() == words[1]; });
        if (found == tickets.end()) throw ScriptError{"no ticket " + words[1] + " in the fixture"};
        if (found->expiry_time() > LastMillisOfTicketProbe())
            throw ScriptError{"ticket " + words[1] + " ends after the calendar's last day"};
        // A ticket ends the moment the clock reaches its expiry; the clock never goes back.
        if (found->expiry_time() > context.ServerNow()) context.SetServerNow(found->expiry_time());
        return true;
    }
    if (command == "hour") {
        if (words.size() != 1) throw ScriptError{"hour takes no argument"};
        const std::int64_t now = context.ServerNow();
        // Floor division, so a clock before 1970 also reaches its next whole hour.
        std::int64_t hourStart = now / HourOfTicketProbe * HourOfTicketProbe;
        if (hourStart > now) hourStart -= HourOfTicketProbe;
        if (hourStart > LastMillisOfTicketProbe() - HourOfTicketProbe)
            throw ScriptError{"the server clock has no next hour on the calendar"};
        context.SetServerNow(hourStart + HourOfTicketProbe);
        context.frames = 1;
        return true;
    }
    return false;
}

const ShopCommandRegistration ticketRegistration{"tickets", TicketCommand};

}  // namespace UikitProbe
