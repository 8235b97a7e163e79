/*
 * Defines how tutorial progress is laid out as a record, and the accessor that loads, shares and
 * saves it. Every struct stored here lists its members in Fields(), pairs of a stored name and a
 * member pointer that DocumentMapper walks to write and to read. A getter loads the document
 * through Held when none is held, then returns a pointer into it; the caller changes the part in
 * place and calls Save. Save has to come before Dispose, because afterwards there is nothing held
 * to write.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <tuple>

#include "app/savedata/db/CollectionProvider.h"
#include "app/savedata/record/RecordFields.h"
#include "engine/rx/Disposable.h"

namespace Tamsine::SaveData::TutorialData {

// One part per first-time tutorial: flags turn true once, counters only grow.

struct PostData {
    // These initializers are also what a read falls back on. Deserialize builds a fresh part and
    // ReadField skips a name that is missing or null, so a PostData stored without LikeCount reads
    // it as 0.
    bool IsOpenSharingView = false;
    std::int32_t PostSwipeCountUntilOpenSharingView = 0;
    bool IsLookUsingItemListOnce = false;
    bool IsClickShareButtonOnce = false;
    bool IsOpenProfileView = false;
    bool IsLikeOnce = false;
    std::int32_t LikeCount = 0;
    bool IsTutorialPopShownOnce = false;
    bool IsOpenNoticeView = false;
    bool IsRewardActivitySelected = false;
    bool IsOpenSubMenu = false;

    // A member left out of this list is neither written nor read. Changing a name cuts off the
    // values stored under the old one, and the field then reads as its initializer.
    static constexpr auto Fields() {
        using D = PostData;
        // Fields are written in this order but looked up by name when read, so reordering them
        // changes the stored text and not the values read back.
        return std::make_tuple(
            Field("IsOpenSharingView", &D::IsOpenSharingView),
            Field("PostSwipeCountUntilOpenSharingView", &D::PostSwipeCountUntilOpenSharingView),
            Field("IsLookUsingItemListOnce", &D::IsLookUsingItemListOnce),
            Field("IsClickShareButtonOnce", &D::IsClickShareButtonOnce),
            Field("IsOpenProfileView", &D::IsOpenProfileView), Field("IsLikeOnce", &D::IsLikeOnce),
            Field("LikeCount", &D::LikeCount), Field("IsTutorialPopShownOnce", &D::IsTutorialPopShownOnce),
            Field("IsOpenNoticeView", &D::IsOpenNoticeView),
            Field("IsRewardActivitySelected", &D::IsRewardActivitySelected), Field("IsOpenSubMenu", &D::IsOpenSubMenu));
    }
};

// False flags and zero counters are written out too, since the mapper leaves out only empty values
// such as "" or an optional without a value.
struct PostCreationData {
    std::int32_t PostSwipeCountUntilCreatePost = 0;
    bool IsClickCreateButtonPostOnce = false;
    bool IsCustomAvatarFromChoiceViewOnce = false;
    bool IsOpenPostCreateMenuOnce = false;
    std::int32_t PostCreateCount = 0;
    bool IsShowItemIntroPopupOnce = false;
    bool IsShowSecondAvatarIntroPopupOnce = false;
    bool IsShowChangeAvatarPopupOnce = false;
    bool IsShowItemSelectPopupOnce = false;
    bool WasCategoryTabDescriptionDisplayed = false;
    bool IsSelectAvatarAccessoryTabOnce = false;
    bool IsSelectFacePartsCategoryOnce = false;
    bool IsShowFinishCoordTutorial = false;
    bool HasCreatedMultiPostOnce = false;
    bool IsShowDecoListTutorial = false;
    bool HasShowedSelectAddAvatarOnce = false;

    static constexpr auto Fields() {
        using D = PostCreationData;
        // Sixteen entries for the sixteen members above; a new member needs its own entry to be
        // stored.
        return std::make_tuple(
            Field("PostSwipeCountUntilCreatePost", &D::PostSwipeCountUntilCreatePost),
            Field("IsClickCreateButtonPostOnce", &D::IsClickCreateButtonPostOnce),
            Field("IsCustomAvatarFromChoiceViewOnce", &D::IsCustomAvatarFromChoiceViewOnce),
            Field("IsOpenPostCreateMenuOnce", &D::IsOpenPostCreateMenuOnce),
            Field("PostCreateCount", &D::PostCreateCount),
            Field("IsShowItemIntroPopupOnce", &D::IsShowItemIntroPopupOnce),
            Field("IsShowSecondAvatarIntroPopupOnce", &D::IsShowSecondAvatarIntroPopupOnce),
            Field("IsShowChangeAvatarPopupOnce", &D::IsShowChangeAvatarPopupOnce),
            Field("IsShowItemSelectPopupOnce", &D::IsShowItemSelectPopupOnce),
            Field("WasCategoryTabDescriptionDisplayed", &D::WasCategoryTabDescriptionDisplayed),
            Field("IsSelectAvatarAccessoryTabOnce", &D::IsSelectAvatarAccessoryTabOnce),
            Field("IsSelectFacePartsCategoryOnce", &D::IsSelectFacePartsCategoryOnce),
            Field("IsShowFinishCoordTutorial", &D::IsShowFinishCoordTutorial),
            Field("HasCreatedMultiPostOnce", &D::HasCreatedMultiPostOnce),
            Field("IsShowDecoListTutorial", &D::IsShowDecoListTutorial),
            Field("HasShowedSelectAddAvatarOnce", &D::HasShowedSelectAddAvatarOnce));
    }
};

struct ShopData {
    bool IsOpenShopConfirmViewFirst = false;
    bool IsOpenSpinBonusPopOnce = false;
    // A stored value outside 32 bits throws instead of wrapping: 2147483648 ends in a
    // SerializationException that names ShopData, then SpinCount.
    std::int32_t SpinCount = 0;
    bool HasOpenRentalPostCreateOnce = false;

    static constexpr auto Fields() {
        using D = ShopData;
        return std::make_tuple(Field("IsOpenShopConfirmViewFirst", &D::IsOpenShopConfirmViewFirst),
                               Field("IsOpenSpinBonusPopOnce", &D::IsOpenSpinBonusPopOnce),
                               Field("SpinCount", &D::SpinCount),
                               Field("HasOpenRentalPostCreateOnce", &D::HasOpenRentalPostCreateOnce));
    }
};

// Stored as an embedded document even with a single flag: a new part is written as
// {"IsWishOnce":false}.
struct ItemData {
    bool IsWishOnce = false;
    static constexpr auto Fields() { return std::make_tuple(Field("IsWishOnce", &ItemData::IsWishOnce)); }
};

struct ChallengeData {
    // A stored null leaves this false, but a number such as 1 throws, because a bool is read only
    // from true or false.
    bool IsOpenChallengeView = false;
    static constexpr auto Fields() {
        return std::make_tuple(Field("IsOpenChallengeView", &ChallengeData::IsOpenChallengeView));
    }
};

struct AchievementData {
    bool IsOpenAchievementView = false;
    static constexpr auto Fields() {
        return std::make_tuple(Field("IsOpenAchievementView", &AchievementData::IsOpenAchievementView));
    }
};

struct InventoryData {
    bool IsOpenInventoryView = false;
    static constexpr auto Fields() {
        return std::make_tuple(Field("IsOpenInventoryView", &InventoryData::IsOpenInventoryView));
    }
};

// The progress of every first-time tutorial: one document, read (or created) on the first part
// asked for, held and handed out in parts that callers change in place, written back whole by
// Save. A part stays valid after the document is forgotten, but is then no longer saved.
class TutorialDataAccessor : public Engine::IDisposable {
public:
    // The parts are held by value, so a pointer to one stays good for as long as this object
    // lives. PartOf relies on that when it shares the ownership of the whole.
    struct Data {
        // The key of the document. DocumentMapper leaves it out of the document's text unless
        // asked for it, and does not set it when reading.
        std::int32_t Id = 0;
        // The types carry their namespace because each member has the name of its own type, which
        // inside Data would otherwise mean the member.
        TutorialData::PostData PostData;
        TutorialData::PostCreationData PostCreationData;
        TutorialData::ShopData ShopData;
        TutorialData::ItemData ItemData;
        TutorialData::ChallengeData ChallengeData;
        TutorialData::AchievementData AchievementData;
        TutorialData::InventoryData InventoryData;

        // A part missing from a stored document keeps its defaults as a whole, so a part can be
        // added here without converting what is already stored.
        static constexpr auto Fields() {
            return std::make_tuple(Field("Id", &Data::Id), Field("PostData", &Data::PostData),
                                   Field("PostCreationData", &Data::PostCreationData),
                                   Field("ShopData", &Data::ShopData), Field("ItemData", &Data::ItemData),
                                   Field("ChallengeData", &Data::ChallengeData),
                                   Field("AchievementData", &Data::AchievementData),
                                   Field("InventoryData", &Data::InventoryData));
        }
    };

    // An empty function is not noticed here; calling it on the first read throws
    // std::bad_function_call.
    explicit TutorialDataAccessor(CollectionProvider<Data> getCollection) : getCollection(std::move(getCollection)) {}

    // Repeated calls give pointers to the same held part, so callers see each other's changes
    // before anything is saved.
    std::shared_ptr<TutorialData::PostData> GetPostData();
    std::shared_ptr<TutorialData::PostCreationData> GetPostCreationData();
    std::shared_ptr<TutorialData::ShopData> GetShopData();
    std::shared_ptr<TutorialData::ItemData> GetItemData();
    std::shared_ptr<TutorialData::ChallengeData> GetChallengeData();
    std::shared_ptr<TutorialData::AchievementData> GetAchievementData();
    std::shared_ptr<TutorialData::InventoryData> GetInventoryData();

    // Writes the held document back whole; nothing when none is held.
    void Save();
    // Forgets the held document; the next read comes from the file current then.
    void Dispose() override { data_.reset(); }
    // Asks without loading, unlike the getters, which read or insert the document.
    bool IsHeld() const { return data_ != nullptr; }

    // Being const, it cannot be replaced after construction, and the accessor cannot be assigned
    // to.
    const CollectionProvider<Data> getCollection;

private:
    // The reference is good only while data_ or a part keeps the document alive.
    Data& Held();
    // Defined in the .cpp file, so it can be used only there.
    template <class Part>
    std::shared_ptr<Part> PartOf(Part Data::*part);

    // Null means nothing is held. After Dispose and a new read, old and new parts belong to
    // different objects: raising LikeCount through an old part leaves the new one unchanged.
    std::shared_ptr<Data> data_;
};

}  // namespace Tamsine::SaveData::TutorialData
