/*
 * Shows one ticket type's icon and count: Start requests the icon once, from ticketType, and
 * SetCount rewrites the number on each call.
 */
#include "app/ui/ticket/TicketOwnedCountItem.h"

#include <string>

#include "app/asset/IconSize.h"
#include "app/asset/IconType.h"
#include "app/ticket/Define.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Format.h"

namespace Tamsine::UI {

void TicketOwnedCountItem::Start() {
    if (ExImage* icon = ticketThumbImage.Get())
        icon->SetIconAsync(IconType::Ticket, IconSize::S, Ticket::Define::DefaultTicketIdOrEmpty(ticketType), false)
            .Forget();
}

void TicketOwnedCountItem::SetCount(std::int32_t count) {
    // A count of 3 reads "×3".
    if (ExTmpText* text = countText.Get()) text->SetText(Engine::Format(CountFormat, count));
}

}  // namespace Tamsine::UI
