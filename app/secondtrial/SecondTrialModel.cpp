/*
 * Gathers the data for a before-and-after view: a thumbnail of an earlier post, and creation
 * parameters for a preview with a newly added avatar. The earlier post comes from the scene
 * arguments or, failing that, from a server request; the preview is built synchronously from the
 * added avatar's record. Results stay in members for the getters to read. A cancellation source
 * and a shared alive flag tie the asynchronous half to the model's lifetime.
 */
#include "app/secondtrial/SecondTrialModel.h"

#include <utility>

#include "app/coord/ClientAvatarPosition.h"
#include "app/coord/Define.h"
#include "app/coord/PostBlurOptionData.h"
#include "app/coord/PostFilterOptionData.h"
#include "app/define/LayerDefine.h"
#include "app/home/HomeSceneParam.h"
#include "app/post/PostThumbInfo.h"
#include "app/user/AvatarData.h"
#include "app/user/ClientUserModel.h"
#include "app/user/IReadOnlyAccount.h"
#include "app/user/ProfileBasicModel.h"
#include "app/user/UserProfileModel.h"
#include "engine/core/Exceptions.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/PostServiceRpcClient.h"
#include "framework/net/RequestArgs.h"

namespace Tamsine::SecondTrial {
namespace {

using Brivel::Net::ErrorNotifyRule;
using Brivel::Net::RequestArgs;
using Brivel::Net::RequestFlag;
using Brivel::Net::RpcResult;

Coord::ClientAvatarPosition PlacementOfSecondTrial(float x, float rotateY, std::int32_t offset) {
    Coord::ClientAvatarPosition position;
    position.Scale = SecondTrialModel::PreviewScale;
    position.X = x;
    position.Y = SecondTrialModel::PreviewY;
    position.RotateY = rotateY;
    position.RotateZ = 0;
    position.Offset = offset;
    position.HeadRotateZ = 0;
    return position;
}

}  // namespace

// The account, the banned list and the profile model are kept as references, so they must outlive
// this model. The client getter is stored and called anew for each fetch.
SecondTrialModel::SecondTrialModel(ClientGetter getClient, const User::IReadOnlyAccount& userAccountModel,
                                   const Master::IBannedGiphyMaster& bannedGiphyMaster,
                                   User::UserProfileModel& profileModel)
    : getClient(std::move(getClient)),
      userAccountModel(userAccountModel),
      bannedGiphyMaster(bannedGiphyMaster),
      profileModel(profileModel) {}

// The flag drops before the cancel, so a coroutine that the cancel resumes already sees that it
// must not touch members.
SecondTrialModel::~SecondTrialModel() {
    *alive = false;
    Dispose();
}

// A solo post wins over a collab post, and the server is asked only when neither argument carries
// one. On a false result the thumbnail of an earlier successful call stays in place.
Engine::Task<bool> SecondTrialModel::TrySetPreviousPostThumbInfo(SceneArgs args,
                                                                 Engine::CancellationToken cancellation) {
    using Param = Home::HomeSceneParam;
    std::shared_ptr<const pb::PostInfo> collabPost;
    if (const auto* collab = Param::Find<Home::CollabFinishedParam>(args, Param::CollabFinishedParamKey))
        collabPost = collab->newPostInfo;
    std::shared_ptr<const pb::PostInfo> post;
    if (const auto* solo = Param::Find<Home::SoloPostFinishedParam>(args, Param::SoloPostFinishedParamKey))
        post = solo->newPostInfo;
    if (!post) post = collabPost;
    if (!post) {
        // This copy lives in the coroutine's frame, so it can still be read after the wait even if
        // the model has been destroyed meanwhile.
        const auto keep = alive;
        Engine::Task<std::shared_ptr<const pb::PostInfo>> fetching = GetLatestPostInfoAsync(cancellation);
        auto fetched = co_await fetching;
        if (!*keep) co_return false;
        post = std::move(fetched);
    }
    // Checked for posts from the arguments too, since image_list(0) needs at least one picture.
    if (!post || post->image_list_size() == 0) co_return false;
    try {
        previousPostThumbInfo = std::make_shared<Post::PostThumbInfo>(post->image_list(0), bannedGiphyMaster);
    } catch (const Engine::ArgumentException&) {
        // A picture kind this client does not know.
        co_return false;
    }
    co_return true;
}

Engine::Task<std::shared_ptr<const pb::PostInfo>> SecondTrialModel::GetLatestPostInfoAsync(
    Engine::CancellationToken cancellation) {
    auto client = getClient ? getClient() : nullptr;
    if (!client) co_return nullptr;
    // Either the caller's token or Dispose ends the request.
    auto linked = Engine::CancellationTokenSource::CreateLinkedTokenSource({cancellation, cts.Token()});
    pb::GetPostListRequest request;
    request.set_mid(userAccountModel.Mid());
    request.set_limit(1);
    request.set_filter_type(pb::GetPostListRequest::ALL);
    Engine::Task<RpcResult<pb::GetPostListResponse>> sending = client->PostService().GetPostListAsync(
        std::move(request),
        std::make_shared<const RequestArgs>(RequestFlag::Default, ErrorNotifyRule::Open, linked.Token()));
    auto result = co_await sending;
    // From here on only locals are read, so resuming after the model's destruction touches no
    // member. A cancelled request yields null even if a response arrived.
    if (linked.IsCancellationRequested() || result.HasError() || !result.Result) co_return nullptr;
    if (result.Result->post_info_size() == 0) co_return nullptr;
    // Shares ownership of the whole response while pointing at its first post, so the post stays
    // valid without being copied.
    co_return std::shared_ptr<const pb::PostInfo>(result.Result, result.Result->mutable_post_info(0));
}

// The order matters: the record is reset first, because both the avatar list and the preview
// parameters are then built from it.
void SecondTrialModel::SetNextPostThumbCreateParams(pb::AddAvatarInfo& avatarInfo) {
    pb::UserAvatarInfo& userAvatar = *avatarInfo.mutable_user_avatar();
    for (pb::EquippedItem& item : *userAvatar.mutable_fashion_list()) {
        item.set_offset(0);
        item.set_scale(0);
        item.set_is_eyebrow_on_hair(false);
        item.set_eye_distance(0);
        item.set_hair_brightness(0);
    }
    *userAvatar.mutable_avatar_position() = pb::AvatarPosition();

    // Looked up before the added avatar joins the list.
    std::shared_ptr<ClientUser::AvatarData> existing;
    std::shared_ptr<ClientUser::AvatarData> added;
    if (ClientUser::ClientUserModel* myself = profileModel.MyselfClientUser()) {
        ClientUser::ClientUserAvatarModel& avatars = myself->BasicModel().avatar;
        existing = avatars.GetOpponent(userAvatar.avatar_id());
        added = avatars.UpdateAvatarData(userAvatar);
    }
    // Covers a missing own user as well as an update that returned nothing, so the added avatar
    // can be dereferenced below.
    if (!added) added = std::make_shared<ClientUser::AvatarData>(userAvatar);

    // A repeated call replaces the earlier preview instead of appending to it.
    nextPostAvatarThumbCreateParams.clear();
    if (existing) {
        // With the header's constants the existing avatar stands at x = -2 turned by 180 degrees
        // with offset 0, and the added one at x = 2 unturned with the avatar offset. Pushing them
        // in this order gives the sequence the getter promises.
        nextPostAvatarThumbCreateParams.push_back(ThumbnailCreator::CreateParameter::CreateFromAvatarData(
            *existing, PlacementOfSecondTrial(-PreviewX, ExistingRotateY, 0)));
        nextPostAvatarThumbCreateParams.push_back(ThumbnailCreator::CreateParameter::CreateFromAvatarData(
            *added, PlacementOfSecondTrial(PreviewX, 0, Coord::Define::AvatarOffset)));
    } else {
        // Nobody to stand beside: the added avatar alone, in the middle of its room.
        nextPostAvatarThumbCreateParams.push_back(
            ThumbnailCreator::CreateParameter::CreateFromAvatarData(*added, PlacementOfSecondTrial(0, 0, 0)));
    }

    // Only the item ids of the room are passed on, in the record's order.
    std::vector<std::string> roomIds;
    roomIds.reserve(static_cast<std::size_t>(avatarInfo.room_list_size()));
    for (const pb::EquippedItem& item : avatarInfo.room_list()) roomIds.push_back(item.id());
    nextPostRoomThumbCreateParam = ThumbnailCreator::CreateRoomParameter(
        std::move(roomIds), Coord::PostBlurOptionData(pb::BlurOption::NONE), Coord::PostFilterOptionData(std::string()),
        std::vector<LayerDefine::LayerType>{LayerDefine::LayerType::RoomFront});

    // Both values read 0 until the first call has reached this point.
    newGetAvatarId = userAvatar.avatar_id();
    newGetAvatarNumber = avatarInfo.add_avatar_number();
}

// May be called repeatedly, as happens when the destructor follows an explicit call. The source is
// not renewed, so later server fetches return null, while posts handed over in the arguments still
// work.
void SecondTrialModel::Dispose() {
    if (!cts.IsCancellationRequested()) cts.Cancel();
}

}  // namespace Tamsine::SecondTrial
