/*
 * Turns the wire message of a post picture into client data: avatars, room items, decorations,
 * blur and filter. The constructor picks the variant by content case and gives ReadVariant a copy,
 * which is stripped of banned stickers before its decorations are counted and converted. The
 * getters then serve rendering from the stored lists, while the header and footer colours are
 * derived from the picture's texture and follow it as it changes.
 */
#include "app/post/PostThumbInfo.h"

#include "app/avatar/ThumbTextureFactory.h"
#include "app/master/IBannedGiphyMaster.h"
#include "app/utility/graphics/Texture2DExtension.h"
#include "engine/core/Exceptions.h"
#include "framework/core/R7Debug.h"

namespace Tamsine::Post {
namespace {

constexpr int EdgeSampleCount = 15;
// Opaque mid grey, used before a picture exists and passed on as the fallback for colour sampling.
const Engine::Color NoThumbColor(0.5f, 0.5f, 0.5f, 1);

// Drops banned GIF stickers from the wire list itself, last to first.
bool RemoveBannedGiphy(google::protobuf::RepeatedPtrField<pb::EquippedItem>& decoList,
                       const Master::IBannedGiphyMaster& bannedGiphyMaster) {
    bool removed = false;
    // Going backwards keeps the indexes still to visit valid after a deletion. With items A, B, C
    // and B banned, removing index 1 moves C, which was already checked. The item reference must
    // not be used after the deletion.
    for (int i = decoList.size() - 1; i >= 0; --i) {
        const auto& item = decoList.Get(i);
        if (item.category() != pb::GIPHY || !bannedGiphyMaster.Contains(item.id())) continue;
        decoList.DeleteSubrange(i, 1);
        removed = true;
    }
    return removed;
}

std::vector<Coord::ClientEquippedItem> ConvertItems(const google::protobuf::RepeatedPtrField<pb::EquippedItem>& items,
                                                    bool isCorrection, std::size_t limit) {
    std::vector<Coord::ClientEquippedItem> converted;
    // SIZE_MAX as the limit means no cap; 5 items with a limit of 3 give the first 3.
    const auto count = std::min(static_cast<std::size_t>(items.size()), limit);
    converted.reserve(count);
    for (std::size_t i = 0; i < count; ++i) converted.emplace_back(items.Get(static_cast<int>(i)), isCorrection);
    return converted;
}

// A template because the five variants are separate message types with the same accessors; a new
// variant needs all of those used here. It takes the variant by value since it edits the
// decoration list.
template <class Variant>
void ReadVariant(PostThumbInfo& info, Variant variant, const Master::IBannedGiphyMaster& bannedGiphyMaster) {
    // Must run before the limit is applied, so banned stickers do not use up places. With room for
    // 3, a list of one banned and three allowed items keeps all three allowed ones. The flag
    // records that something was removed.
    info.useBannedDeco = RemoveBannedGiphy(*variant.mutable_deco_list(), bannedGiphyMaster);
    for (const auto& avatar : variant.avatar_list()) {
        if (avatar.post_avatar_type() == pb::PostAvatarInfo::PostAvatarType::ORIGINAL_POST_AVATAR)
            info.originPostThumbAvatarInfos.push_back(PostThumbAvatarInfo::FromWire(avatar));
        else
            info.postThumbAvatarInfos.push_back(PostThumbAvatarInfo::FromWire(avatar));
    }
    // Room items are not capped, and unlike decorations they are converted with isCorrection
    // false.
    info.roomItems = ConvertItems(variant.room_list(), false, SIZE_MAX);
    if (static_cast<std::size_t>(variant.deco_list().size()) > PostThumbInfo::MaxDecoItems)
        Brivel::R7Debug::LogWarning("post picture " + info.thumbId + " has " +
                                    std::to_string(variant.deco_list().size()) + " decorations; keeping the first " +
                                    std::to_string(PostThumbInfo::MaxDecoItems));
    info.decoItems = ConvertItems(variant.deco_list(), true, PostThumbInfo::MaxDecoItems);
    // A missing blur or filter message becomes an explicit NONE type or an empty filter id.
    info.blurOptionData = Coord::PostBlurOptionData(variant.has_blur_option() ? variant.blur_option().blur_type()
                                                                              : pb::BlurOption_BlurTypeEnum_NONE);
    info.filterOptionData = Coord::PostFilterOptionData(
        variant.has_filter_option() ? variant.filter_option().filter_id() : std::string());
}

Engine::Rx::ReadOnlyReactiveProperty<Engine::Color> EdgeColor(
    const Engine::Rx::ReactiveProperty<std::shared_ptr<ThumbData>>& thumbTex, Texture2DExtension::Direction edge) {
    return thumbTex
        .Select([edge](const std::shared_ptr<ThumbData>& thumb) {
            // The texture holder may be null, and must be checked before its texture is read.
            if (!thumb) return NoThumbColor;
            return Texture2DExtension::GetColor(thumb->texture().get(), NoThumbColor, EdgeSampleCount, edge);
        })
        .ToReadOnlyReactiveProperty(NoThumbColor);
}

}  // namespace

// An avatar without a position passes a null pointer, which keeps absence distinct from a position
// message with default values.
PostThumbAvatarInfo PostThumbAvatarInfo::FromWire(const pb::PostAvatarInfo& avatar, std::size_t maxItems) {
    return PostThumbAvatarInfo(ConvertItems(avatar.fashion_list(), false, maxItems),
                               Coord::ClientAvatarPosition(avatar.has_avatar_position() ? &avatar.avatar_position() : nullptr),
                               avatar.avatar_id(), avatar.name());
}

PostThumbInfo::PostThumbInfo(const pb::PostImage& postImage, const Master::IBannedGiphyMaster& bannedGiphyMaster)
    : thumbId(postImage.image_id()), thumbUrl(postImage.thumb_url()) {
    // The variants are copied: removing banned stickers must not touch the caller's message.
    switch (postImage.content_case()) {
        // The rental flag sits outside ReadVariant because its field differs: solo reports its own
        // rental items, mix and mash-up report those of the original post, and the shop cases do
        // not set it.
        case pb::PostImage::kSoloV2:
            ReadVariant(*this, postImage.solo_v2(), bannedGiphyMaster);
            IsRentalPost = postImage.solo_v2().is_use_rental_item();
            break;
        case pb::PostImage::kMixV2:
            ReadVariant(*this, postImage.mix_v2(), bannedGiphyMaster);
            IsRentalPost = postImage.mix_v2().is_original_post_use_rental();
            break;
        case pb::PostImage::kMashUpV2:
            ReadVariant(*this, postImage.mash_up_v2(), bannedGiphyMaster);
            IsRentalPost = postImage.mash_up_v2().is_original_post_use_rental();
            break;
        case pb::PostImage::kShopSoloV2:
            ReadVariant(*this, postImage.shop_solo_v2(), bannedGiphyMaster);
            break;
        case pb::PostImage::kShopMixV2:
            ReadVariant(*this, postImage.shop_mix_v2(), bannedGiphyMaster);
            break;
        // Also reached when the message has no content set, so callers must be ready for the
        // exception; no picture object is created then.
        default:
            throw Engine::ArgumentException("Invalid PostImage.ContentCase");
    }
}

// The picture's own avatars come first, then those of the original post. The pointers lead into
// this object's vectors, so they are valid only while it lives and neither vector is changed.
std::vector<const PostThumbAvatarInfo*> PostThumbInfo::GetAvatarParams() const {
    std::vector<const PostThumbAvatarInfo*> params;
    params.reserve(postThumbAvatarInfos.size() + originPostThumbAvatarInfos.size());
    for (const auto& avatar : postThumbAvatarInfos) params.push_back(&avatar);
    for (const auto& avatar : originPostThumbAvatarInfos) params.push_back(&avatar);
    return params;
}

PostAtelier::RoomParameter PostThumbInfo::GetRoomParam() const {
    std::vector<std::string> ids;
    ids.reserve(roomItems.size());
    // Only ids are handed on, in the stored order and with duplicates kept.
    for (const auto& item : roomItems) ids.push_back(item.Id);
    return {std::move(ids), blurOptionData, filterOptionData, {}};
}

// Each call builds a new derived property, starting grey and recomputed whenever thumbTex changes.
Engine::Rx::ReadOnlyReactiveProperty<Engine::Color> PostThumbInfo::HeaderColor() const {
    return EdgeColor(thumbTex, Texture2DExtension::Direction::Top);
}

Engine::Rx::ReadOnlyReactiveProperty<Engine::Color> PostThumbInfo::FooterColor() const {
    return EdgeColor(thumbTex, Texture2DExtension::Direction::Bottom);
}

}  // namespace Tamsine::Post
