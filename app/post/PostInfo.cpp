/*
 * Builds a post record from server values and keeps its like count in step with its like toggle.
 * Both public constructors pack their arguments into one Core for the private constructor, so the
 * id fallback and the like subscription are written once. That subscription updates the count
 * until the destructor disposes it. Cancelling picture rendering is a separate step, Dispose,
 * which the destructor does not take. The ownership checks test the post type first, then a user
 * model that may be null.
 */
#include "app/post/PostInfo.h"

#include "app/user/ClientUserModel.h"
#include "engine/core/Guid.h"

#include <limits>

namespace Tamsine::Post {

// Everything both forms set; the shop form leaves the user fields at their defaults.
struct PostInfo::Core {
    // Both constructors fill these fields by position, so adding or moving one means changing both
    // brace lists. Neighbours of one type, such as mashUpCount and mixCount, would swap without a
    // compile error.
    std::string postId;
    std::string originPostId;
    pb::NoPostReasonType::Enum noOriginPostReason = pb::NoPostReasonType::NONE;
    ThumbInfos thumbInfos;
    std::int32_t thumbCount = 0;
    std::string thumbNextOffsetId;
    bool hasMoreThumb = false;
    bool hasWishList = false;
    UserInfo ownerUserInfo;
    UserInfo originUserInfo;
    std::optional<pb::PostShopInfo> shopInfo;
    std::shared_ptr<IToggleModel> likeModel;
    std::int64_t likeCount = 0;
    std::int64_t commentCount = 0;
    PostType postType = PostType::None;
    std::shared_ptr<IToggleModel> favoriteModel;
    pb::PostLabelType::Enum labelType = pb::PostLabelType::NONE;
    std::int32_t mashUpCount = 0;
    std::int32_t mixCount = 0;
    bool isPinned = false;
    bool isRentalPost = false;
    pb::MixMashUpPublishOption::Enum mashupOption = pb::MixMashUpPublishOption::NONE;
    pb::MixMashUpPublishOption::Enum mixOption = pb::MixMashUpPublishOption::NONE;
    std::string originThumbUrl;
    std::string captionBody;
    std::vector<std::string> captionTagNames;
    std::int64_t createTime = 0;
};

// Origin precedes owner in the parameters but follows it in Core, hence the crossed order in the
// list below.
PostInfo::PostInfo(std::string postId, std::string originPostId, pb::NoPostReasonType::Enum noOriginPostReason,
                   ThumbInfos thumbInfos, std::int32_t thumbCount, std::string thumbNextOffsetId, bool hasMoreThumb,
                   bool hasWishList, UserInfo originUserInfo, UserInfo ownerUserInfo,
                   std::shared_ptr<IToggleModel> likeModel, std::int64_t likeCount, std::int64_t commentCount,
                   PostType postType, std::shared_ptr<IToggleModel> favoriteModel, pb::PostLabelType::Enum labelType,
                   std::int32_t mashUpCount, std::int32_t mixCount, bool isPinned, bool isRentalPost,
                   pb::MixMashUpPublishOption::Enum mashupOption, pb::MixMashUpPublishOption::Enum mixOption,
                   std::string originThumbUrl, std::string captionBody, std::vector<std::string> captionTagNames,
                   std::int64_t createTime)
    : PostInfo(Core{std::move(postId), std::move(originPostId), noOriginPostReason, std::move(thumbInfos), thumbCount,
                    std::move(thumbNextOffsetId), hasMoreThumb, hasWishList, std::move(ownerUserInfo),
                    std::move(originUserInfo), std::nullopt, std::move(likeModel), likeCount, commentCount, postType,
                    std::move(favoriteModel), labelType, mashUpCount, mixCount, isPinned, isRentalPost, mashupOption,
                    mixOption, std::move(originThumbUrl), std::move(captionBody), std::move(captionTagNames),
                    createTime}) {}

// The bare values are positional: two nullptr for owner and origin, 0, 0 for the collab counts,
// and {}, {}, 0 for caption, tags and creation time.
PostInfo::PostInfo(std::string postId, std::string originPostId, pb::NoPostReasonType::Enum noOriginPostReason,
                   ThumbInfos thumbInfos, std::int32_t thumbCount, std::string thumbNextOffsetId, bool hasMoreThumb,
                   bool hasWishList, std::optional<pb::PostShopInfo> shopInfo, std::shared_ptr<IToggleModel> likeModel,
                   std::int64_t likeCount, std::int64_t commentCount, PostType postType,
                   std::shared_ptr<IToggleModel> favoriteModel, pb::PostLabelType::Enum labelType, bool isPinned,
                   bool isRentalPost, pb::MixMashUpPublishOption::Enum mashupOption,
                   pb::MixMashUpPublishOption::Enum mixOption, std::string originThumbUrl)
    : PostInfo(Core{std::move(postId), std::move(originPostId), noOriginPostReason, std::move(thumbInfos), thumbCount,
                    std::move(thumbNextOffsetId), hasMoreThumb, hasWishList, nullptr, nullptr, std::move(shopInfo),
                    std::move(likeModel), likeCount, commentCount, postType, std::move(favoriteModel), labelType, 0, 0,
                    isPinned, isRentalPost, mashupOption, mixOption, std::move(originThumbUrl), {}, {}, 0}) {}

// Core comes by value so its strings, lists and pointers can be moved out. The body must then read
// the members, not core, whose fields are already emptied.
PostInfo::PostInfo(Core core)
    // Records are found by id: one without an id from the server still gets its own.
    : postId(core.postId.empty() ? Engine::Guid::NewGuid().ToString() : std::move(core.postId)),
      originPostId(std::move(core.originPostId)),
      noOriginPostReason(core.noOriginPostReason),
      thumbInfos(std::move(core.thumbInfos)),
      thumbCount(core.thumbCount),
      thumbNextOffsetId(std::move(core.thumbNextOffsetId)),
      hasMoreThumb(core.hasMoreThumb),
      hasWishList(core.hasWishList),
      ownerUserInfo(std::move(core.ownerUserInfo)),
      originUserInfo(std::move(core.originUserInfo)),
      labelType(core.labelType),
      shopInfo(std::move(core.shopInfo)),
      likeModel(std::move(core.likeModel)),
      likeCount(core.likeCount),
      commentCount(core.commentCount),
      favoriteModel(std::move(core.favoriteModel)),
      isPinned(core.isPinned),
      mashUpCount(core.mashUpCount),
      mixCount(core.mixCount),
      postType(core.postType),
      isRentalPost(core.isRentalPost),
      originThumbUrl(std::move(core.originThumbUrl)),
      mashupOption(core.mashupOption),
      mixOption(core.mixOption),
      captionBody(std::move(core.captionBody)),
      captionTagNames(std::move(core.captionTagNames)),
      createTime(core.createTime) {
    // Without a toggle the count keeps the value passed in.
    if (!likeModel) return;
    // The toggle shows a like at once and takes it back on failure, so the count follows it; the
    // state at subscription is the server's and already counted.
    // Counted from the server's value, so an end of the range is kept without drifting.
    likeSubscription = likeModel->IsOn().Skip(1).Subscribe(
        [count = likeCount, base = likeCount.Value(), delta = std::int64_t{0}](bool on) mutable {
            // delta is the net change since construction. With base 10, on gives 11 and off gives
            // 10 again. The result never builds on the current count, so a value set elsewhere is
            // replaced at the next toggle.
            delta += on ? 1 : -1;
            constexpr auto top = std::numeric_limits<std::int64_t>::max();
            constexpr auto bottom = std::numeric_limits<std::int64_t>::min();
            // Compares by subtraction because base + delta could overflow, which is undefined for
            // signed integers. With base at top, on makes delta 1 and the count stays at top; off
            // makes delta 0 and gives base again, where stepping down from the clamped count would
            // give top - 1.
            if (delta > 0 && base > top - delta)
                count.SetValue(top);
            else if (delta < 0 && base < bottom - delta)
                count.SetValue(bottom);
            else
                count.SetValue(base + delta);
        });
}

// The like model is shared and may outlive this record, so the subscription has to be ended here.
PostInfo::~PostInfo() { likeSubscription.Dispose(); }

void PostInfo::Dispose() {
    // Covers the pictures listed at the time of the call. Null entries, pictures without a token
    // source and those already cancelled are skipped, so calling again is harmless.
    for (const auto& thumb : thumbInfos.Value())
        if (thumb && thumb->tokenSource && !thumb->tokenSource->IsCancellationRequested()) thumb->tokenSource->Cancel();
}

bool PostInfo::IsSelfPost() const {
    // Shop, deleted and None posts are never the user's own, even if an owner is set.
    if (postType != PostType::Solo && postType != PostType::Mix && postType != PostType::Mashup) return false;
    return ownerUserInfo && ownerUserInfo->Basic().IsSelf();
}

bool PostInfo::IsSelfOriginPost() const {
    // Solo is excluded here, unlike in IsSelfPost. Someone else's Mix of the user's post gives
    // true here and false there.
    if (postType != PostType::Mix && postType != PostType::Mashup) return false;
    return originUserInfo && originUserInfo->Basic().IsSelf();
}

}  // namespace Tamsine::Post
