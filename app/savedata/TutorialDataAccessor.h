#pragma once

#include <memory>

#include "app/savedata/CollectionProvider.h"
#include "engine/rx/Disposable.h"

namespace Tamsine::SaveData::TutorialData {

// The progress of every first-time tutorial: one document, read once and held until forgotten.
class TutorialDataAccessor : public Engine::IDisposable {
public:
    struct Data;

    explicit TutorialDataAccessor(CollectionProvider<Data> getCollection) : getCollection(std::move(getCollection)) {}

    // Forgets the held document; the next read comes from the file current then.
    void Dispose() override { data_.reset(); }

    const CollectionProvider<Data> getCollection;

private:
    std::shared_ptr<Data> data_;
};

}  // namespace Tamsine::SaveData::TutorialData
