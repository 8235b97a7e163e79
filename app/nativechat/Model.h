#pragma once

#include <functional>
#include <memory>

namespace Brivel::Net {
class IGrpcClient;
}

namespace Tamsine {
namespace Master {
class IBannedGiphyMaster;
}
namespace SaveData {
class ChatMessageAccessor;
}
namespace User {
class IReadOnlyUserModel;
}
}  // namespace Tamsine

namespace Tamsine::NativeChat {

// The messages of the open chat room and the stored drafts of every room. Main thread.
class Model {
public:
    using GetClient = std::function<std::shared_ptr<Brivel::Net::IGrpcClient>()>;

    // Everything is borrowed and must outlive the model.
    Model(GetClient getClient, const User::IReadOnlyUserModel& userModel, SaveData::ChatMessageAccessor& chatMessageAccessor,
          const Master::IBannedGiphyMaster& bannedGiphyMaster);
    ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    void Dispose() { disposed = true; }
    bool IsDisposed() const { return disposed; }

private:
    [[maybe_unused]] GetClient getClient;
    [[maybe_unused]] const User::IReadOnlyUserModel& userModel;
    [[maybe_unused]] SaveData::ChatMessageAccessor& chatMessageAccessor;
    [[maybe_unused]] const Master::IBannedGiphyMaster& bannedGiphyMaster;
    bool disposed = false;
};

}  // namespace Tamsine::NativeChat
