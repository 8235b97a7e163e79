/*
 * Declares the record of one post's like count and the accessor that saves, reads and clears such
 * records.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "app/savedata/db/CollectionProvider.h"
#include "app/savedata/record/RecordFields.h"

namespace Tamsine::SaveData {

// The like count last seen of each of the user's own posts.
class SelfPostLikeCountAccessor {
public:
    struct Data {
        std::int32_t Id = 0;
        // The lookup key; Save adds an entry only when none has this value.
        std::string PostId;
        std::int64_t LikeCount = 0;

        static constexpr auto Fields() {
            return std::make_tuple(Field("Id", &Data::Id), Field("PostId", &Data::PostId),
                                   Field("LikeCount", &Data::LikeCount));
        }
    };

    explicit SelfPostLikeCountAccessor(CollectionProvider<Data> getCollection) : getCollection(std::move(getCollection)) {}

    // The given count replaces the stored one, even when it is lower.
    void Save(std::string_view postId, std::int64_t likeCount);
    // 0 when none is stored.
    std::int64_t GetLikeCount(std::string_view postId);
    void ClearAll();

    const CollectionProvider<Data> getCollection;
};

}  // namespace Tamsine::SaveData
