#pragma once

#include <functional>
#include <memory>

#include "engine/rx/Disposable.h"
#include "proto/auth.pb.h"

namespace Brivel::Net {
class GrpcClient;
}

namespace Tamsine::SaveData {
class NotificationDataAccessor;
namespace PromptData {
class PromptDataAccessor;
}
}  // namespace Tamsine::SaveData

namespace Tamsine::Setting {

// What the settings screens read and store: the push settings and the account-linkage prompt.
// Main thread.
class Model : public Engine::IDisposable {
public:
    using ClientGetter = std::function<std::shared_ptr<Brivel::Net::GrpcClient>()>;

    Model(ClientGetter getClient, SaveData::NotificationDataAccessor& notificationDataAccessor,
          SaveData::PromptData::PromptDataAccessor& promptDataAccessor)
        : getClient(std::move(getClient)),
          notificationDataAccessor(notificationDataAccessor),
          promptDataAccessor(promptDataAccessor) {}
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // Records whether the account link went through (SUCCESS) in the linkage prompt's record,
    // and saves it.
    void UpdateLinkComplete(pb::LinkResponse::ResultType result);

    void Dispose() override { disposed = true; }
    bool IsDisposed() const { return disposed; }

private:
    ClientGetter getClient;
    SaveData::NotificationDataAccessor& notificationDataAccessor;
    SaveData::PromptData::PromptDataAccessor& promptDataAccessor;
    bool disposed = false;
};

}  // namespace Tamsine::Setting
