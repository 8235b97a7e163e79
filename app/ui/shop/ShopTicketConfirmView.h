#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "app/ticket/Define.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/Task.h"
#include "proto/item_enum.pb.h"
#include "proto/shop.pb.h"
#include "proto/shop_enum.pb.h"

namespace Engine {
class GameObject;
class LayoutElement;
}  // namespace Engine

namespace Tamsine::UI {

class ExTmpText;
class LabelTabSelector;
class ShopTicketConfirmItem;
class TabBadge;

// The ticket choice of a draw: one item per ticket type under two tabs, gacha tickets and choice
// tickets, each tab with a badge of the tickets it holds. It only shows and emits the chosen type;
// its presenter sets it up at opening and again whenever the user's tickets change.
class ShopTicketConfirmView final : public AbstractSubLayer {
public:
    using TabType = Ticket::Define::TabType;
    // A ticket type, how many valid tickets of it the user holds and the soonest expiry among them
    // (server milliseconds, 0 without tickets).
    using TicketInfo = std::tuple<pb::ShopTicketType::Enum, int, std::int64_t>;

    // Milliseconds within which a ticket counts as ending today.
    static constexpr std::int64_t ExpireTodayMillis = 24LL * 60 * 60 * 1000;

    // Set by the template.
    std::vector<Engine::ObjectRef<ShopTicketConfirmItem>> items;
    // Goes with the ten-draw ticket's item.
    Engine::ObjectRef<Engine::GameObject> separator;
    Engine::ObjectRef<Engine::GameObject> gachaTicketBtn;
    Engine::ObjectRef<Engine::GameObject> choiceTicketBtn;
    Engine::ObjectRef<Engine::GameObject> choiceText;
    Engine::ObjectRef<Engine::GameObject> choiceNotSupportText;
    Engine::ObjectRef<LabelTabSelector> tabSelector;
    Engine::ObjectRef<Engine::LayoutElement> footerLayoutElement;

    ShopTicketConfirmView();
    ~ShopTicketConfirmView() override;

    // Rebuilds the items, tabs and badges. `enableRarities` are the rarities the shop sells;
    // `ticketSales` its sales paid with tickets or choice tickets. On the next frame the tab moves
    // to Choice when only choice tickets are held, else to Gacha.
    void Setup(const std::vector<TicketInfo>& ticketInfoList, const std::set<pb::ItemRarity::Enum>& enableRarities,
               const std::vector<pb::ShopSale>& ticketSales);

    // The ticket type of a tapped item.
    Engine::Rx::Observable<pb::ShopTicketType::Enum> OnSelectObservable() const { return selectSubject; }

    Engine::Rx::ReadOnlyReactiveProperty<TabType> CurrentTabType() const { return currentTabTypeRp; }
    // The tab's badge; null before the first set-up.
    TabBadge* GetTabBadge(TabType tabType) const;
    // The first item of the type; null without one.
    ShopTicketConfirmItem* GetItem(pb::ShopTicketType::Enum ticketType) const;

    // Whether the ticket's soonest expiry lies less than a day after `now` (both server
    // milliseconds); a past expiry, 0 included, counts.
    static bool ExpiresToday(std::int64_t expiry, std::int64_t now);

    static void RegisterTemplate();

protected:
    Engine::Task<void> OnOpen() override;
    void OnDestroy() override;

private:
    void SetupTabs();
    void ChooseTabNextFrame(std::int32_t gachaCount, std::int32_t choiceCount);

    std::map<TabType, Engine::ObjectRef<TabBadge>> ticketTabDict;
    Engine::Rx::ReactiveProperty<TabType> currentTabTypeRp{TabType::Gacha};
    Engine::CompositeDisposable setupDisposables;
    Engine::SerialDisposable nextFrameChoice;
    Engine::CompositeDisposable lifetime;
    Engine::Rx::Subject<pb::ShopTicketType::Enum> selectSubject;
};

}  // namespace Tamsine::UI
