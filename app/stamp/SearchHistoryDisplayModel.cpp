/*
 * Builds the past-word rows from plain strings: Init empties the list first, so the ids
 * CreateHistoryData counts up start at 1 on each rebuild.
 */
#include "app/stamp/SearchHistoryDisplayModel.h"

#include <memory>

namespace Tamsine::Stamp {

void SearchHistoryDisplayModel::Clear() {
    displayData.Clear();
    idIndex = 0;
}

void SearchHistoryDisplayModel::Init(const std::vector<std::string>& words) {
    Clear();
    for (const auto& word : words) displayData.Add(CreateHistoryData(word));
}

RowRecord SearchHistoryDisplayModel::CreateHistoryData(const std::string& word) {
    return std::make_shared<UI::StampView::SearchHistoryItemData>(++idIndex, word);
}

}  // namespace Tamsine::Stamp
