// tradeprobe: the search tab, its rows and the filter screen.

#include <algorithm>

#include "tools/tradeprobe/Probe.h"

#include "app/application/ApplicationOperator.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/network/proto/IItemMasterData.h"
#include "app/trade/TradeWishItemInfo.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "app/ui/parts/Item.h"
#include "app/ui/trade/TradeListedItemContent.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/utility/graphics/PaletteColorProperty.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/Exceptions.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "tools/ToolSupport.h"

namespace TradeProbe {

// Each action checks its own word count before it acts, and all but open need a screen that is
// still open. The button actions go through Tap, so their effect reaches the model by way of the
// subscriptions made in OpenFilter; add and remove call the model directly, as no button stands
// for them here.
void Probe::RunFilter(const std::vector<std::string>& words) {
    if (words.size() < 2) throw UsageError{"filter takes open, asc, desc, type, add, remove, clear, search or close"};
    const std::string& what = words[1];
    const auto argumentsAre = [&](std::size_t count) {
        // The 2 stands for the command and its action: "filter add X" has three words, which fits
        // a count of 1.
        if (words.size() != count + 2) throw UsageError{Tools::ArgumentCountMessage("filter " + what, count)};
    };
    if (what == "open") {
        argumentsAre(0);
        OpenFilter();
        return;
    }
    TradeFilterView* screen = filterScreen.Get();
    if (!screen || screen->Closed()) throw UsageError{"the filter screen is not open (filter open)"};
    if (what == "asc" || what == "desc") {
        argumentsAre(0);
        auto& item = what == "asc" ? screen->ascToggleItem : screen->descToggleItem;
        Tap(item.button.Get(), what == "asc" ? "ascending button" : "descending button");
    } else if (what == "type") {
        argumentsAre(1);
        const std::string& type = words[2];
        // The names are matched exactly, case included; any other word leaves the pointer null and
        // ends in the usage error before a tap.
        TradeFilterView::ToggleItem* item = type == "All"                 ? &screen->allItemToggleItem
                                            : type == "OnlyExistWishList" ? &screen->wishOnlyToggleItem
                                            : type == "SelectedItem"      ? &screen->itemSelectToggleItem
                                                                          : nullptr;
        if (!item) throw UsageError{"filter type takes All, OnlyExistWishList or SelectedItem: " + type};
        Tap(item->button.Get(), "restriction button");
    } else if (what == "add") {
        argumentsAre(1);
        model->AddTempSelectedItem(words[2]);
    } else if (what == "remove") {
        argumentsAre(1);
        model->RemoveTempSelectedItem(words[2]);
    } else if (what == "clear") {
        argumentsAre(0);
        Tap(screen->clearButton.Get(), "clear button");
    } else if (what == "search") {
        argumentsAre(0);
        Tap(screen->searchButton.Get(), "search button");
        RunUntilClosed();
    } else if (what == "close") {
        argumentsAre(0);
        CloseFilter();
    } else {
        throw UsageError{"filter takes open, asc, desc, type, add, remove, clear, search or close: " + what};
    }
}

void Probe::OpenFilter() {
    // As the presenter does: a screen already open stays as it is.
    if (TradeFilterView* open = filterScreen.Get(); open && !open->Closed()) return;
    // The screen works on a temporary filter. The handlers below change only that one, and it
    // takes effect in the search handler alone, so CloseFilter leaves without applying the edits.
    const auto& working = model->InitTempFilterViewModel();
    Engine::Task<TradeFilterView*> opening = app->Layer()->AddFirstAsync<TradeFilterView>(
        Tamsine::LayerType::Middle, Tamsine::SubLayerType::TradeFilterView);
    // The opening needs frames to go on, so they are run here until the task is complete; only
    // then is its result read.
    pump.Until([&] { return opening.IsCompleted(); }, "the filter screen did not open");
    TradeFilterView* screen = opening.Result();
    if (!screen) throw Engine::InvalidOperationException("the filter screen did not open");
    filterScreen = screen;
    // Subscriptions left from an earlier screen go before the new ones are added to the same
    // collection.
    filterStreams.Clear();
    screen->SetViewModel(working, commonInfo->TradeOkSearchRange());
    // The handlers hold this bare pointer, so the model must not be replaced or destroyed while
    // filterStreams still holds them.
    TradeTopSearchModel* search = model.get();
    screen->OnAscToggleObservable().Subscribe([search](bool isAsc) { search->SetTempAsc(isAsc); }).AddTo(filterStreams);
    screen->OnFilterTypeObservable()
        .Subscribe([search](TradeFilterType type) { search->ChangeTempFilterType(type); })
        .AddTo(filterStreams);
    screen->OnUnselectItemObservable()
        .Subscribe([search](const std::string& itemId) { search->RemoveTempSelectedItem(itemId); })
        .AddTo(filterStreams);
    screen->OnClearObservable().Subscribe([search](Engine::Rx::Unit) { search->ClearTempAll(); }).AddTo(filterStreams);
    screen->OnSearchObservable()
        .Subscribe([this](Engine::Rx::Unit) {
            // The edits are applied before the load starts, so that it searches with them. The
            // load is handed to Start and not waited for: the screen begins to close while it may
            // still be running.
            model->ApplyTempFilterViewModel();
            Start(model->LoadSearchAsync(true, lifetime.Token()));
            if (TradeFilterView* open = filterScreen.Get()) {
                // Only marks the close as started. This handler belongs to filterStreams, so
                // clearing them here would drop the subscription while it is running;
                // RunUntilClosed does it once the screen is gone.
                closing = true;
                open->Close(false);
            }
        })
        .AddTo(filterStreams);
}

void Probe::CloseFilter() {
    if (TradeFilterView* screen = filterScreen.Get()) {
        closing = true;
        screen->Close(false);
    }
    RunUntilClosed();
}

// Frames until a close started has ended (a tap on the disabled search button starts none).
void Probe::RunUntilClosed() {
    if (!closing) return;
    // A null reference counts as closed too, so the wait also ends when the screen object no
    // longer exists.
    pump.Until([this] {
        TradeFilterView* screen = filterScreen.Get();
        return !screen || screen->Closed();
    }, "the filter screen did not close");
    closing = false;
    filterStreams.Clear();
    filterScreen = nullptr;
}

// Prints the summary, then the filter screen if one is open, then the rows. The search view must
// have been built, as it is used without a check. The rows figure counts all entries of the list,
// so it can be higher than the number of row lines, which leave out entries without a view model.
void Probe::PrintState() {
    const Tamsine::UI::TradeTopSearchView& view = *searchView;
    Print("search rows=" + std::to_string(model->DataList().Count()) +
          " loading=" + TextOfBool(model->IsLoading().Value()) + " switch=" + TextOfBool(view.IsFilterToggleOn()) +
          " filterlabel=" + OneLine(view.FilterLabel()) + " noitem=" + TextOfBool(view.IsNoItemShown()));
    if (TradeFilterView* screen = filterScreen.Get(); screen && !screen->Closed()) {
        const bool enabled = screen->searchButton && screen->searchButton->IsInteractable();
        Tamsine::Item* tile = screen->itemObject.Get();
        // A hidden tile may still hold an item ID, so the ID is printed only while the tile is
        // active; otherwise the field is a dash.
        const bool tileShown = tile && tile->gameObject()->activeInHierarchy();
        const bool addShown = screen->addItemButton && screen->addItemButton->gameObject()->activeInHierarchy();
        Print(std::string("filterscreen search=") + (enabled ? "enabled" : "disabled") +
              " tile=" + (tileShown && !tile->ItemId().empty() ? tile->ItemId() : std::string("-")) +
              " add=" + (addShown ? "shown" : "hidden"));
    }
    for (int i = 0; i < model->DataList().Count(); ++i) {
        // Entries of another type give null and are skipped, yet they still count in the index,
        // which has to match the cell's position in the list.
        const auto* row = dynamic_cast<const SearchRow*>(model->DataList()[i].get());
        if (row && row->viewModel) PrintRow(*row, CellAt(i));
    }
}

// The list's cell that shows the row at the index, if it is made.
Tamsine::UI::TradeTopSearchListItem* Probe::CellAt(int index) const {
    Brivel::AsyncScrollListView::AsyncScrollListView* list = searchView ? searchView->listView.Get() : nullptr;
    if (!list) return nullptr;
    // Only rows in view have an active cell, so null is a normal answer. The match is by index
    // alone; whether the cell already holds that row's data is for the caller to check.
    for (auto* cell : list->ActiveCells())
        if (cell && cell->currentIndex == index) return dynamic_cast<Tamsine::UI::TradeTopSearchListItem*>(cell);
    return nullptr;
}

void Probe::PrintRow(const SearchRow& row, const Tamsine::UI::TradeTopSearchListItem* cell) {
    const auto& listing = *row.viewModel;
    const std::string head = "row " + std::to_string(row.id) + " " + std::to_string(listing.tradeId) + " ";
    if (!listing.listedItemMasterData || listing.listedItemMasterData->ItemId().empty()) {
        // Read off its cell when one is made: a recycled cell must not go on showing its former listing.
        const bool shown = cell && (cell->CurrentData() || (cell->selectButton && cell->selectButton->gameObject()->activeInHierarchy()));
        Print(head + (shown ? "- shown" : "- hidden"));
        return;
    }
    // The deadline as the row's cell shows it; the same label for a row scrolled out of the list.
    const bool overOneDay = Tamsine::TimeUtility::IsRemainOverOneDay(listing.expireAt);
    const Tamsine::PaletteColorProperty palette{overOneDay ? "Trade/RemainOverOneDay" : "Trade/RemainUnderOneDay"};
    // Worked out from the listing first, then replaced by the cell's own text if there is a cell
    // and its data is this very row. The pointer comparison keeps out a cell that has the right
    // index but still carries another row.
    std::string label = Tamsine::UI::TradeListedItemContent::ExpireLabel(listing.expireAt, palette.ColorCode(), true);
    if (cell && cell->CurrentData().get() == &row && cell->expireAtText) label = cell->expireAtText->text();
    // The label itself keeps its tags because the colour is cut from it next: eight characters up
    // to and including the hash, six digits and the closing bracket, hence the least length of 15.
    // A label that starts otherwise gives a dash.
    const std::string expire = WithoutTags(label);
    // "<color=#RRGGBB>…"
    const std::string colour = label.starts_with("<color=#") && label.size() >= 15 ? label.substr(8, 6) : "-";
    const std::string& target = TradeDefine::ToLabel(listing.listingTargetType);
    // A negative owned count is printed as 0, and an empty target label as a dash, so each field
    // of the line has a value.
    Print(head + listing.listedItemMasterData->ItemId() +
          " owned=" + std::to_string(std::max(listing.listedItemHavingCount.Value(), 0)) +
          " wish=" + TextOfBool(listing.isWishListedItem.Value()) + " self=" + TextOfBool(row.isTargetSelf) +
          " colour=" + colour + " wanted=" + WantedMarks(listing) +
          " target=" + (target.empty() ? std::string("-") : OneLine(target)) + " expire=" + OneLine(expire));
}

// ID:MARKS per wanted item, as a row of small tiles shows them.
std::string Probe::WantedMarks(const Tamsine::Trade::TradeTopSearchViewModel& listing) {
    Tamsine::UI::TradeWishItemContent::ItemInfos infos;
    for (const auto& wanted : listing.wishItemMasterDataList)
        infos.push_back(std::make_shared<const Tamsine::Trade::TradeWishItemInfo>(wanted));
    // One block serves all rows and is filled anew on each call, so the marks have to be read off
    // its tiles before the next listing is set up.
    wantedBlock->SetupItemList(infos, Tamsine::ItemShow::Count, true);
    std::string out;
    const auto& tiles = wantedBlock->ItemObjects();
    for (std::size_t i = 0; i < infos.size(); ++i) {
        const auto& master = infos[i]->ItemMasterData();
        std::string marks;
        // The tiles are paired with the items by index. The size is tested first, as there may be
        // fewer tiles than items; an item without an active tile gets no marks.
        if (i < tiles.size() && master && tiles[i]->gameObject()->activeSelf()) {
            const Tamsine::Item& tile = *tiles[i];
            for (const auto& [flag, name] : {std::pair{Tamsine::ItemShow::Disable, "disable"},
                                             std::pair{Tamsine::ItemShow::NewBadge, "new"},
                                             std::pair{Tamsine::ItemShow::AvatarInUse, "inuse"}})
                if (tile.HasOption(flag)) marks += (marks.empty() ? "" : "+") + std::string(name);
        }
        // Two items, A with no marks and B with two, give "A:-,B:disable+new". An item without
        // master data appears as "?:-", and a listing that wants nothing as a single dash.
        out += (out.empty() ? "" : ",") + (master ? master->ItemId() : std::string("?")) + ":" +
               (marks.empty() ? "-" : marks);
    }
    return out.empty() ? "-" : out;
}

}  // namespace TradeProbe
