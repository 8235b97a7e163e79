/*
 * Keeps a post's state in two kinds of field: reactive properties for values that screens can
 * observe, and plain fields whose changes notify nobody. The like and favourite states live in
 * their own toggle models, held by shared pointer. Of the counters, only likeCount is driven from
 * inside the class, by a subscription to likeModel made at construction. An owner calls Dispose to
 * stop picture rendering; destruction ends just the like subscription.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/post/PostThumbInfo.h"
#include "app/utility/IToggleModel.h"
#include "engine/core/EnumInfo.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "proto/post.pb.h"
#include "proto/post_enum.pb.h"

namespace Tamsine::ClientUser {
// A forward declaration is enough here, since the header only holds shared pointers to it; code
// that calls the model needs the full type.
class IReadOnlyClientUserModel;
}

namespace Tamsine::Post {

// The client record of one post, shared by every screen that shows it: likes, favourites, pins,
// counters and avatar names change in place. Main thread.
class PostInfo {
public:
    // The three Is...Post checks below name the types they accept, so a new type answers false to
    // all of them until it is added there.
    enum class PostType : std::int32_t { None = 0, Solo = 1, Mix = 2, Mashup = 3, ShopSolo = 4, ShopMix = 5, DeletedPost = 6 };
    ENGINE_ENUM_IN_CLASS(PostType, None, Solo, Mix, Mashup, ShopSolo, ShopMix, DeletedPost)

    using ThumbInfos = std::vector<std::shared_ptr<PostThumbInfo>>;
    using UserInfo = std::shared_ptr<const ClientUser::IReadOnlyClientUserModel>;

    // A user's post.
    PostInfo(std::string postId, std::string originPostId, pb::NoPostReasonType::Enum noOriginPostReason,
             ThumbInfos thumbInfos, std::int32_t thumbCount, std::string thumbNextOffsetId, bool hasMoreThumb,
             bool hasWishList, UserInfo originUserInfo, UserInfo ownerUserInfo, std::shared_ptr<IToggleModel> likeModel,
             std::int64_t likeCount, std::int64_t commentCount, PostType postType,
             std::shared_ptr<IToggleModel> favoriteModel, pb::PostLabelType::Enum labelType, std::int32_t mashUpCount,
             std::int32_t mixCount, bool isPinned, bool isRentalPost, pb::MixMashUpPublishOption::Enum mashupOption,
             pb::MixMashUpPublishOption::Enum mixOption, std::string originThumbUrl, std::string captionBody,
             std::vector<std::string> captionTagNames, std::int64_t createTime);
    // A shop's post: no owner, caption, tags, creation time or collab counts.
    PostInfo(std::string postId, std::string originPostId, pb::NoPostReasonType::Enum noOriginPostReason,
             ThumbInfos thumbInfos, std::int32_t thumbCount, std::string thumbNextOffsetId, bool hasMoreThumb,
             bool hasWishList, std::optional<pb::PostShopInfo> shopInfo, std::shared_ptr<IToggleModel> likeModel,
             std::int64_t likeCount, std::int64_t commentCount, PostType postType,
             std::shared_ptr<IToggleModel> favoriteModel, pb::PostLabelType::Enum labelType, bool isPinned,
             bool isRentalPost, pb::MixMashUpPublishOption::Enum mashupOption,
             pb::MixMashUpPublishOption::Enum mixOption, std::string originThumbUrl);
    ~PostInfo();
    // A copy would carry a second handle to the same like subscription, and its destructor would
    // dispose it too, so records are passed by pointer or reference.
    PostInfo(const PostInfo&) = delete;
    PostInfo& operator=(const PostInfo&) = delete;

    // Cancels each picture's rendering that still runs.
    void Dispose();

    bool IsSelfPost() const;
    bool IsSelfOriginPost() const;
    bool IsShopPost() const { return postType == PostType::ShopSolo || postType == PostType::ShopMix; }

    // Not empty after construction: an empty id is replaced by a new Guid.
    std::string postId;
    std::string originPostId;
    pb::NoPostReasonType::Enum noOriginPostReason = pb::NoPostReasonType::NONE;
    Engine::Rx::ReactiveProperty<ThumbInfos> thumbInfos;
    // Stored as given and not compared with the size of thumbInfos.
    std::int32_t thumbCount = 0;
    std::string thumbNextOffsetId;
    bool hasMoreThumb = false;
    bool hasWishList = false;
    // Null for a shop's post, and may be null for a user's post as well, so test it before use.
    UserInfo ownerUserInfo;
    UserInfo originUserInfo;
    pb::PostLabelType::Enum labelType = pb::PostLabelType::NONE;
    // Empty for a user's post; the shop constructor also accepts an empty value.
    std::optional<pb::PostShopInfo> shopInfo;
    // May be null, in which case likeCount does not follow any toggle. Replacing the pointer later
    // does not move the subscription, which stays with the model given at construction.
    std::shared_ptr<IToggleModel> likeModel;
    Engine::Rx::ReactiveProperty<std::int64_t> likeCount;
    Engine::Rx::ReactiveProperty<std::int64_t> commentCount;
    std::shared_ptr<IToggleModel> favoriteModel;
    Engine::Rx::ReactiveProperty<bool> isPinned;
    Engine::Rx::ReactiveProperty<std::int32_t> mashUpCount;
    Engine::Rx::ReactiveProperty<std::int32_t> mixCount;
    PostType postType = PostType::None;
    bool isRentalPost = false;
    std::string originThumbUrl;
    pb::MixMashUpPublishOption::Enum mashupOption = pb::MixMashUpPublishOption::NONE;
    pb::MixMashUpPublishOption::Enum mixOption = pb::MixMashUpPublishOption::NONE;
    std::string captionBody;
    std::vector<std::string> captionTagNames;
    std::int64_t createTime = 0;

private:
    // Lets both public constructors share one private constructor; defined in the source file, so
    // its layout is no concern of callers.
    struct Core;
    explicit PostInfo(Core core);

    Engine::Disposable likeSubscription;
};

}  // namespace Tamsine::Post
