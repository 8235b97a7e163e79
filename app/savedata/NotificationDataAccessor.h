#pragma once

#include "app/savedata/CollectionProvider.h"

namespace Tamsine::SaveData {

// The push settings mirrored from the server and the two local reminder switches.
class NotificationDataAccessor {
public:
    struct NotificationReceiveData;

    explicit NotificationDataAccessor(CollectionProvider<NotificationReceiveData> getCollection) : getCollection(std::move(getCollection)) {}

    const CollectionProvider<NotificationReceiveData> getCollection;
};

}  // namespace Tamsine::SaveData
