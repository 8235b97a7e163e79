#pragma once

// The row records of the sticker and GIF picker's lists. Header-only, so that the picker's cells
// can name them without linking the stamp library.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/rx/ReactiveCollection.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"

namespace Tamsine::Stamp {

using RowRecord = std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData>;
// The rows of one list, in display order; the same type an AsyncScrollListView binds.
using RowCollection = Engine::Rx::ReactiveCollection<RowRecord>;

}  // namespace Tamsine::Stamp

namespace Tamsine::UI::StampView {

// A section label; isAttention gives it the highlighted background.
class StampLabelCellData : public Brivel::AsyncScrollListView::AsyncListItemData {
public:
    StampLabelCellData(std::uint64_t id, std::string label, std::string subLabel, bool isAttention)
        : AsyncListItemData(id), label(std::move(label)), subLabel(std::move(subLabel)), isAttention(isAttention) {}

    const std::string label;
    const std::string subLabel;
    const bool isAttention;
};

// The button that expands a recent section. The action takes the row's current index.
class StampMoreLoadCellData : public Brivel::AsyncScrollListView::AsyncListItemData {
public:
    StampMoreLoadCellData(std::uint64_t id, std::function<void(int)> moreLoadAction)
        : AsyncListItemData(id), moreLoadAction(std::move(moreLoadAction)) {}

    const std::function<void(int)> moreLoadAction;
};

// One row of stickers. A partly filled result row takes the front of the next page in place, so
// its addresses are not const.
class StickerItemGroupData : public Brivel::AsyncScrollListView::AsyncListItemData {
public:
    enum class DataType : int { History = 0, Remote = 1, Using = 2 };
    static constexpr std::size_t MaxListCount = 4;

    StickerItemGroupData(std::uint64_t id, std::vector<std::string> urls, DataType type, bool isAttention)
        : AsyncListItemData(id), urls(std::move(urls)), type(type), isAttention(isAttention) {}

    std::vector<std::string> urls;
    const DataType type;
    const bool isAttention;
};

// One row of GIFs.
class GifItemGroupData : public Brivel::AsyncScrollListView::AsyncListItemData {
public:
    enum class DataType : int { History = 0, Remote = 1 };
    static constexpr std::size_t MaxListCount = 2;

    GifItemGroupData(std::uint64_t id, std::vector<std::string> urls, DataType type)
        : AsyncListItemData(id), urls(std::move(urls)), type(type) {}

    std::vector<std::string> urls;
    const DataType type;
};

// One past search word.
class SearchHistoryItemData : public Brivel::AsyncScrollListView::AsyncListItemData {
public:
    SearchHistoryItemData(std::uint64_t id, std::string word) : AsyncListItemData(id), word(std::move(word)) {}

    const std::string word;
};

}  // namespace Tamsine::UI::StampView

namespace Tamsine::Stamp {

// Where the more-load row `id` stands now, or -1. A cell's index may be stale, so `hint` is only
// tried first and the row itself decides.
inline int IndexOfMoreLoadRow(const RowCollection& rows, int hint, std::uint64_t id) {
    const auto isThisRow = [&](int at) {
        return at >= 0 && at < rows.Count() && rows[at]->id == id &&
               dynamic_cast<const UI::StampView::StampMoreLoadCellData*>(rows[at].get());
    };
    if (isThisRow(hint)) return hint;
    for (int i = 0; i < rows.Count(); ++i)
        if (isThisRow(i)) return i;
    return -1;
}

}  // namespace Tamsine::Stamp
