/*
 * Loads the single tutorial document on first demand, keeps it in data_ and hands out pointers
 * into it. Changes made through those pointers reach the collection only through Save.
 */
#include "app/savedata/TutorialDataAccessor.h"

namespace Tamsine::SaveData::TutorialData {

TutorialDataAccessor::Data& TutorialDataAccessor::Held() {
    if (data_) return *data_;
    auto collection = getCollection();
    auto stored = collection.Query().First();
    if (!stored) {
        stored.emplace();
        // Save only updates, so a new document is inserted here, before it is held.
        collection.Insert(*stored);
    }
    data_ = std::make_shared<Data>(std::move(*stored));
    return *data_;
}

// The part shares the document's lifetime, so it outlives a forget of the document.
template <class Part>
std::shared_ptr<Part> TutorialDataAccessor::PartOf(Part Data::*part) {
    // Held has to run first: it may be what fills data_, which the pointer below then co-owns
    // while pointing at one member.
    Data& held = Held();
    return std::shared_ptr<Part>(data_, &(held.*part));
}

std::shared_ptr<PostData> TutorialDataAccessor::GetPostData() { return PartOf(&Data::PostData); }
std::shared_ptr<PostCreationData> TutorialDataAccessor::GetPostCreationData() {
    return PartOf(&Data::PostCreationData);
}
std::shared_ptr<ShopData> TutorialDataAccessor::GetShopData() { return PartOf(&Data::ShopData); }
std::shared_ptr<ItemData> TutorialDataAccessor::GetItemData() { return PartOf(&Data::ItemData); }
std::shared_ptr<ChallengeData> TutorialDataAccessor::GetChallengeData() { return PartOf(&Data::ChallengeData); }
std::shared_ptr<AchievementData> TutorialDataAccessor::GetAchievementData() {
    return PartOf(&Data::AchievementData);
}
std::shared_ptr<InventoryData> TutorialDataAccessor::GetInventoryData() { return PartOf(&Data::InventoryData); }

void TutorialDataAccessor::Save() {
    // Without this check a Save before the first getter would dereference null.
    if (data_) getCollection().Update(*data_);
}

}  // namespace Tamsine::SaveData::TutorialData
