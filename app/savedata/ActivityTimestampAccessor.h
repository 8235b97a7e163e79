#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "app/savedata/db/CollectionProvider.h"
#include "app/savedata/record/RecordFields.h"

namespace Tamsine::SaveData {

// When the user last looked at each kind of activity badge (server milliseconds), one document per
// kind; kinds compare ignoring letter case.
class ActivityTimestampAccessor {
public:
    struct Data {
        std::int32_t Id = 0;
        std::string ActivityType;
        std::int64_t Timestamp = 0;

        static constexpr auto Fields() {
            return std::make_tuple(Field("Id", &Data::Id), Field("ActivityType", &Data::ActivityType),
                                   Field("Timestamp", &Data::Timestamp));
        }
    };

    explicit ActivityTimestampAccessor(CollectionProvider<Data> getCollection) : getCollection(std::move(getCollection)) {}

    void Save(std::string_view activityType, std::int64_t timestamp);
    // True when the kind was never saved or was saved with an earlier timestamp.
    bool HasUpdate(std::string_view activityType, std::int64_t timestamp);

    const CollectionProvider<Data> getCollection;
};

}  // namespace Tamsine::SaveData
