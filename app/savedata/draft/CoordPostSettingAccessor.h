#pragma once

#include <cstdint>
#include <tuple>

#include "app/coord/PublishOption.h"
#include "app/savedata/db/CollectionProvider.h"
#include "app/savedata/record/RecordFields.h"

namespace Tamsine::SaveData {

// The post settings last chosen in the outfit editor: one document, read as the first the
// collection returns; without one every operation starts from the defaults (only writes store
// them). Database failures reach the caller. Main thread only.
class CoordPostSettingAccessor {
public:
    struct PostSettingData {
        std::int32_t Id = 0;
        // Who may mash up the post, and whether fan-club members may too.
        Tamsine::Coord::PublishOption SwitchOption = Tamsine::Coord::PublishOption::All;
        bool SwitchWithFan = false;
        // Who may mix the post, and whether fan-club members may too.
        Tamsine::Coord::PublishOption PairOption = Tamsine::Coord::PublishOption::All;
        bool PairWithFan = false;
        // Keep the four options for the next post.
        bool Save = false;
        // Publishing also dresses the user's avatars in the outfit.
        bool ApplyCoord = true;
        // Starting from the choose-avatar view resets the outfit by the reset switches.
        bool ResetCoord = false;

        static constexpr auto Fields() {
            using T = PostSettingData;
            return std::make_tuple(Field("Id", &T::Id), Field("SwitchOption", &T::SwitchOption),
                                   Field("SwitchWithFan", &T::SwitchWithFan), Field("PairOption", &T::PairOption),
                                   Field("PairWithFan", &T::PairWithFan), Field("Save", &T::Save),
                                   Field("ApplyCoord", &T::ApplyCoord), Field("ResetCoord", &T::ResetCoord));
        }

        friend bool operator==(const PostSettingData&, const PostSettingData&) = default;
    };

    explicit CoordPostSettingAccessor(CollectionProvider<PostSettingData> getCollection)
        : getCollection(std::move(getCollection)) {}

    // The stored document, or a default one that is not written.
    PostSettingData Get() const;
    // Takes the four options and the keep flag from `data`; ApplyCoord and ResetCoord stay.
    void Save(const PostSettingData& data);
    void SaveApplyCoord(bool isApply);
    void SaveCoordReset(bool isOn);
    // Back to All, All without fan-club members and without the keep flag; ApplyCoord and
    // ResetCoord stay.
    void DropSaveFlag();

    const CollectionProvider<PostSettingData> getCollection;
};

}  // namespace Tamsine::SaveData
