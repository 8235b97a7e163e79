#pragma once

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "app/ticket/Define.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/ticket/TicketOwnedListItem.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/Template.h"
#include "engine/tasks/Task.h"
#include "proto/shop_enum.pb.h"

namespace Engine {
class GameObject;
}

namespace Brivel::UI {
class LayoutGroup;
class LayoutGroupScrollRect;
}  // namespace Brivel::UI

namespace Tamsine::UI {

class CommonHeader;
class LabelTabSelector;
class TabBadge;
class TicketOwnedCountItem;

// The owned tickets screen ("UI/Ticket/TicketOwnedListView"): a count per ticket type in the
// header, and the valid gacha tickets and choice tickets in two tabs, each a virtual list with a
// none mark while empty and a badge with its number. It only shows; the presenter fills it.
class TicketOwnedListView final : public AbstractSubLayer {
public:
    using TabType = Ticket::Define::TabType;
    using GetTicketInfo = TicketOwnedListItem::GetTicketInfo;
    // Type, number of valid tickets and the soonest expiry among them.
    using TicketCountEntry = std::tuple<pb::ShopTicketType::Enum, int, std::int64_t>;

    static constexpr const char* Title = "所持チケット";
    static constexpr const char* NoItemText = "所持しているチケットはありません";

    // One tab's list, set in the template; the getter is set at run time.
    struct ScrollLayoutData {
        TabType tabType = TabType::Gacha;
        Engine::ObjectRef<Brivel::UI::LayoutGroupScrollRect> scrollLayout;
        // The hidden sample row whose size the elements take; `listItemSource` makes the rows.
        Engine::ObjectRef<TicketOwnedListItem> listItem;
        Engine::Template<TicketOwnedListItem> listItemSource;
        Engine::ObjectRef<Engine::GameObject> noItem;
        GetTicketInfo ticketInfo;
    };

    // Set by the template.
    Engine::ObjectRef<CommonHeader> header;
    std::vector<Engine::ObjectRef<TicketOwnedCountItem>> countItems;
    Engine::ObjectRef<LabelTabSelector> tabSelector;
    Engine::ObjectRef<Engine::GameObject> gachaTicketTab;
    Engine::ObjectRef<Engine::GameObject> choiceTicketTab;
    std::vector<ScrollLayoutData> scrollLayoutDatas;

    TicketOwnedListView();
    ~TicketOwnedListView() override;

    // Registers the screen's template at its kind's path unless one is registered there.
    static void RegisterTemplate();

    // Lays the tab's list out anew for `ticketCount` rows read through `getTicketInfo`.
    void SetupList(TabType tabType, GetTicketInfo getTicketInfo, std::int32_t ticketCount);
    // Rebinds every row of the tab's list for the new count; the tab's badge shows the count.
    void UpdateListCount(TabType tabType, std::int32_t ticketCount);
    // Each entry's count goes to the first header item of its type.
    void UpdateTicketCount(const std::vector<TicketCountEntry>& entries);
    TicketOwnedCountItem* GetTicketCountItem(pb::ShopTicketType::Enum ticketType) const;

    TicketOwnedListItem* CreateGacha();
    TicketOwnedListItem* CreateChoice();

    Engine::Rx::ReadOnlyReactiveProperty<TabType> CurrentTabType() const { return currentTabTypeRp; }
    // The tab's badge; null before the screen opened.
    TabBadge* GetTabBadge(TabType tabType) const;
    // The tab's live list; null without one.
    Brivel::UI::LayoutGroup* GetLayoutGroup(TabType tabType) const;

protected:
    Engine::Task<void> OnOpen() override;
    void OnDestroy() override;

private:
    ScrollLayoutData* FindLayout(TabType tabType);
    const ScrollLayoutData* FindLayout(TabType tabType) const;
    TicketOwnedListItem* Create(TabType tabType);

    Engine::Rx::ReactiveProperty<TabType> currentTabTypeRp{TabType::Gacha};
    std::map<TabType, Engine::ObjectRef<TabBadge>> ticketTabDict;
    Engine::CompositeDisposable disposables;
};

}  // namespace Tamsine::UI
