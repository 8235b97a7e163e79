/*
 * Binds one row of a virtual list to the ticket at an index. Initialize supplies the getter,
 * UpdateData reads the ticket through it and fills the tile, name and expiry, and Release forgets
 * the bound id so that DataEquals stops matching. Between calls the row keeps only the id and the
 * soon flag, not the ticket. Taps leave through selectSubject until OnDestroy completes it.
 */
#include "app/ui/ticket/TicketOwnedListItem.h"

#include <algorithm>
#include <utility>

#include "app/asset/IconSize.h"
#include "app/ticket/Define.h"
#include "app/ui/parts/Item.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/utility/time/TimeExtension.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/DateTime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "proto/item_enum.pb.h"

namespace Tamsine::UI {

namespace {

// An expiry beyond the calendar reads as its last moment rather than as now.
Engine::DateTime ExpiryDateOfTicket(std::int64_t expireTime) {
    static const std::int64_t lastMillis = TimeUtility::UtcDateTimeToServerTime(Engine::DateTime::MaxValue);
    return TimeUtility::ServerTimeToUtcDateTime(std::min(expireTime, lastMillis));
}

}  // namespace

TicketOwnedListItem::TicketOwnedListItem() = default;
TicketOwnedListItem::~TicketOwnedListItem() = default;

void TicketOwnedListItem::Initialize(GetTicketInfo getter) { getTicketInfo = std::move(getter); }

Engine::RectTransform* TicketOwnedListItem::RectTransform() {
    if (!cache) cache = Engine::ObjectRef<Engine::RectTransform>(gameObject()->GetComponent<Engine::RectTransform>());
    return cache.Get();
}

bool TicketOwnedListItem::UpdateData(int index) {
    const std::optional<Ticket::TicketOwnedData> info = getTicketInfo ? getTicketInfo(index) : std::nullopt;
    // Without a getter or a ticket the row stays as it was, the bound id included.
    if (!info) return false;
    currentId = info->ticketId;

    if (Item* tile = item.Get()) {
        // Without a master row the tile shows the ticket type's own icon, with no rarity frame.
        std::string itemId = Ticket::Define::DefaultTicketIdOrEmpty(info->ticketType);
        pb::ItemCategory category = pb::TICKET;
        pb::ItemRarity::Enum rarity = pb::ItemRarity::NONE;
        if (info->masterData) {
            itemId = info->masterData->ItemId();
            category = info->masterData->Category();
            rarity = info->masterData->Rarity();
        }
        // The tap handler holds the subject and not the row, so it never reaches through a row
        // that is gone.
        const Engine::Rx::Subject<std::string> to = selectSubject;
        tile->Setup(itemId, category, rarity, [to](const std::string& id) { to.OnNext(id); }, Tamsine::Size::None,
                    IconSize::S);
    }
    if (ExTmpText* name = nameText.Get()) name->SetText(info->ticketName);
    ShowExpiry(info->expireTime);
    return true;
}

void TicketOwnedListItem::ShowExpiry(std::int64_t expireTime) {
    const Engine::DateTime expiry = ExpiryDateOfTicket(expireTime);
    // Compares dates, not hours: at 23:50 a ticket ending at 00:30 is not soon, while one that
    // ended earlier today still is.
    const bool soon = TimeUtility::IsSameLocalDay(expiry, TimeUtility::UtcNow());
    expireSoon = soon;
    const Engine::Color color = soon ? expireAtSoonColor.Color() : expireAtColor.Color();
    if (ExImage* icon = expireIcon.Get()) icon->SetColor(color);
    if (ExTmpText* text = expireText.Get()) {
        text->SetColor(color);
        text->SetText(TimeExtension::ToRemainingTimeOverDayDateTimeString(expiry, false));
    }
}

void TicketOwnedListItem::Release() { currentId.clear(); }

// Compares ids only, so a ticket whose name or expiry changed under the same id still counts as
// equal.
bool TicketOwnedListItem::DataEquals(int index) {
    if (currentId.empty() || !getTicketInfo) return false;
    const std::optional<Ticket::TicketOwnedData> info = getTicketInfo(index);
    return info && info->ticketId == currentId;
}

void TicketOwnedListItem::OnDestroy() { selectSubject.OnCompleted(); }

}  // namespace Tamsine::UI
