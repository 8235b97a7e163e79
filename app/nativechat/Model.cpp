#include "app/nativechat/Model.h"

#include <utility>

namespace Tamsine::NativeChat {

Model::Model(GetClient getClient, const User::IReadOnlyUserModel& userModel, SaveData::ChatMessageAccessor& chatMessageAccessor,
             const Master::IBannedGiphyMaster& bannedGiphyMaster)
    : getClient(std::move(getClient)),
      userModel(userModel),
      chatMessageCache(chatMessageAccessor),
      bannedGiphyMaster(bannedGiphyMaster) {}

struct Model::Pending {};

Model::~Model() = default;

void Model::Dispose() {}

}  // namespace Tamsine::NativeChat
