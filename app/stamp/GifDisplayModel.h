#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/stamp/StampRowData.h"

namespace Tamsine::Stamp {

// The rows of the GIF tab: the two most recently used GIFs (the rest behind a more-load row), the
// content label, then the results in rows of two. Main thread.
class GifDisplayModel {
public:
    using DataType = UI::StampView::GifItemGroupData::DataType;

    static constexpr std::size_t initHistoryCount = 2;
    static constexpr std::string_view historyLabel = "最近";

    GifDisplayModel() = default;
    ~GifDisplayModel();
    GifDisplayModel(const GifDisplayModel&) = delete;
    GifDisplayModel& operator=(const GifDisplayModel&) = delete;

    const RowCollection& DisplayData() const { return displayData; }

    // Empties the rows; ids start again from 1.
    void Clear();
    void Init(std::string_view contentLabel, const std::vector<std::string>& recent);
    // Appends results: a partly filled last result row is filled in place (no notification), the
    // rest become new rows.
    void AddData(const std::vector<std::string>& urls);
    // New rows of up to two GIFs each, with fresh ids, not yet added.
    std::vector<RowRecord> CreateGroupList(const std::vector<std::string>& urls, DataType type);

private:
    std::uint64_t NextId() { return ++idIndex; }
    RowRecord MakeMoreLoad(std::vector<std::string> rest);

    std::uint64_t idIndex = 0;
    // Bumped by Clear, so that a more-load row of an earlier build does nothing.
    std::uint64_t generation = 0;
    RowCollection displayData;
    // Set false when the model goes; more-load actions held by cells then do nothing.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::Stamp
