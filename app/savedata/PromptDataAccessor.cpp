/*
 * Loads the prompt document once, hands out its parts as pointers into that held copy, and writes
 * the copy back on Save.
 */
#include "app/savedata/PromptDataAccessor.h"

namespace Tamsine::SaveData::PromptData {

PromptDataAccessor::Data& PromptDataAccessor::Held() {
    if (data_) return *data_;
    auto collection = getCollection();
    auto stored = collection.Query().First();
    if (!stored) {
        stored.emplace();
        // The defaults are inserted at once because Save only updates and needs an existing
        // document.
        collection.Insert(*stored);
    }
    data_ = std::make_shared<Data>(std::move(*stored));
    return *data_;
}

// Parts share the document's lifetime, so they outlive a forget of the document.
std::shared_ptr<PromptReviewData> PromptDataAccessor::GetReviewData() {
    Data& held = Held();
    // Held fills data_, so it must run before data_ is shared here.
    return std::shared_ptr<PromptReviewData>(data_, &held.ReviewData);
}

std::shared_ptr<PromptLinkageData> PromptDataAccessor::GetLinkageData() {
    Data& held = Held();
    return std::shared_ptr<PromptLinkageData>(data_, &held.LinkageData);
}

void PromptDataAccessor::Save() {
    if (data_) getCollection().Update(*data_);
}

}  // namespace Tamsine::SaveData::PromptData
