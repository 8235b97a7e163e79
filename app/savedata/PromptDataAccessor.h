#pragma once

#include <cstdint>
#include <memory>
#include <tuple>

#include "app/savedata/db/CollectionProvider.h"
#include "app/savedata/record/RecordFields.h"
#include "engine/rx/Disposable.h"

namespace Tamsine::SaveData::PromptData {

// The store review prompt.
struct PromptReviewData {
    // Milliseconds since 1970 UTC at which the current wait began; 0: not started.
    std::int64_t BaseTimeStampMillis = 0;
    bool AlreadyFirstShow = false;
    // Posts published since the wait began.
    std::int32_t PostCount = 0;
    bool NoShow = false;

    static constexpr auto Fields() {
        using D = PromptReviewData;
        return std::make_tuple(Field("BaseTimeStampMillis", &D::BaseTimeStampMillis),
                               Field("AlreadyFirstShow", &D::AlreadyFirstShow), Field("PostCount", &D::PostCount),
                               Field("NoShow", &D::NoShow));
    }
};

// The suggestion to link the account to an external sign-in.
struct PromptLinkageData {
    std::int64_t BaseTimeStampMillis = 0;
    bool IsComplete = false;
    bool AlreadyFirstPrompt = false;

    static constexpr auto Fields() {
        using D = PromptLinkageData;
        return std::make_tuple(Field("BaseTimeStampMillis", &D::BaseTimeStampMillis),
                               Field("IsComplete", &D::IsComplete), Field("AlreadyFirstPrompt", &D::AlreadyFirstPrompt));
    }
};

// The state of the review and account-linkage prompts: one document, read (or created) on the
// first part asked for, held, and written back whole by Save. A part stays valid after the
// document is forgotten, but is then no longer saved.
class PromptDataAccessor : public Engine::IDisposable {
public:
    struct Data {
        std::int32_t Id = 0;
        PromptReviewData ReviewData;
        PromptLinkageData LinkageData;

        static constexpr auto Fields() {
            return std::make_tuple(Field("Id", &Data::Id), Field("ReviewData", &Data::ReviewData),
                                   Field("LinkageData", &Data::LinkageData));
        }
    };

    explicit PromptDataAccessor(CollectionProvider<Data> getCollection) : getCollection(std::move(getCollection)) {}

    std::shared_ptr<PromptReviewData> GetReviewData();
    std::shared_ptr<PromptLinkageData> GetLinkageData();

    // Writes the held document back whole; nothing when none is held.
    void Save();
    // Forgets the held document; the next read comes from the file current then.
    void Dispose() override { data_.reset(); }
    bool IsHeld() const { return data_ != nullptr; }

    const CollectionProvider<Data> getCollection;

private:
    Data& Held();

    std::shared_ptr<Data> data_;
};

}  // namespace Tamsine::SaveData::PromptData
