#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/stamp/StampRowData.h"

namespace Tamsine::Stamp {

// The rows of one tab's past search words. Main thread.
class SearchHistoryDisplayModel {
public:
    const RowCollection& DisplayData() const { return displayData; }

    // Empties the rows; ids start again from 1.
    void Clear();
    // One row per word, in the given order.
    void Init(const std::vector<std::string>& words);

private:
    RowRecord CreateHistoryData(const std::string& word);

    std::uint64_t idIndex = 0;
    RowCollection displayData;
};

}  // namespace Tamsine::Stamp
