#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/EnumInfo.h"
#include "item_enum.pb.h"

namespace Tamsine::Filter {

// The item filter's shared definitions: the sort keys, the default tables and the texts.
class FilterDefine {
public:
    // What an item list is sorted by.
    enum class SortType : std::int32_t { AcquisitionTime = 0, Release = 1, Possessions = 2, LastUseTime = 3 };
    ENGINE_ENUM_IN_CLASS(SortType, AcquisitionTime, Release, Possessions, LastUseTime)

    // The direction of one sort key; None leaves the key out.
    enum class Sort : std::int32_t { None = 0, Asc = 1, Desc = 2 };
    ENGINE_ENUM_IN_CLASS(Sort, None, Asc, Desc)

    // Insertion-ordered tables: their order decides the active sort and the label order.
    using SortTable = std::vector<std::pair<SortType, Sort>>;
    using RarityTable = std::vector<std::pair<pb::ItemRarity::Enum, bool>>;

    // Acquisition time newest first, release time unsorted.
    static const SortTable& DefaultSort();
    // SSR, SR, R, N, all off.
    static const RarityTable& DefaultRarity();

    static constexpr const char* AllRarityText = "すべてのレアリティ";
    static constexpr const char* SortTitle = "並び替え";
    static constexpr const char* RarityFilterTitle = "レアリティで絞り込み";
    static constexpr const char* SearchFilterTitle = "アイテム名で絞り込み";
    static constexpr const char* SearchPlaceHolder = "アイテム名を入力";
    static constexpr const char* CanPresentText = "プレゼント可能";
    static constexpr const char* AllFilterText = "絞り込み";

    // The longest name search kept, in 16-bit units.
    static constexpr int MaxSearchTextLength = 50;

    static bool IsKnown(SortType type);
    static bool IsKnown(Sort sort);
    static bool IsKnownRarity(pb::ItemRarity::Enum rarity);
    // A table as the stores may hand back: only known keys and values, each key at most once.
    static bool IsValid(const SortTable& table);
    static bool IsValid(const RarityTable& table);
};

}  // namespace Tamsine::Filter
