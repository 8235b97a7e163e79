#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "app/notification/LocalPushType.h"
#include "app/savedata/db/CollectionProvider.h"
#include "app/savedata/record/RecordFields.h"
#include "engine/core/DateTime.h"

namespace Tamsine::SaveData {

// The local notifications scheduled, kept so that they can be scheduled again.
class LocalPushCacheAccessor {
public:
    struct Data {
        std::int32_t Id = 0;
        LocalPushType Type = LocalPushType::Unknown;
        std::string Title;
        std::string Message;
        // When it is due, local time.
        Engine::DateTime Time = Engine::DateTime::MinValue;

        static constexpr auto Fields() {
            return std::make_tuple(Field("Id", &Data::Id), Field("Type", &Data::Type), Field("Title", &Data::Title),
                                   Field("Message", &Data::Message), Field("Time", &Data::Time));
        }
    };

    // Type, title, message and due time of one notification.
    using Param = std::tuple<LocalPushType, std::string, std::string, Engine::DateTime>;

    explicit LocalPushCacheAccessor(CollectionProvider<Data> getCollection) : getCollection(std::move(getCollection)) {}

    void Add(std::span<const Param> dataParams);
    // Deletes the notifications due before now and returns the others in insertion order.
    std::vector<Data> GetActiveLocalPushes();
    void DeleteByType(LocalPushType type);

    const CollectionProvider<Data> getCollection;
};

}  // namespace Tamsine::SaveData
