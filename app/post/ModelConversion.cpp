// The list's conversion of wire posts into records, and the like toggle of each record.
#include <limits>

#include "app/master/IBannedGiphyMaster.h"
#include "app/master/IMasterHandler.h"
#include "app/post/Model.h"
#include "app/savedata/TrackEventCountAccessor.h"
#include "app/user/ClientUserModel.h"
#include "app/user/IReadOnlyAccount.h"
#include "app/user/UserFavoritePostModel.h"
#include "app/user/UserFollowModel.h"
#include "app/utility/ToggleModel.h"
#include "framework/core/R7Debug.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/GrpcClientException.h"
#include "framework/net/PostServiceRpcClient.h"
#include "framework/net/RequestArgs.h"

namespace Tamsine::Post {
namespace {

using Brivel::Net::RpcResult;
using LikeToggle = ToggleModel<pb::LikeToPostResponse, pb::UnlikeToPostResponse>;

// A list without master data bans nothing.
class NoBannedGiphy final : public Master::IBannedGiphyMaster {
public:
    bool Contains(std::string_view) const override { return false; }
};

// Completes with a not-reachable error instead of touching a list that is gone. It is a template
// because like and unlike answers have different types.
template <class T>
Engine::Task<RpcResult<T>> NotReachableOfLike() {
    co_return RpcResult<T>(Brivel::Net::GrpcClientException::CreateNotReachable());
}

// Content outside these five cases, including a picture with no content set, gives nullopt, which
// ConvertPostInfo turns into a record of type None.
std::optional<PostInfo::PostType> KindOfPicture(const pb::PostImage& image) {
    switch (image.content_case()) {
        case pb::PostImage::kSoloV2: return PostInfo::PostType::Solo;
        case pb::PostImage::kMixV2: return PostInfo::PostType::Mix;
        case pb::PostImage::kMashUpV2: return PostInfo::PostType::Mashup;
        case pb::PostImage::kShopSoloV2: return PostInfo::PostType::ShopSolo;
        case pb::PostImage::kShopMixV2: return PostInfo::PostType::ShopMix;
        default: return std::nullopt;
    }
}

// A record with only its id and pin state: a post no longer there, or one without pictures.
std::shared_ptr<PostInfo> PlaceholderPost(const std::string& postId, PostInfo::PostType postType, bool isPinned) {
    // Owner, origin owner, like toggle and favourite toggle are all null here, so code that reads
    // a record must check them before use. The origin post id is the post's own id.
    return std::make_shared<PostInfo>(postId, postId, pb::NoPostReasonType::NONE, PostInfo::ThumbInfos{}, 0, "", false,
                                      false, nullptr, nullptr, nullptr, 0, 0, postType, nullptr,
                                      pb::PostLabelType::NONE, 0, 0, isPinned, false, pb::MixMashUpPublishOption::ALL,
                                      pb::MixMashUpPublishOption::ALL, "", "", std::vector<std::string>{}, 0);
}

// What a mix and a mash-up share.
template <class Collab>
struct CollabFields {
    // The reference members point into the wire message and copy nothing, so an instance must not
    // outlive the message it was built from. ConvertUserPost reads it at once and copies what it
    // keeps.
    const pb::UserProfileSummary& postProfile;
    // Null when the message carries no origin profile, so that a missing profile is not mistaken
    // for an empty one.
    const pb::UserProfileSummary* originProfile;
    const std::string& originPostId;
    pb::NoPostReasonType::Enum noOriginPostReason;
    const std::string& originThumbUrl;
    bool isOriginRental;

    explicit CollabFields(const Collab& collab)
        : postProfile(collab.post_profile()),
          originProfile(collab.has_original_post_profile() ? &collab.original_post_profile() : nullptr),
          originPostId(collab.original_post_id()),
          noOriginPostReason(collab.no_original_post_reason()),
          originThumbUrl(collab.original_post_thumb_url()),
          isOriginRental(collab.is_original_post_use_rental()) {}
};

}  // namespace

// Sorts a wire post into one of three results: a placeholder, a shop post or a user post. It does
// not list the record, but the user models made on the way are registered with the list.
Model::PostInfoPtr Model::ConvertPostInfo(const pb::PostInfo& postInfo) {
    // Checked before the pictures, so a deleted, blocked or withdrawn post becomes a placeholder
    // even if the answer still carries pictures for it. Other reasons go on to the normal
    // conversion.
    switch (postInfo.no_post_reason()) {
        case pb::NoPostReasonType::DELETED:
        case pb::NoPostReasonType::BLOCK:
        case pb::NoPostReasonType::WITHDRAW:
            return PlaceholderPost(postInfo.post_id(), PostInfo::PostType::DeletedPost, postInfo.is_pinned());
        default: break;
    }
    // The first picture alone decides the kind.
    const auto kind = postInfo.image_list_size() > 0 ? KindOfPicture(postInfo.image_list(0)) : std::nullopt;
    // Passing this line guarantees at least one picture of a known kind. ConvertUserPost relies on
    // that when it reads image_list(0) without checking the size.
    if (!kind) return PlaceholderPost(postInfo.post_id(), PostInfo::PostType::None, false);
    // The kind is already fixed from the wire data, so a first picture that fails to convert
    // changes neither the kind nor the profiles read from it.
    auto pictures = ConvertPictures(postInfo.image_list());
    if (*kind == PostInfo::PostType::ShopSolo || *kind == PostInfo::PostType::ShopMix)
        return ConvertShopPost(postInfo, *kind, std::move(pictures));
    return ConvertUserPost(postInfo, *kind, std::move(pictures));
}

std::shared_ptr<PostThumbInfo> Model::ConvertPostThumbInfo(const pb::PostImage& postImage) const {
    // Static, so the reference handed to the picture stays valid after this call returns.
    static const NoBannedGiphy noBannedGiphy;
    const Master::IBannedGiphyMaster& banned =
        masterHandler ? masterHandler->BannedGiphy() : static_cast<const Master::IBannedGiphyMaster&>(noBannedGiphy);
    // A picture whose constructor throws is logged and skipped, so one bad picture does not cost
    // the whole post or the rest of its page.
    try {
        return std::make_shared<PostThumbInfo>(postImage, banned);
    } catch (const std::exception& error) {
        Brivel::R7Debug::LogWarning("post picture " + postImage.image_id() + " left out: " + error.what());
        return nullptr;
    }
}

// Keeps the wire order but leaves out pictures that failed. Of three pictures with a bad second
// one, two remain and the third moves to index 1, so an index here need not match the wire index.
PostInfo::ThumbInfos Model::ConvertPictures(const google::protobuf::RepeatedPtrField<pb::PostImage>& images) const {
    PostInfo::ThumbInfos pictures;
    pictures.reserve(static_cast<std::size_t>(images.size()));
    for (const auto& image : images)
        if (auto picture = ConvertPostThumbInfo(image)) pictures.push_back(std::move(picture));
    return pictures;
}

// Makes a new model on each call, even for a profile seen before. Without a follow model both
// follow toggles stay null, and without an account nobody counts as the user himself.
std::shared_ptr<ClientUser::ClientUserModel> Model::CreateUserModel(const pb::UserProfileSummary& profile) {
    std::shared_ptr<IToggleModel> following;
    std::shared_ptr<IToggleModel> followed;
    if (followModel) {
        following = followModel->AddFollowingInfo(profile.mid(), profile.follow_relation());
        followed = followModel->AddFollowedInfo(profile.mid(), profile.follow_relation());
    }
    const bool isSelf = account && profile.mid() == account->Mid();
    auto model = std::make_shared<ClientUser::ClientUserModel>(profile, fanModel, std::move(following),
                                                               std::move(followed), isSelf);
    // The callback holds a strong reference, so the model stays alive until the list's disposable
    // runs it, even if the post that uses it has left the list by then.
    disposable.Add(Engine::Disposable::Create([model] { model->Dispose(); }));
    return model;
}

// Expects a post with at least one picture and a kind of Solo, Mix or Mashup. Profiles and origin
// data come from the first picture, the rest from the post itself.
Model::PostInfoPtr Model::ConvertUserPost(const pb::PostInfo& postInfo, PostInfo::PostType postType,
                                          PostInfo::ThumbInfos thumbInfos) {
    const auto& first = postInfo.image_list(0);
    PostInfo::UserInfo owner;
    PostInfo::UserInfo origin;
    // These defaults describe a post that is its own origin, which is what a solo post keeps. A
    // mix or mash-up overwrites id, reason, thumbnail and rental flag, and leaves both counts at
    // 0.
    std::string originPostId = postInfo.post_id();
    auto noOriginPostReason = pb::NoPostReasonType::NONE;
    std::int32_t mashUpCount = 0;
    std::int32_t mixCount = 0;
    bool isRental = false;
    std::string originThumbUrl = postInfo.thumb_url();
    // Generic because mix and mash-up messages are unrelated types; CollabFields gives both the
    // same member names.
    const auto readCollab = [&](const auto& collab) {
        // The owner's model is made before the origin owner's.
        owner = CreateUserModel(collab.postProfile);
        // Without an origin profile the origin owner is the same model object as the owner, not a
        // second copy, so both share their follow state.
        origin = collab.originProfile ? CreateUserModel(*collab.originProfile) : owner;
        originPostId = collab.originPostId;
        noOriginPostReason = collab.noOriginPostReason;
        originThumbUrl = collab.originThumbUrl;
        isRental = collab.isOriginRental;
    };
    if (postType == PostInfo::PostType::Solo) {
        const auto& solo = first.solo_v2();
        owner = CreateUserModel(solo.profile());
        origin = owner;
        mashUpCount = solo.mash_up_count();
        mixCount = solo.mix_count();
        isRental = solo.is_use_rental_item();
    } else if (postType == PostInfo::PostType::Mix) {
        // The temporary lives until the call ends, and the message it refers to belongs to
        // postInfo, so the references stay valid throughout readCollab.
        readCollab(CollabFields<pb::MixPostInfoV2>(first.mix_v2()));
    } else {
        readCollab(CollabFields<pb::MashUpPostInfoV2>(first.mash_up_v2()));
    }
    auto favorite = favoritePostModel ? favoritePostModel->GetFavoriteToggle(postInfo.post_id(), postInfo.is_favorite())
                                      : nullptr;
    // The arguments go by position, and the origin owner comes before the owner. Both have the
    // same type, so swapping them would still compile. The picture count is the server's and can
    // exceed the number of converted pictures.
    return std::make_shared<PostInfo>(
        postInfo.post_id(), std::move(originPostId), noOriginPostReason, std::move(thumbInfos),
        postInfo.post_image_count(), postInfo.next_image_offset_id(), postInfo.has_next(),
        postInfo.has_host_wishlist(), std::move(origin), std::move(owner),
        CreateLikeModel(postInfo.post_id(), postInfo.origin(), postInfo.like_state().is_liked()),
        postInfo.like_state().count(), postInfo.comment_count(), postType, std::move(favorite),
        postInfo.meetup_label_type(), mashUpCount, mixCount, postInfo.is_pinned(), isRental,
        postInfo.mash_up_publish_option(), postInfo.mix_publish_option(), std::move(originThumbUrl),
        postInfo.caption_body(), std::vector<std::string>(postInfo.caption_tags().begin(), postInfo.caption_tags().end()),
        postInfo.create_time());
}

// A shop post has no user profiles, so no user model is made and the shop info takes their place.
// It is its own origin, with its own id and thumbnail and no rental flag.
Model::PostInfoPtr Model::ConvertShopPost(const pb::PostInfo& postInfo, PostInfo::PostType postType,
                                          PostInfo::ThumbInfos thumbInfos) {
    auto favorite = favoritePostModel ? favoritePostModel->GetFavoriteToggle(postInfo.post_id(), postInfo.is_favorite())
                                      : nullptr;
    return std::make_shared<PostInfo>(
        postInfo.post_id(), postInfo.post_id(), pb::NoPostReasonType::NONE, std::move(thumbInfos),
        postInfo.post_image_count(), postInfo.next_image_offset_id(), postInfo.has_next(),
        postInfo.has_host_wishlist(), postInfo.shop_info(),
        CreateLikeModel(postInfo.post_id(), postInfo.origin(), postInfo.like_state().is_liked()),
        postInfo.like_state().count(), postInfo.comment_count(), postType, std::move(favorite),
        postInfo.meetup_label_type(), postInfo.is_pinned(), false, postInfo.mash_up_publish_option(),
        postInfo.mix_publish_option(), postInfo.thumb_url());
}

// Builds the toggle from a pair of requests, a pair of success tests and a pair of failure
// handlers. Records are shared and can outlive the list, so the callbacks reach it through a weak
// handle and not through this.
std::shared_ptr<IToggleModel> Model::CreateLikeModel(const std::string& postId, pb::PostOrigin::Enum postOrigin,
                                                     bool isLike) {
    // What the toggle's callbacks share: the toggle itself, to show the undone state before the
    // message, and the token of each direction's latest request.
    struct LikeRequests {
        // Weak because the toggle owns the callbacks and they own this struct; a strong pointer
        // would close a cycle and none of them would be freed.
        std::weak_ptr<IToggleModel> toggle;
        Engine::CancellationToken likeToken;
        Engine::CancellationToken unlikeToken;
    };
    auto requests = std::make_shared<LikeRequests>();
    std::weak_ptr<Model*> list = self;
    // Held by its own shared pointer, so the handlers can still ask whether the list has ended
    // after the list object is destroyed.
    const auto listCts = allCts;
    // A request cancelled because the user took the change back, or because the list ended, is
    // the user's own doing: no message.
    const auto undone = [listCts](const Engine::CancellationToken& token) {
        return token.IsCancellationRequested() || listCts->IsCancellationRequested();
    };
    // Needs both tests: the handle may have expired, or it may still be held elsewhere with its
    // pointer cleared by the destructor.
    const auto report = [list](auto&& show) {
        if (auto alive = list.lock(); alive && *alive) show(**alive);
    };
    auto toggle = std::make_shared<LikeToggle>(
        isLike,
        [list, requests, postId, postOrigin](Engine::CancellationToken token) {
            // Stored before the list is checked, so the failure handler judges this request's
            // token even when nothing was sent.
            requests->likeToken = token;
            auto alive = list.lock();
            if (!alive || !*alive) return NotReachableOfLike<pb::LikeToPostResponse>();
            return (*alive)->RequestLike(postId, postOrigin, token);
        },
        [list, requests, postId](Engine::CancellationToken token) {
            requests->unlikeToken = token;
            auto alive = list.lock();
            if (!alive || !*alive) return NotReachableOfLike<pb::UnlikeToPostResponse>();
            return (*alive)->RequestUnlike(postId, token);
        },
        [](const std::shared_ptr<pb::LikeToPostResponse>& response) {
            // An answer that arrives can still be a refusal, such as NOT_FOUND or
            // OVER_DAILY_LIMIT; only SUCCESS keeps the like.
            return response->result() == pb::LikeToPostResponse::SUCCESS;
        },
        [](const std::shared_ptr<pb::UnlikeToPostResponse>& response) {
            return response->result() == pb::UnlikeToPostResponse::SUCCESS;
        },
        [requests, undone, report](const std::shared_ptr<pb::LikeToPostResponse>& response) {
            // Must come before the state is set back: a cancelled request would otherwise
            // overwrite the state the user has chosen since.
            if (undone(requests->likeToken)) return;
            if (auto shown = requests->toggle.lock()) shown->SetIsOnWithoutNotify(false);
            report([&](Model& model) { model.OnLikeFailed(response); });
        },
        [requests, undone, report](const std::shared_ptr<pb::UnlikeToPostResponse>& response) {
            if (undone(requests->unlikeToken)) return;
            if (auto shown = requests->toggle.lock()) shown->SetIsOnWithoutNotify(true);
            report([&](Model& model) { model.OnUnlikeFailed(response); });
        },
        nullptr, nullptr, true);
    // Set last because the callbacks needed the struct before the toggle existed.
    requests->toggle = toggle;
    return toggle;
}

Engine::Task<RpcResult<pb::LikeToPostResponse>> Model::RequestLike(const std::string& postId,
                                                                  pb::PostOrigin::Enum postOrigin,
                                                                  Engine::CancellationToken token) {
    auto client = getClient ? getClient() : nullptr;
    if (!client) co_return RpcResult<pb::LikeToPostResponse>(Brivel::Net::GrpcClientException::CreateNotReachable());
    // Counted before sending, so a like that is later refused counts too, while one without a
    // client does not.
    TrackLikeEvent();
    // Either source stops the call: the toggle's token when the change is taken back, or the
    // list's when it ends. The source stays in this coroutine's frame until the answer is in.
    auto linked = Engine::CancellationTokenSource::CreateLinkedTokenSource({token, allCts->Token()});
    pb::LikeToPostRequest request;
    request.set_post_id(postId);
    request.set_origin(postOrigin);
    Engine::Task<RpcResult<pb::LikeToPostResponse>> sending = client->PostService().LikeToPostAsync(
        std::move(request), std::make_shared<const Brivel::Net::RequestArgs>(
                                Brivel::Net::RequestFlag::None, Brivel::Net::ErrorNotifyRule::Ignore, linked.Token()));
    co_return co_await sending;
}

// Works like RequestLike, but sends no post origin and tracks no event.
Engine::Task<RpcResult<pb::UnlikeToPostResponse>> Model::RequestUnlike(const std::string& postId,
                                                                      Engine::CancellationToken token) {
    auto client = getClient ? getClient() : nullptr;
    if (!client)
        co_return RpcResult<pb::UnlikeToPostResponse>(Brivel::Net::GrpcClientException::CreateNotReachable());
    auto linked = Engine::CancellationTokenSource::CreateLinkedTokenSource({token, allCts->Token()});
    pb::UnlikeToPostRequest request;
    request.set_post_id(postId);
    Engine::Task<RpcResult<pb::UnlikeToPostResponse>> sending = client->PostService().UnlikeToPostAsync(
        std::move(request), std::make_shared<const Brivel::Net::RequestArgs>(
                                Brivel::Net::RequestFlag::None, Brivel::Net::ErrorNotifyRule::Ignore, linked.Token()));
    co_return co_await sending;
}

void Model::OnLikeFailed(const std::shared_ptr<pb::LikeToPostResponse>& response) {
    ShowMessage(LikeFailedText(response));
}

void Model::OnUnlikeFailed(const std::shared_ptr<pb::UnlikeToPostResponse>& response) {
    ShowMessage(UnlikeFailedText(response));
}

std::string Model::LikeFailedText(const std::shared_ptr<pb::LikeToPostResponse>& response) {
    // A null response skips both specific texts and gets the general one.
    if (response && response->result() == pb::LikeToPostResponse::NOT_FOUND) return "コーデが見つかりませんでした";
    if (response && response->result() == pb::LikeToPostResponse::OVER_DAILY_LIMIT) return "いいね回数の上限に達しました";
    return "いいねに失敗しました";
}

std::string Model::UnlikeFailedText(const std::shared_ptr<pb::UnlikeToPostResponse>& response) {
    if (response && response->result() == pb::UnlikeToPostResponse::NOT_FOUND) return "コーデが見つかりませんでした";
    return "いいね解除に失敗しました";
}

// One counter, kept under ViewLike1st, serves both events. The count read is the number before
// this like, so 0 means the first and 4 the fifth.
void Model::TrackLikeEvent() {
    if (!trackEventCountAccessor) return;
    const auto count = trackEventCountAccessor->GetCount(UserEvent::ViewLike1st);
    // Stops the counter from growing for good. If it rises by one per like, the sixth reads 5 and
    // stores 6, and from the seventh on nothing is written.
    if (count > 5) return;
    trackEventCountAccessor->IncrementCount(UserEvent::ViewLike1st);
    if (count == 0)
        SendUserEvent(UserEvent::ViewLike1st);
    else if (count == 4)
        SendUserEvent(UserEvent::ViewLike5th);
}

}  // namespace Tamsine::Post
