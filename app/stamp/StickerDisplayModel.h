#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/stamp/IGiphyStickerLoader.h"
#include "app/stamp/StampRowData.h"

namespace Tamsine::Stamp {

// The rows of the sticker tab, top to bottom: the stickers used in this outfit, the recently used
// ones (12 at first, the rest behind a more-load row), the content label, then the results in rows
// of four. Sections change row by row; the collection is never rebuilt. Main thread.
class StickerDisplayModel final : public IStickerRows {
public:
    using DataType = UI::StampView::StickerItemGroupData::DataType;

    static constexpr std::size_t initHistoryCount = 12;
    static constexpr std::string_view usingLabel = "使用中";
    static constexpr std::string_view notUsingLabel = "使用しているデコはありません";
    static constexpr std::string_view historyLabel = "最近";

    StickerDisplayModel() = default;
    ~StickerDisplayModel() override;
    StickerDisplayModel(const StickerDisplayModel&) = delete;
    StickerDisplayModel& operator=(const StickerDisplayModel&) = delete;

    const RowCollection& DisplayData() const { return displayData; }

    // Empties the rows; ids start again from 1.
    void Clear() override;
    // Rebuilds every section. Without `used` there is no used section.
    void Init(std::string_view contentLabel, const std::vector<std::string>& recent,
              const std::optional<std::vector<std::string>>& used);
    // Appends results: a partly filled last result row is filled in place (no notification), the
    // rest become new rows.
    void AddData(const std::vector<std::string>& urls) override;
    // Replaces the used section; its label's sub-label follows the new list.
    void ReloadUsing(const std::optional<std::vector<std::string>>& used);
    // Replaces the recent rows. A pending more-load row keeps the list it was built with.
    void ReloadHistory(const std::vector<std::string>& recent);
    // New rows of up to four stickers each, with fresh ids, not yet added.
    std::vector<RowRecord> CreateGroupList(const std::vector<std::string>& urls, DataType type, bool isAttention);

private:
    std::uint64_t NextId() { return ++idIndex; }
    void AddRows(std::vector<RowRecord> rows);
    void InsertRows(int index, std::vector<RowRecord> rows);
    void RemoveRowsOf(DataType type);
    int IndexOfLabel(std::uint64_t id) const;
    int IndexOfMoreLoad() const;
    RowRecord MakeUsingLabel(std::uint64_t id, const std::optional<std::vector<std::string>>& used) const;
    RowRecord MakeMoreLoad(std::vector<std::string> rest);

    std::uint64_t idIndex = 0;
    std::uint64_t usingLabelId = 0;
    std::uint64_t historyLabelId = 0;
    std::uint64_t contentLabelId = 0;
    // Bumped by Clear, so that a more-load row of an earlier build does nothing.
    std::uint64_t generation = 0;
    RowCollection displayData;
    // Set false when the model goes; more-load actions held by cells then do nothing.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::Stamp
