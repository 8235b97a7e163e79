#include "app/nativechat/Model.h"

#include <utility>

namespace Tamsine::NativeChat {

Model::Model(GetClient getClient, const User::IReadOnlyUserModel& userModel, SaveData::ChatMessageAccessor& chatMessageAccessor,
             const Master::IBannedGiphyMaster& bannedGiphyMaster)
    : getClient(std::move(getClient)),
      userModel(userModel),
      chatMessageAccessor(chatMessageAccessor),
      bannedGiphyMaster(bannedGiphyMaster) {}

Model::~Model() = default;

}  // namespace Tamsine::NativeChat
