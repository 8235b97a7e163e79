#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Tamsine::Coord {

// One entry of an item undo step: the item put on (or in), or taken off (or out).
struct CoordHistoryData {
    bool isAttach = false;
    std::string itemId;
    // The rental-shop copy of the item.
    bool isRental = false;

    friend bool operator==(const CoordHistoryData&, const CoordHistoryData&) = default;
};

// One item undo step, its entries in the order recorded.
class CoordHistory {
public:
    void AddAttachHistory(std::string itemId, bool isRental) { historyList.push_back({true, std::move(itemId), isRental}); }
    void AddDetachHistory(std::string itemId, bool isRental) { historyList.push_back({false, std::move(itemId), isRental}); }
    void AddHistory(const std::vector<CoordHistoryData>& entries) {
        historyList.insert(historyList.end(), entries.begin(), entries.end());
    }

    // Attach entries before detach entries, each group in recorded order.
    std::vector<CoordHistoryData> HistoryList() const {
        std::vector<CoordHistoryData> list = AttachHistoryList();
        const std::vector<CoordHistoryData> detached = DetachHistoryList();
        list.insert(list.end(), detached.begin(), detached.end());
        return list;
    }
    std::vector<CoordHistoryData> AttachHistoryList() const { return Where(true, false); }
    std::vector<CoordHistoryData> DetachHistoryList() const { return Where(false, false); }
    // The rental entries, attach entries first.
    std::vector<CoordHistoryData> RentalHistoryList() const {
        std::vector<CoordHistoryData> list = Where(true, true);
        const std::vector<CoordHistoryData> detached = Where(false, true);
        list.insert(list.end(), detached.begin(), detached.end());
        return list;
    }

private:
    std::vector<CoordHistoryData> Where(bool isAttach, bool rentalOnly) const {
        std::vector<CoordHistoryData> list;
        for (const CoordHistoryData& entry : historyList)
            if (entry.isAttach == isAttach && (!rentalOnly || entry.isRental)) list.push_back(entry);
        return list;
    }

    std::vector<CoordHistoryData> historyList;
};

}  // namespace Tamsine::Coord
