#pragma once

// The picker's rows as short texts, and the taps a cell makes, for the display row and model tests.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "app/stamp/StampRowData.h"

namespace StampTesting {

using Strings = std::vector<std::string>;
using Tamsine::Stamp::RowCollection;
using Tamsine::Stamp::RowRecord;
using Tamsine::UI::StampView::GifItemGroupData;
using Tamsine::UI::StampView::SearchHistoryItemData;
using Tamsine::UI::StampView::StampLabelCellData;
using Tamsine::UI::StampView::StampMoreLoadCellData;
using Tamsine::UI::StampView::StickerItemGroupData;

inline const char* TypeName(StickerItemGroupData::DataType type) {
    switch (type) {
        case StickerItemGroupData::DataType::History: return "history";
        case StickerItemGroupData::DataType::Remote: return "remote";
        case StickerItemGroupData::DataType::Using: return "using";
    }
    return "?";
}

// One row as a short text: "label 最近", "label! 使用中 / <sub-label>" (attention look),
// "history 4" (a row of four recent stickers), "using! 1", "gif remote 2", "more", "word <word>".
inline std::string Describe(const RowRecord& row) {
    if (const auto* label = dynamic_cast<const StampLabelCellData*>(row.get()))
        return std::string(label->isAttention ? "label! " : "label ") + label->label +
               (label->subLabel.empty() ? "" : " / " + label->subLabel);
    if (const auto* stickers = dynamic_cast<const StickerItemGroupData*>(row.get()))
        return std::string(TypeName(stickers->type)) + (stickers->isAttention ? "! " : " ") +
               std::to_string(stickers->urls.size());
    if (const auto* gifs = dynamic_cast<const GifItemGroupData*>(row.get()))
        return std::string("gif ") + (gifs->type == GifItemGroupData::DataType::History ? "history " : "remote ") +
               std::to_string(gifs->urls.size());
    if (dynamic_cast<const StampMoreLoadCellData*>(row.get())) return "more";
    if (const auto* word = dynamic_cast<const SearchHistoryItemData*>(row.get())) return "word " + word->word;
    return "?";
}

inline Strings Layout(const RowCollection& rows) {
    Strings layout;
    for (const auto& row : rows) layout.push_back(Describe(row));
    return layout;
}

inline std::vector<std::uint64_t> RowIds(const RowCollection& rows) {
    std::vector<std::uint64_t> ids;
    for (const auto& row : rows) ids.push_back(row->id);
    return ids;
}

inline bool IdsUnique(const RowCollection& rows) {
    std::set<std::uint64_t> seen;
    for (const auto& row : rows)
        if (!seen.insert(row->id).second) return false;
    return true;
}

// The addresses of the sticker rows of one type, in row order.
inline Strings StickersOf(const RowCollection& rows, StickerItemGroupData::DataType type) {
    Strings urls;
    for (const auto& row : rows)
        if (const auto* group = dynamic_cast<const StickerItemGroupData*>(row.get()); group && group->type == type)
            urls.insert(urls.end(), group->urls.begin(), group->urls.end());
    return urls;
}

inline Strings GifsOf(const RowCollection& rows, GifItemGroupData::DataType type) {
    Strings urls;
    for (const auto& row : rows)
        if (const auto* group = dynamic_cast<const GifItemGroupData*>(row.get()); group && group->type == type)
            urls.insert(urls.end(), group->urls.begin(), group->urls.end());
    return urls;
}

inline int IndexOfMoreLoad(const RowCollection& rows) {
    for (int i = 0; i < rows.Count(); ++i)
        if (dynamic_cast<const StampMoreLoadCellData*>(rows[i].get())) return i;
    return -1;
}

// Taps the more-load row as its cell does: with the row's current index.
inline void TapMoreLoad(const RowCollection& rows, int index) {
    const RowRecord row = rows[index];
    static_cast<const StampMoreLoadCellData&>(*row).moreLoadAction(index);
}

// The words of a search history list, in order.
inline Strings Words(const RowCollection& rows) {
    Strings words;
    for (const auto& row : rows)
        if (const auto* item = dynamic_cast<const SearchHistoryItemData*>(row.get())) words.push_back(item->word);
    return words;
}

}  // namespace StampTesting
