/*
 * Fills the ticket items from the held tickets, the enabled rarities and the ticket sales, and
 * sums the counts into one badge per tab. Setup handles the items first, then builds the tabs,
 * follows currentTabTypeRp to show one of the two groups, fills the badges and leaves the choice
 * of tab to the next frame. Taps on the items are followed from OnOpen in lifetime, apart from the
 * set-ups, and come out through selectSubject.
 */
#include "app/ui/shop/ShopTicketConfirmView.h"

#include <limits>
#include <string>
#include <utility>

#include "app/network/proto/ShopTicketTypeExtension.h"
#include "app/ui/parts/LabelTabSelector.h"
#include "app/ui/parts/TabBadge.h"
#include "app/ui/parts/TabItem.h"
#include "app/ui/shop/ShopTicketConfirmItem.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/Rect.h"
#include "engine/rx/TimeOperators.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"

namespace Tamsine::UI {

namespace {

void ShowOfTicketConfirm(const Engine::ObjectRef<Engine::GameObject>& part, bool shown) {
    if (Engine::GameObject* object = part.Get()) object->SetActive(shown);
}

// Tickets one draw of that sale type uses: the discounted price of the first such ticket sale.
std::int32_t UseCountOfTicketConfirm(const std::vector<pb::ShopSale>& ticketSales, pb::ShopSaleType::Enum saleType) {
    // Later sales of the same type are ignored: with discounted prices of 10 and then 1, the
    // result is 10. A price below 0 is passed on as it is and shown as 0 by the item.
    for (const pb::ShopSale& sale : ticketSales)
        if (sale.sale_type() == saleType) return sale.discount_price();
    return 0;
}

// Adds without running past the int32 range, so hostile counts cannot wrap a tab's badge.
std::int32_t AddCountOfTicketConfirm(std::int32_t total, std::int32_t count) {
    // Widened to 64 bits before adding: 2147483647 + 1 gives 2147483648, which is cut back to
    // 2147483647. Only the upper end is checked, because Setup passes counts that are already at
    // least 0.
    const std::int64_t sum = static_cast<std::int64_t>(total) + count;
    return sum > std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                           : static_cast<std::int32_t>(sum);
}

}  // namespace

ShopTicketConfirmView::ShopTicketConfirmView() = default;
ShopTicketConfirmView::~ShopTicketConfirmView() = default;

bool ShopTicketConfirmView::ExpiresToday(std::int64_t expiry, std::int64_t now) {
    // expiry - now < a day, written so that no extreme of either overflows.
    if (expiry <= now) return true;
    // The check above leaves expiry greater than now, so the unsigned difference is the true
    // distance. An expiry of INT64_MAX with now at -1 gives 2^63, where signed subtraction would
    // overflow.
    return static_cast<std::uint64_t>(expiry) - static_cast<std::uint64_t>(now) <
           static_cast<std::uint64_t>(ExpireTodayMillis);
}

// Null for a type that has no item in this view; Setup skips such tickets.
ShopTicketConfirmItem* ShopTicketConfirmView::GetItem(pb::ShopTicketType::Enum ticketType) const {
    for (const Engine::ObjectRef<ShopTicketConfirmItem>& item : items)
        if (ShopTicketConfirmItem* found = item.Get(); found && found->TicketType() == ticketType) return found;
    return nullptr;
}

// Uses find so that asking for a missing tab adds no entry. Null until SetupTabs has registered
// the tab's badge.
TabBadge* ShopTicketConfirmView::GetTabBadge(TabType tabType) const {
    const auto found = ticketTabDict.find(tabType);
    return found == ticketTabDict.end() ? nullptr : found->second.Get();
}

// Items whose type is not in ticketInfoList stay as they were, so the caller has to list a type,
// even with a count of 0, to refresh it.
void ShopTicketConfirmView::Setup(const std::vector<TicketInfo>& ticketInfoList,
                                  const std::set<pb::ItemRarity::Enum>& enableRarities,
                                  const std::vector<pb::ShopSale>& ticketSales) {
    // Ends the tab subscription of the previous set-up, so only one switches the groups.
    setupDisposables.Clear();
    std::int32_t gachaCount = 0;
    std::int32_t choiceCount = 0;
    // Settled before the loop, because every choice item needs the answer for its button.
    bool choiceSupported = false;
    for (const pb::ShopSale& sale : ticketSales)
        choiceSupported = choiceSupported || sale.sale_type() == pb::ShopSaleType::CHOICE_TICKET;

    // Read once, so all items are judged against the same moment.
    const std::int64_t now = TimeUtility::GetCurrentUnixTimestampMillis();
    for (const auto& [type, rawCount, expiry] : ticketInfoList) {
        ShopTicketConfirmItem* item = GetItem(type);
        if (!item) continue;
        // MS_10 is exempt from the rarity filter. A type that is filtered out is hidden and adds
        // nothing to a badge.
        if (type != pb::ShopTicketType::MS_10 && !enableRarities.contains(ShopTicketTypeExtension::ToItemRarity(type))) {
            item->gameObject()->SetActive(false);
            continue;
        }
        const std::int32_t count = rawCount < 0 ? 0 : rawCount;
        const pb::ShopSaleType::Enum saleType = ShopTicketTypeExtension::ToShopSaleType(type);
        const bool isChoice = saleType == pb::ShopSaleType::CHOICE_TICKET;
        // A choice item without a matching sale stays visible with its count, but its button takes
        // no taps.
        item->Setup(count, UseCountOfTicketConfirm(ticketSales, saleType), ExpiresToday(expiry, now),
                    !isChoice || choiceSupported);
        // Only MS_10 disappears at 0, together with the divider; other types that pass the filter
        // stay visible with a dead button.
        if (type == pb::ShopTicketType::MS_10 && count == 0) {
            item->gameObject()->SetActive(false);
            ShowOfTicketConfirm(separator, false);
            continue;
        }
        item->gameObject()->SetActive(true);
        // The divider comes back with the ten-draw item once tickets of it arrive again.
        if (type == pb::ShopTicketType::MS_10) ShowOfTicketConfirm(separator, true);
        // Choice tickets count towards their badge even when this shop does not support them.
        if (isChoice)
            choiceCount = AddCountOfTicketConfirm(choiceCount, count);
        else
            gachaCount = AddCountOfTicketConfirm(gachaCount, count);
    }

    // Has to precede the badge counts below: it empties ticketTabDict, and its callback registers
    // each badge and sets it to 0.
    SetupTabs();
    const Engine::ObjectRef<ShopTicketConfirmView> self(this);
    currentTabTypeRp
        .Subscribe([self](TabType tab) {
            ShopTicketConfirmView* view = self.Get();
            if (!view) return;
            // The two groups are switched as a pair, so a tab change never leaves both shown.
            ShowOfTicketConfirm(view->gachaTicketBtn, tab == TabType::Gacha);
            ShowOfTicketConfirm(view->choiceTicketBtn, tab == TabType::Choice);
        })
        .AddTo(setupDisposables);
    if (TabBadge* badge = GetTabBadge(TabType::Gacha)) badge->SetBadgeCount(gachaCount);
    if (TabBadge* badge = GetTabBadge(TabType::Choice)) badge->SetBadgeCount(choiceCount);
    ShowOfTicketConfirm(choiceText, choiceSupported);
    ShowOfTicketConfirm(choiceNotSupportText, !choiceSupported);
    ChooseTabNextFrame(gachaCount, choiceCount);
}

void ShopTicketConfirmView::SetupTabs() {
    // The badges of earlier tabs are forgotten first, so none is found if the selector is missing.
    ticketTabDict.clear();
    LabelTabSelector* tabs = tabSelector.Get();
    if (!tabs) return;
    const std::vector<std::pair<TabType, std::string>> labels(Ticket::Define::TabLabelDict.begin(),
                                                              Ticket::Define::TabLabelDict.end());
    // The selection callback gets its own copy of the property and needs no pointer to the view.
    Engine::Rx::ReactiveProperty<TabType> selected = currentTabTypeRp;
    const Engine::ObjectRef<ShopTicketConfirmView> self(this);
    tabs->Setup<TabType>(
        currentTabTypeRp, [selected](TabType tab) mutable { selected.SetValue(tab); }, labels,
        [self](TabType tab, TabItem* item) {
            ShopTicketConfirmView* view = self.Get();
            // A tab item without a TabBadge is not registered, and Setup then skips its count.
            TabBadge* badge = item ? item->gameObject()->GetComponent<TabBadge>() : nullptr;
            if (!view || !badge) return;
            badge->Setup(tab);
            badge->SetBadgeCount(0);
            view->ticketTabDict[tab] = Engine::ObjectRef<TabBadge>(badge);
        });
}

// Choice is picked only when it alone has tickets: 0 and 3 open Choice, while 0 and 0 or 2 and 3
// open Gacha.
void ShopTicketConfirmView::ChooseTabNextFrame(std::int32_t gachaCount, std::int32_t choiceCount) {
    const TabType chosen = gachaCount == 0 && choiceCount > 0 ? TabType::Choice : TabType::Gacha;
    const Engine::ObjectRef<ShopTicketConfirmView> self(this);
    // A later set-up in the same frame supersedes this one's choice.
    nextFrameChoice.SetDisposable(Engine::Rx::TimerFrame(1).Subscribe([self, chosen](std::int64_t) {
        ShopTicketConfirmView* view = self.Get();
        // The view may be destroyed during the frame in between.
        if (!view) return;
        // The tabs made by the set-up are laid out before the selection moves under one of them.
        if (LabelTabSelector* tabs = view->tabSelector.Get(); tabs && tabs->root)
            Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(static_cast<Engine::RectTransform*>(tabs->root.Get()));
        // Kept from the first layout on, so later set-ups do not resize the footer.
        if (Engine::LayoutElement* footer = view->footerLayoutElement.Get())
            footer->SetPreferredHeight(static_cast<Engine::RectTransform*>(footer->transform())->rect().height());
        // Notifies even when the chosen tab is already the current one, so subscribers run again
        // on the finished layout.
        view->currentTabTypeRp.SetValueAndForceNotify(chosen);
    }));
}

// Each item is followed here and not in Setup, so repeated set-ups do not multiply the taps.
Engine::Task<void> ShopTicketConfirmView::OnOpen() {
    const Engine::Rx::Subject<pb::ShopTicketType::Enum> to = selectSubject;
    for (const Engine::ObjectRef<ShopTicketConfirmItem>& item : items)
        if (ShopTicketConfirmItem* made = item.Get())
            made->OnClickObservable().Subscribe([to](pb::ShopTicketType::Enum type) { to.OnNext(type); }).AddTo(lifetime);
    return AbstractSubLayer::OnOpen();
}

// The pending tab choice is dropped first, then the subscriptions, and selectSubject completes
// once no item feeds it.
void ShopTicketConfirmView::OnDestroy() {
    nextFrameChoice.Dispose();
    setupDisposables.Dispose();
    lifetime.Dispose();
    selectSubject.OnCompleted();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI
