#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "app/savedata/db/CollectionProvider.h"
#include "app/savedata/record/RecordFields.h"

namespace Tamsine::SaveData {

// A set of texts kept in insertion order, one collection per set (viewed posts, new items, closed
// campaigns). Values compare ignoring letter case.
class SimpleStringAccessor {
public:
    struct Data {
        std::int32_t Id = 0;
        std::string Value;

        static constexpr auto Fields() { return std::make_tuple(Field("Id", &Data::Id), Field("Value", &Data::Value)); }
    };

    explicit SimpleStringAccessor(CollectionProvider<Data> getCollection) : getCollection(std::move(getCollection)) {}

    // Adds the value unless it is stored.
    void Save(std::string_view value);
    // Replaces the set by the values, in order, each once.
    void Update(std::span<const std::string> values);
    std::vector<std::string> GetAll();
    // Deletes the values given; values stored since they were read stay.
    void Remove(std::span<const std::string> values);
    void ClearAll();

    const CollectionProvider<Data> getCollection;
};

}  // namespace Tamsine::SaveData
