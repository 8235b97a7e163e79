/*
 * Builds the rows of the GIF tab in one collection. Init empties it and lays down the history
 * rows, if there is a history, and then the content label; AddData appends results below, topping
 * up a partly filled last row first. A more-load row carries its own action, which swaps that row
 * for the rest of the history. The action shares the alive flag and remembers the generation it
 * was built in, so a late call on an older row changes nothing.
 */
#include "app/stamp/GifDisplayModel.h"

#include <algorithm>
#include <utility>

namespace Tamsine::Stamp {

using UI::StampView::GifItemGroupData;
using UI::StampView::StampLabelCellData;
using UI::StampView::StampMoreLoadCellData;

// Actions hold their own reference to the flag, so they can still read it once the model is gone.
GifDisplayModel::~GifDisplayModel() { *alive = false; }

void GifDisplayModel::Clear() {
    displayData.Clear();
    // Ids repeat from here on, so an id alone cannot tell two builds apart; the generation does
    // that.
    idIndex = 0;
    ++generation;
}

void GifDisplayModel::Init(std::string_view contentLabel, const std::vector<std::string>& recent) {
    Clear();
    if (!recent.empty()) {
        displayData.Add(std::make_shared<StampLabelCellData>(NextId(), std::string(historyLabel), "", false));
        // With 5 recent GIFs, 2 are shown and the other 3 wait in the more-load row.
        const auto shown = std::min(recent.size(), initHistoryCount);
        const auto split = recent.begin() + static_cast<std::ptrdiff_t>(shown);
        for (auto& row : CreateGroupList(std::vector<std::string>(recent.begin(), split), DataType::History))
            displayData.Add(std::move(row));
        if (recent.size() > initHistoryCount)
            displayData.Add(MakeMoreLoad(std::vector<std::string>(split, recent.end())));
    }
    displayData.Add(std::make_shared<StampLabelCellData>(NextId(), std::string(contentLabel), "", false));
}

void GifDisplayModel::AddData(const std::vector<std::string>& urls) {
    if (urls.empty()) return;
    std::vector<std::string> rest(urls);
    GifItemGroupData* last = nullptr;
    // Searches from the end and passes over history rows, so results never flow into them.
    for (int i = displayData.Count() - 1; i >= 0 && !last; --i) {
        auto* group = dynamic_cast<GifItemGroupData*>(displayData[i].get());
        if (group && group->type == DataType::Remote) last = group;
    }
    if (last && last->urls.size() < GifItemGroupData::MaxListCount) {
        // The bound list shows these once it binds its visible rows again.
        const auto room = GifItemGroupData::MaxListCount - last->urls.size();
        // With rows of two, one free place and three new GIFs, one moves up and two make a new
        // row.
        const auto moved = std::min(room, rest.size());
        last->urls.insert(last->urls.end(), rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(moved));
        rest.erase(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(moved));
        if (rest.empty()) return;
    }
    for (auto& row : CreateGroupList(rest, DataType::Remote)) displayData.Add(std::move(row));
}

std::vector<RowRecord> GifDisplayModel::CreateGroupList(const std::vector<std::string>& urls, DataType type) {
    std::vector<RowRecord> rows;
    // Rounds up: 5 GIFs in rows of two give (5 + 1) / 2 = 3 rows.
    rows.reserve((urls.size() + GifItemGroupData::MaxListCount - 1) / GifItemGroupData::MaxListCount);
    for (std::size_t start = 0; start < urls.size(); start += GifItemGroupData::MaxListCount) {
        const auto end = std::min(urls.size(), start + GifItemGroupData::MaxListCount);
        rows.push_back(std::make_shared<GifItemGroupData>(
            NextId(),
            std::vector<std::string>(urls.begin() + static_cast<std::ptrdiff_t>(start),
                                     urls.begin() + static_cast<std::ptrdiff_t>(end)),
            type));
    }
    return rows;
}

RowRecord GifDisplayModel::MakeMoreLoad(std::vector<std::string> rest) {
    const auto id = NextId();
    auto action = [this, modelAlive = alive, built = generation, id, rest = std::move(rest)](int index) {
        if (!*modelAlive || built != generation) return;
        int at = IndexOfMoreLoadRow(displayData, index, id);
        if (at < 0) return;
        // The row holds this action: keep it (and so what it captured) until the end of the call.
        const RowRecord self = displayData[at];
        displayData.RemoveAt(at);
        // A handler of the removal may have ended or rebuilt the list.
        if (!*modelAlive || built != generation) return;
        // The position moves on with each insert, so the new rows keep their order in the place of
        // the removed one.
        for (auto& row : CreateGroupList(rest, DataType::History)) displayData.Insert(at++, std::move(row));
    };
    return std::make_shared<StampMoreLoadCellData>(id, std::move(action));
}

}  // namespace Tamsine::Stamp
