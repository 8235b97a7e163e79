/*
 * Picks the view class that fits the variant a picture holds and wraps that variant. The four
 * public functions differ in constness and go through two private makers, with mix and mash-up
 * handled by MakeCollabView for both. A view points into the picture, so it must not be used after
 * another variant is set there.
 */
#include "app/network/proto/PostInfoView.h"

namespace Tamsine::Proto {
namespace {

// The views hold the variant without const; the public overloads for a const picture hand the
// view out as const, so nothing is ever changed through it.
template <class Content>
Content& Held(const Content& content)
{
    // Casting const away is defined as long as nothing writes to a picture that was itself
    // declared const.
    return const_cast<Content&>(content);
}

std::unique_ptr<ICollabPostInfo> MakeCollabView(const pb::PostImage& image)
{
    // The case is checked first because the getter of a variant that is not set returns protobuf's
    // shared default instance, which must not end up behind a mutable view.
    switch (image.content_case()) {
    case pb::PostImage::kMixV2:
        return std::make_unique<CollabPostInfoView<pb::MixPostInfoV2>>(Held(image.mix_v2()));
    case pb::PostImage::kMashUpV2:
        return std::make_unique<CollabPostInfoView<pb::MashUpPostInfoV2>>(Held(image.mash_up_v2()));
    default:
        return nullptr;
    }
}

std::unique_ptr<IPostInfo> MakeView(const pb::PostImage& image)
{
    switch (image.content_case()) {
    case pb::PostImage::kSoloV2:
        return std::make_unique<PostInfoView<pb::SoloPostInfoV2>>(Held(image.solo_v2()));
    case pb::PostImage::kMixV2:
    case pb::PostImage::kMashUpV2:
        return MakeCollabView(image);
    case pb::PostImage::kShopSoloV2:
        return std::make_unique<PostInfoView<pb::ShopSoloPostInfoV2>>(Held(image.shop_solo_v2()));
    case pb::PostImage::kShopMixV2:
        return std::make_unique<PostInfoView<pb::ShopMixPostInfoV2>>(Held(image.shop_mix_v2()));
    case pb::PostImage::CONTENT_NOT_SET:
        break;
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<IPostInfo> PostInfoOf(pb::PostImage& image)
{
    return MakeView(image);
}

std::unique_ptr<const IPostInfo> PostInfoOf(const pb::PostImage& image)
{
    // The pointer converts to a pointer to const, which leaves callers just the const list
    // overloads.
    return MakeView(image);
}

std::unique_ptr<ICollabPostInfo> CollabPostInfoOf(pb::PostImage& image)
{
    return MakeCollabView(image);
}

std::unique_ptr<const ICollabPostInfo> CollabPostInfoOf(const pb::PostImage& image)
{
    return MakeCollabView(image);
}

}  // namespace Tamsine::Proto
