#pragma once

#include <cstdint>

#include "app/savedata/CollectionProvider.h"

namespace Tamsine::SaveData {

// The cached messages of every one-to-one conversation, one collection per partner.
class ChatMessageAccessor {
public:
    struct Message;

    explicit ChatMessageAccessor(PartnerCollectionProvider<Message> getCollection)
        : getCollection(std::move(getCollection)) {}

    // Messages per page.
    const std::int32_t Limit = 20;
    // The partner's collection of the file current at the call.
    const PartnerCollectionProvider<Message> getCollection;
};

}  // namespace Tamsine::SaveData
