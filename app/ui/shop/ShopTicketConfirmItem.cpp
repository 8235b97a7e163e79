/*
 * Shows one ticket type and turns taps on its button into that type. Start requests the icon once,
 * while Setup may run again and derives the texts, the button, the label colour and the mark from
 * its arguments.
 */
#include "app/ui/shop/ShopTicketConfirmItem.h"

#include <string>

#include "app/asset/IconSize.h"
#include "app/asset/IconType.h"
#include "app/ticket/Define.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Format.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI {

// ticketType has to be set by now. The load is not awaited, so the item can be set up before its
// icon arrives.
void ShopTicketConfirmItem::Start() {
    if (ExImage* icon = ticketImage.Get())
        icon->SetIconAsync(IconType::Ticket, IconSize::S, Ticket::Define::DefaultTicketIdOrEmpty(ticketType), false)
            .Forget();
}

void ShopTicketConfirmItem::Setup(std::int32_t ticketCount, std::int32_t useTicketCount, bool isExistExpireToday,
                                  bool isSupported) {
    // A ticketCount of -3 gives 0 held: the text shows 0, the button is off, the label is grey and
    // the mark stays hidden even with isExistExpireToday. With 2 held but no support, only the
    // button is off.
    const std::int32_t held = ticketCount < 0 ? 0 : ticketCount;
    if (ExTmpText* count = ticketCountText.Get()) count->SetText(Engine::Format(CountFormat, held));
    if (ExTmpText* use = useTicketCountText.Get()) use->SetText(std::to_string(useTicketCount < 0 ? 0 : useTicketCount));
    if (ExButton* tap = button.Get()) tap->SetInteractable(isSupported && held > 0);
    if (ExTmpText* label = buttonLabelText.Get())
        label->SetColor(held < 1 ? disableTextColor.Color() : enableTextColor.Color());
    if (Engine::GameObject* mark = expireTodayObject.Get()) mark->SetActive(isExistExpireToday && held > 0);
}

// The type is copied at the call, so a stream already handed out keeps it if ticketType changes
// later.
Engine::Rx::Observable<pb::ShopTicketType::Enum> ShopTicketConfirmItem::OnClickObservable() const {
    const pb::ShopTicketType::Enum type = ticketType;
    return OnClickAsObservable(button.Get()).Select([type](Engine::Rx::Unit) { return type; });
}

}  // namespace Tamsine::UI
