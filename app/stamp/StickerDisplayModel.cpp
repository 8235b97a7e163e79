/*
 * Builds and edits the sticker tab's single row list. Init lays out the sections, AddData appends
 * results below them, and the two Reload methods swap one section while the other rows stay. Label
 * rows are found again by the ids stored at their creation, sticker rows by their type, so no row
 * index is kept between calls. Clear restarts the ids and bumps the generation, which is how the
 * action of an earlier more-load row tells that its list is gone.
 */
#include "app/stamp/StickerDisplayModel.h"

#include <algorithm>
#include <utility>

namespace Tamsine::Stamp {

using UI::StampView::StampLabelCellData;
using UI::StampView::StampMoreLoadCellData;
using UI::StampView::StickerItemGroupData;

StickerDisplayModel::~StickerDisplayModel() { *alive = false; }

// Zero marks a label as absent, since NextId hands out 1 first. Because ids repeat after this
// reset, an id alone cannot tell an old more-load row from a new row with the same number; the
// generation can.
void StickerDisplayModel::Clear() {
    displayData.Clear();
    idIndex = 0;
    usingLabelId = 0;
    historyLabelId = 0;
    contentLabelId = 0;
    ++generation;
}

void StickerDisplayModel::Init(std::string_view contentLabel, const std::vector<std::string>& recent,
                               const std::optional<std::vector<std::string>>& used) {
    Clear();
    // An engaged but empty list still gets the label, with its "not using" sub-label and no rows;
    // only a missing one leaves the section out.
    if (used) {
        usingLabelId = NextId();
        displayData.Add(MakeUsingLabel(usingLabelId, used));
        AddRows(CreateGroupList(*used, DataType::Using, true));
    }
    if (!recent.empty()) {
        historyLabelId = NextId();
        displayData.Add(std::make_shared<StampLabelCellData>(historyLabelId, std::string(historyLabel), "", false));
        // With 14 recent stickers, 12 go into three rows and the other 2 into the more-load
        // action; with exactly 12 there is no more-load row.
        const auto shown = std::min(recent.size(), initHistoryCount);
        const auto split = recent.begin() + static_cast<std::ptrdiff_t>(shown);
        AddRows(CreateGroupList(std::vector<std::string>(recent.begin(), split), DataType::History, false));
        if (recent.size() > initHistoryCount)
            displayData.Add(MakeMoreLoad(std::vector<std::string>(split, recent.end())));
    }
    contentLabelId = NextId();
    displayData.Add(std::make_shared<StampLabelCellData>(contentLabelId, std::string(contentLabel), "", false));
}

void StickerDisplayModel::AddData(const std::vector<std::string>& urls) {
    if (urls.empty()) return;
    // A copy, because the part that fits into the last row is cut off its front. If that row holds
    // 3 and 6 addresses arrive, 1 fills it and the other 5 become rows of 4 and 1.
    std::vector<std::string> rest(urls);
    StickerItemGroupData* last = nullptr;
    for (int i = displayData.Count() - 1; i >= 0 && !last; --i) {
        auto* group = dynamic_cast<StickerItemGroupData*>(displayData[i].get());
        if (group && group->type == DataType::Remote) last = group;
    }
    if (last && last->urls.size() < StickerItemGroupData::MaxListCount) {
        // The bound list shows these once it binds its visible rows again.
        const auto room = StickerItemGroupData::MaxListCount - last->urls.size();
        const auto moved = std::min(room, rest.size());
        last->urls.insert(last->urls.end(), rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(moved));
        rest.erase(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(moved));
        if (rest.empty()) return;
    }
    AddRows(CreateGroupList(rest, DataType::Remote, false));
}

void StickerDisplayModel::ReloadUsing(const std::optional<std::vector<std::string>>& used) {
    RemoveRowsOf(DataType::Using);
    const int labelIndex = IndexOfLabel(usingLabelId);
    // The replacement label reuses the old id, so later reloads still find it. A new record is
    // needed because the label's fields are const.
    if (labelIndex >= 0) displayData.Set(labelIndex, MakeUsingLabel(usingLabelId, used));
    if (!used || used->empty()) return;
    // Without the label (a search word's tab) the rows go to the top.
    InsertRows(labelIndex + 1, CreateGroupList(*used, DataType::Using, true));
}

void StickerDisplayModel::ReloadHistory(const std::vector<std::string>& recent) {
    // Done before the empty check, so an empty list clears the recent rows while the label and any
    // more-load row stay.
    RemoveRowsOf(DataType::History);
    if (recent.empty()) return;
    int labelIndex = IndexOfLabel(historyLabelId);
    // While the more-load row is pending, only the first 12 are shown above it. Once it has been
    // used up, or was never there, the whole list is shown.
    if (labelIndex >= 0 && IndexOfMoreLoad() >= 0) {
        const auto shown = recent.begin() + static_cast<std::ptrdiff_t>(std::min(recent.size(), initHistoryCount));
        InsertRows(labelIndex + 1,
                   CreateGroupList(std::vector<std::string>(recent.begin(), shown), DataType::History, false));
        return;
    }
    // A tab without a recent section gets its label; one whose recent rows were emptied keeps it.
    if (labelIndex < 0) {
        const int contentIndex = IndexOfLabel(contentLabelId);
        // Inserting at the content label's own index pushes that label down, so the new section
        // stands directly above it. Without a content label the section goes to the end.
        labelIndex = contentIndex >= 0 ? contentIndex : displayData.Count();
        historyLabelId = NextId();
        displayData.Insert(labelIndex,
                           std::make_shared<StampLabelCellData>(historyLabelId, std::string(historyLabel), "", false));
    }
    InsertRows(labelIndex + 1, CreateGroupList(recent, DataType::History, false));
}

std::vector<RowRecord> StickerDisplayModel::CreateGroupList(const std::vector<std::string>& urls, DataType type,
                                                            bool isAttention) {
    std::vector<RowRecord> rows;
    // Rounds up: 9 addresses need (9 + 3) / 4 = 3 rows, holding 4, 4 and 1.
    rows.reserve((urls.size() + StickerItemGroupData::MaxListCount - 1) / StickerItemGroupData::MaxListCount);
    for (std::size_t start = 0; start < urls.size(); start += StickerItemGroupData::MaxListCount) {
        const auto end = std::min(urls.size(), start + StickerItemGroupData::MaxListCount);
        rows.push_back(std::make_shared<StickerItemGroupData>(
            NextId(),
            std::vector<std::string>(urls.begin() + static_cast<std::ptrdiff_t>(start),
                                     urls.begin() + static_cast<std::ptrdiff_t>(end)),
            type, isAttention));
    }
    return rows;
}

void StickerDisplayModel::AddRows(std::vector<RowRecord> rows) {
    for (auto& row : rows) displayData.Add(std::move(row));
}

void StickerDisplayModel::InsertRows(int index, std::vector<RowRecord> rows) {
    // The index moves on with each insert, which keeps the rows in their given order.
    for (auto& row : rows) displayData.Insert(index++, std::move(row));
}

void StickerDisplayModel::RemoveRowsOf(DataType type) {
    // Runs from the end, so that a removal does not shift the rows still to be visited.
    for (int i = displayData.Count() - 1; i >= 0; --i) {
        const auto* group = dynamic_cast<const StickerItemGroupData*>(displayData[i].get());
        if (!group || group->type != type) continue;
        displayData.RemoveAt(i);
    }
}

int StickerDisplayModel::IndexOfLabel(std::uint64_t id) const {
    // Zero stands for a label that was never made.
    if (id == 0) return -1;
    for (int i = 0; i < displayData.Count(); ++i)
        if (displayData[i]->id == id && dynamic_cast<const StampLabelCellData*>(displayData[i].get())) return i;
    return -1;
}

int StickerDisplayModel::IndexOfMoreLoad() const {
    for (int i = 0; i < displayData.Count(); ++i)
        if (dynamic_cast<const StampMoreLoadCellData*>(displayData[i].get())) return i;
    return -1;
}

RowRecord StickerDisplayModel::MakeUsingLabel(std::uint64_t id,
                                              const std::optional<std::vector<std::string>>& used) const {
    // A missing list and an empty one give the same sub-label.
    const bool any = used && !used->empty();
    return std::make_shared<StampLabelCellData>(id, std::string(usingLabel),
                                                any ? std::string() : std::string(notUsingLabel), true);
}

RowRecord StickerDisplayModel::MakeMoreLoad(std::vector<std::string> rest) {
    // Taken before the action is built, because the action captures it to find its own row later.
    const auto id = NextId();
    auto action = [this, modelAlive = alive, built = generation, id, rest = std::move(rest)](int index) {
        // The flag is read through its own shared pointer and tested first: `generation` belongs
        // to the model and may only be read while the model exists.
        if (!*modelAlive || built != generation) return;
        int at = IndexOfMoreLoadRow(displayData, index, id);
        if (at < 0) return;
        // The row holds this action: keep it (and so what it captured) until the end of the call.
        const RowRecord self = displayData[at];
        displayData.RemoveAt(at);
        // A handler of the removal may have ended or rebuilt the list.
        if (!*modelAlive || built != generation) return;
        // The removed row's index is reused, so the remaining stickers appear exactly where the
        // button stood.
        InsertRows(at, CreateGroupList(rest, DataType::History, false));
    };
    return std::make_shared<StampMoreLoadCellData>(id, std::move(action));
}

}  // namespace Tamsine::Stamp
