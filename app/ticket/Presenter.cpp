#include "app/ticket/Presenter.h"

#include <optional>
#include <string>
#include <utility>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/master/IItemMaster.h"
#include "app/network/proto/ShopTicketTypeExtension.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/layer/OwnedSubLayer.h"
#include "app/ui/ticket/TicketOwnedListView.h"
#include "app/user/UserTicketModel.h"
#include "engine/scene/Component.h"
#include "proto/shop.pb.h"

namespace Tamsine::Ticket {

namespace {

using TabType = Define::TabType;

// A getter over one tab's list as it stands at each call; none past either end.
UI::TicketOwnedListView::GetTicketInfo GetterOfTicketPresenter(std::shared_ptr<bool> live, const std::vector<TicketOwnedData>* list) {
    return [live, list](std::int32_t index) -> std::optional<TicketOwnedData> {
        if (!*live || index < 0 || static_cast<std::size_t>(index) >= list->size()) return std::nullopt;
        return (*list)[static_cast<std::size_t>(index)];
    };
}

}  // namespace

Presenter::Presenter(Engine::Guid id, LayerHandler* layer, const User::IReadOnlyUserTicketModel* ticket,
                     const Master::IItemMaster* itemMaster)
    : id(id), layer(layer), ticket(ticket), itemMaster(itemMaster) {
    UI::TicketOwnedListView::RegisterTemplate();
}

Presenter::~Presenter() {
    Dispose();
    *alive = false;
}

void Presenter::OpenTicketOwnedListView() {
    if (disposed || IsOpen()) return;
    const auto live = alive;
    // Closing from here keeps the closing transition; a screen still coming is closed as it comes.
    if (!openState.Open({}, [this, live] {
            if (!*live) return;
            const Engine::ObjectRef<UI::TicketOwnedListView> shown = view;
            ForgetView();
            if (UI::TicketOwnedListView* screen = shown.Get(); screen && !screen->Closed()) screen->Close(false);
        }))
        return;
    // An opening still under way takes this request over.
    if (!*live || !layer || opening) return;
    OpenAsync().Forget();
}

Engine::Task<void> Presenter::OpenAsync() {
    const auto live = alive;
    Engine::Task<UI::TicketOwnedListView*> adding = UI::AddFirstForOwner<UI::TicketOwnedListView>(
        *layer, LayerType::Front, SubLayerType::TicketOwnedListView, live, &opening, &disposed);
    UI::TicketOwnedListView* added = co_await adding;
    if (!*live) co_return;
    if (!added || !openState.IsOpen()) {
        // One of the kind was open already, or this opening was closed meanwhile.
        if (added) added->Close(false);
        if (!added && openState.IsOpen()) openState.CloseQuietly();
        co_return;
    }
    view = Engine::ObjectRef<UI::TicketOwnedListView>(added);

    auto subscriptions = std::make_shared<Engine::CompositeDisposable>();
    viewDisposable.SetDisposable(Engine::Disposable(subscriptions));
    added->SetupList(TabType::Gacha, GetterOfTicketPresenter(live, &gachaTickets), 0);
    added->SetupList(TabType::Choice, GetterOfTicketPresenter(live, &choiceTickets), 0);

    const Engine::ObjectRef<UI::TicketOwnedListView> ref(added);
    subscriptions->Add(added->ClosingObservable().Subscribe([this, live, ref](bool closing) {
        if (!closing || !*live || view.Get() != ref.Get()) return;
        // Closed by the user: the presenter's open state ends with it. Forgetting the screen ends
        // this very subscription, so nothing of it is read after.
        Presenter* self = this;
        self->ForgetView();
        self->openState.CloseQuietly();
    }));
    if (!ticket) co_return;
    // A property made for this screen: it leaves the model's streams when the screen goes.
    const Engine::Rx::ReadOnlyReactiveProperty<int> count = ticket->GetTicketCountProperty();
    subscriptions->Add(Engine::Disposable::Create([count] { count.Dispose(); }));
    subscriptions->Add(Engine::TakeUntilDestroy(Engine::Rx::Observable<int>(count), *added).Subscribe([this, live, ref](int) {
        if (*live && view.Get() == ref.Get()) Rebuild();
    }));
}

void Presenter::Rebuild() {
    if (!ticket) return;
    gachaTickets.clear();
    choiceTickets.clear();
    for (const pb::ShopTicket& one : ticket->GetAllTickets()) {
        TicketOwnedData data{one.ticket_id(), one.ticket_name(),
                             itemMaster ? itemMaster->GetOrDefault(one.item_id()) : nullptr, one.expiry_time(),
                             one.ticket_type()};
        switch (ShopTicketTypeExtension::ToShopSaleType(one.ticket_type())) {
            case pb::ShopSaleType::TICKET:
            case pb::ShopSaleType::TICKET_MS:
                gachaTickets.push_back(std::move(data));
                break;
            case pb::ShopSaleType::CHOICE_TICKET:
                choiceTickets.push_back(std::move(data));
                break;
            default:
                break;
        }
    }
    UI::TicketOwnedListView* shown = view.Get();
    if (!shown) return;
    shown->UpdateTicketCount(ticket->GetTicketCountMap());
    shown->UpdateListCount(TabType::Gacha, static_cast<std::int32_t>(gachaTickets.size()));
    shown->UpdateListCount(TabType::Choice, static_cast<std::int32_t>(choiceTickets.size()));
}

void Presenter::ForgetView() {
    view = Engine::ObjectRef<UI::TicketOwnedListView>();
    viewDisposable.SetDisposable(Engine::Disposable());
}

UI::TicketOwnedListView* Presenter::View() const { return view.Get(); }

void Presenter::Close() { openState.Close(); }

void Presenter::Dispose() {
    if (disposed) return;
    disposed = true;
    const Engine::ObjectRef<UI::TicketOwnedListView> shown = view;
    ForgetView();
    // The closing stream may destroy the presenter: only locals are read after it.
    openState.Dispose();
    if (UI::TicketOwnedListView* screen = shown.Get(); screen && !screen->Closed()) screen->Dispose();
}

}  // namespace Tamsine::Ticket
