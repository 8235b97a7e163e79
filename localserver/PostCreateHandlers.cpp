// The post creation calls of pb.PostService over the post, account, social and feed stores.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "localserver/AccountStore.h"
#include "localserver/FeedStore.h"
#include "localserver/HashTagStore.h"
#include "localserver/PostStore.h"
#include "localserver/RpcAuth.h"
#include "localserver/RpcScript.h"
#include "localserver/ServerClock.h"
#include "localserver/SocialServiceHandlers.h"
#include "localserver/SocialStore.h"
#include "proto/fanclub_enum.pb.h"

namespace LocalServer {
namespace {

using Avatars = google::protobuf::RepeatedPtrField<pb::NewPostAvatar>;
using Items = google::protobuf::RepeatedPtrField<pb::EquippedItem>;
using Texts = google::protobuf::RepeatedPtrField<std::string>;
using Publish = pb::MixMashUpPublishOption;

// The kind steers the whole creation. Solo posts need no source post, carry their own publish
// options and earn the rewards. Mix and MashUp need a stored source, must be let in by its option
// and are linked to and counted on it.
enum class KindOfCreate { Solo, Mix, MashUp };

// One picture of a create request, whichever call it came with; points into the request.
struct PictureOfCreate {
    // Every converter below must set this, `room` and `deco`, because the checks and the building
    // of the post read them without a null test. They point into the request, so the request has
    // to outlive this struct.
    const Avatars* avatars = nullptr;
    const Avatars* originalAvatars = nullptr;  // mixes only
    const Items* room = nullptr;
    const Items* deco = nullptr;
    // A copy, unlike the lists: the calls carry it in differently named fields. It must not be
    // empty, and it also becomes the picture's thumb_url.
    std::string thumb;
    pb::BlurOption blur;
    pb::FilterOption filter;
};

// A create request of any of the three calls; points into the request.
struct RequestOfCreate {
    // Solo by default, so FromNewPost leaves it alone while the two collab converters set it.
    KindOfCreate kind = KindOfCreate::Solo;
    std::vector<PictureOfCreate> pictures;
    // Stays empty for a solo post. For a collab an empty id is answered like an id of no stored
    // post, with NOT_FOUND_POST.
    std::string originalPostId;
    std::string rentalShopId;
    // A list with entries is what makes a request a rental one. A shop id without items is not
    // even looked up.
    std::vector<std::string> rentalItemIds;
    // Both options are filled by FromNewPost only, and BuildPostOfCreate copies them only for solo
    // posts.
    Publish::Enum mixOption = Publish::NONE;
    Publish::Enum mashUpOption = Publish::NONE;
    bool saveAvatar = false;
    // Read only when `saveAvatar` is set, by the checks as well as by the saving.
    const Avatars* updateAvatars = nullptr;
    std::string caption;
    // Has to be set by each converter: the tag count is read through it without a null test.
    const Texts* tags = nullptr;
};

// Makes one picture per entry of the request's image list, in its order. An empty list gives no
// pictures, which CreateCheck::Run answers with NOT_VALID. The result borrows the request's lists
// and must not outlive it.
RequestOfCreate FromNewPost(const pb::NewPostRequest& request) {
    RequestOfCreate of;
    for (const auto& image : request.post_image_list())
        of.pictures.push_back({&image.avatar_list(), nullptr, &image.room_list(), &image.deco_list(),
                               image.fashion_thumb(), image.blur_option(), image.filter_option()});
    // Only this call carries rental fields and publish options; the collab converters leave them
    // at their defaults, so CheckRental passes a collab at once.
    of.rentalShopId = request.rental_shop_id();
    of.rentalItemIds.assign(request.rental_item_id_list().begin(), request.rental_item_id_list().end());
    of.mixOption = request.mix_publish_option();
    of.mashUpOption = request.mash_up_publish_option();
    of.saveAvatar = request.save_avatar();
    of.updateAvatars = &request.update_avatar_list();
    of.caption = request.caption_body();
    of.tags = &request.caption_tags();
    return of;
}

// A mix has exactly one picture. It is the only kind that sets `originalAvatars`, the source's
// avatars posing next to the caller's, and both PictureValid and FillAvatarsOfPost branch on that
// pointer.
RequestOfCreate FromNewMix(const pb::NewMixRequest& request) {
    RequestOfCreate of;
    of.kind = KindOfCreate::Mix;
    of.pictures.push_back({&request.avatar_list(), &request.original_post_avatar_list(), &request.room_list(),
                           &request.deco_list(), request.collab_thumb(), request.blur_option(),
                           request.filter_option()});
    of.originalPostId = request.original_post_id();
    of.saveAvatar = request.save_avatar();
    of.updateAvatars = &request.update_avatar_list();
    of.caption = request.caption_body();
    of.tags = &request.caption_tags();
    return of;
}

// A mash-up also has exactly one picture, but no `originalAvatars`: its avatars are the caller's
// alone, and the source is tied in through its post id and its room.
RequestOfCreate FromNewMashUp(const pb::NewMashUpRequest& request) {
    RequestOfCreate of;
    of.kind = KindOfCreate::MashUp;
    of.pictures.push_back({&request.avatar_list(), nullptr, &request.room_list(), &request.deco_list(),
                           request.fashion_thumb(), request.blur_option(), request.filter_option()});
    of.originalPostId = request.original_post_id();
    of.saveAvatar = request.save_avatar();
    of.updateAvatars = &request.update_avatar_list();
    of.caption = request.caption_body();
    of.tags = &request.caption_tags();
    return of;
}

// Two keys for one person: accounts, owned items and follows are looked up by `uid`, while posts
// name their owner by `mid`. Mixing them up would find nothing or the wrong member.
struct CallerOfCreate {
    std::string uid;
    std::string mid;
    pb::UserProfile profile;  // empty for a caller without an account
};

// Starts with the uid as both keys and replaces `mid` only when the account has one. Uid "u1" with
// a profile mid "m7" gives u1 and m7; with no account, or an empty mid, it gives u1 twice.
CallerOfCreate CallerOfCreateCall(const ServiceContext& context, const std::string& uid) {
    CallerOfCreate caller{uid, uid, {}};
    if (auto profile = context.accounts.Profile(uid)) {
        caller.profile = std::move(*profile);
        if (!caller.profile.mid().empty()) caller.mid = caller.profile.mid();
    }
    return caller;
}

// Null means the avatar is not the caller's, which the checks use as their ownership test. The
// pointer leads into `caller.profile`, so it lasts only as long as the caller struct is left
// unchanged.
const pb::UserAvatarInfo* AvatarOfCaller(const CallerOfCreate& caller, std::int64_t avatarId) {
    for (const auto& avatar : caller.profile.avatars())
        if (avatar.avatar_id() == avatarId) return &avatar;
    return nullptr;
}

// Each kind of picture keeps its avatars in its own message, so the content case picks the list.
// Null, for a picture of another kind or with no content set, lets callers treat the avatars as
// absent.
const google::protobuf::RepeatedPtrField<pb::PostAvatarInfo>* AvatarsOfPicture(const pb::PostImage& image) {
    switch (image.content_case()) {
        case pb::PostImage::kSoloV2: return &image.solo_v2().avatar_list();
        case pb::PostImage::kMixV2: return &image.mix_v2().avatar_list();
        case pb::PostImage::kMashUpV2: return &image.mash_up_v2().avatar_list();
        case pb::PostImage::kShopSoloV2: return &image.shop_solo_v2().avatar_list();
        case pb::PostImage::kShopMixV2: return &image.shop_mix_v2().avatar_list();
        default: return nullptr;
    }
}

// Picks the room the way AvatarsOfPicture picks the avatars. CheckSource skips a null result, so
// such a source lends no room items.
const Items* RoomOfPicture(const pb::PostImage& image) {
    switch (image.content_case()) {
        case pb::PostImage::kSoloV2: return &image.solo_v2().room_list();
        case pb::PostImage::kMixV2: return &image.mix_v2().room_list();
        case pb::PostImage::kMashUpV2: return &image.mash_up_v2().room_list();
        case pb::PostImage::kShopSoloV2: return &image.shop_solo_v2().room_list();
        case pb::PostImage::kShopMixV2: return &image.shop_mix_v2().room_list();
        default: return nullptr;
    }
}

// Looks at the source's first picture only. Null covers a source without pictures, a picture
// without an avatar list, and an id not in the list, so PictureValid can refuse all three with one
// test.
const pb::PostAvatarInfo* AvatarOfSource(const pb::PostInfo& source, std::int64_t avatarId) {
    if (source.image_list_size() == 0) return nullptr;
    const auto* avatars = AvatarsOfPicture(source.image_list(0));
    if (!avatars) return nullptr;
    for (const auto& avatar : *avatars)
        if (avatar.avatar_id() == avatarId) return &avatar;
    return nullptr;
}

// The mid comes separately because a caller without an account has an empty profile: the card then
// still shows the uid standing in as mid.
pb::UserProfileSummary SummaryOfProfile(const pb::UserProfile& profile, const std::string& mid) {
    pb::UserProfileSummary summary;
    summary.set_mid(mid);
    summary.set_name(profile.name());
    summary.set_player_code(profile.player_code());
    summary.set_thumb_url(profile.thumb_url());
    return summary;
}

// The owner card of a post's first picture; an empty one when it has none.
pb::UserProfileSummary OwnerSummaryOfSource(const pb::PostInfo& source) {
    if (source.image_list_size() == 0) return {};
    const auto& image = source.image_list(0);
    switch (image.content_case()) {
        case pb::PostImage::kSoloV2: return image.solo_v2().profile();
        case pb::PostImage::kMixV2: return image.mix_v2().post_profile();
        case pb::PostImage::kMashUpV2: return image.mash_up_v2().post_profile();
        default: return {};
    }
}

// Only a solo picture carries this flag, set by BuildPostOfCreate. For other pictures, and for a
// source with none, the answer is false.
bool SourceUsesRental(const pb::PostInfo& source) {
    return source.image_list_size() > 0 && source.image_list(0).has_solo_v2() &&
           source.image_list(0).solo_v2().is_use_rental_item();
}

// Whether `mid` follows `target`, the follower's follows being kept by its account's uid.
bool FollowsOfCreate(const ServiceContext& context, const std::string& followerUid, const std::string& target) {
    return !followerUid.empty() && context.social->Following(followerUid).contains(target);
}

// SUCCESS when the source's option lets the caller mix (or mash up) it.
int PermissionOfSource(const ServiceContext& context, const CallerOfCreate& caller, const pb::PostInfo& source,
                       KindOfCreate kind) {
    // One function serves both kinds, so the option to read and the two refusal numbers are chosen
    // here first: `closed` for a post open to nobody, `excluded` for one open to others but not to
    // this caller.
    const bool mix = kind == KindOfCreate::Mix;
    const int option = mix ? source.mix_publish_option() : source.mash_up_publish_option();
    const auto closed = mix ? pb::NewPostResponse::NOT_ALLOWED_MIX : pb::NewPostResponse::NOT_ALLOWED_MASH_UP;
    const auto excluded = mix ? pb::NewPostResponse::NOT_ALLOWED_PUBLISH_OPTION_MIX
                              : pb::NewPostResponse::NOT_ALLOWED_PUBLISH_OPTION_MASH_UP;
    // Not set (NONE), DISABLE and numbers the schema lacks let nobody in.
    if (option < Publish::ALL || option > Publish::FANCLUB) return closed;
    const auto owner = PostStore::OwnerOf(source);
    // The owner passes without the follow and fanclub tests, which say nothing useful about
    // oneself. This comes after the range test, so a closed post stays closed to its owner too.
    if (owner == caller.mid) return pb::NewPostResponse::SUCCESS;
    const bool follows = FollowsOfCreate(context, caller.uid, owner);
    // Follows are kept by the follower's uid, so asking whether the owner follows back needs the
    // owner's uid. An owner without an account has none, and `followedBack` is then false.
    const auto ownerUid = context.accounts.UidOfMid(owner);
    const bool followedBack = ownerUid && FollowsOfCreate(context, *ownerUid, caller.mid);
    const bool fan = context.social->FanclubStatus(caller.uid, owner) == pb::FanclubJoinStatus::JOINED;
    bool allowed = false;
    // Say the caller follows the owner, is not followed back and has joined the fanclub.
    // FRIEND_WITH_FANCLUB gives (true and false) or true, so it lets them in; FRIEND gives false,
    // and the answer is `excluded`.
    switch (option) {
        case Publish::ALL: allowed = true; break;
        case Publish::FOLLOWER: allowed = follows; break;
        case Publish::FRIEND: allowed = follows && followedBack; break;
        case Publish::FRIEND_WITH_FANCLUB: allowed = (follows && followedBack) || fan; break;
        case Publish::FANCLUB: allowed = fan; break;
        default: break;
    }
    return allowed ? pb::NewPostResponse::SUCCESS : excluded;
}

// The checks of a create request, with what they found out for building the post.
class CreateCheck {
public:
    // Keeps references to the context, caller and request, so all three must outlive the check.
    // The owned ids are gathered once here, and each worn or placed item is then a set lookup.
    CreateCheck(const ServiceContext& context, const CallerOfCreate& caller, const RequestOfCreate& request,
                std::int64_t nowMs)
        : context_(context), caller_(caller), request_(request), nowMs_(nowMs) {
        for (const auto& item : context.accounts.OwnedItems(caller.uid)) owned_.insert(item.id());
    }

    // The result number: SUCCESS when the post may be made.
    int Run() {
        // The first check that fails gives the answer, so the order decides which number the app
        // sees. A caption whose units cannot be counted yields no number and is refused before the
        // length is compared.
        const auto units = HashTagStore::Utf16Units(request_.caption);
        if (!units) return pb::NewPostResponse::NOT_VALID;
        // The limit itself is still accepted, for the length here and for the tag count below;
        // only one more is refused.
        if (*units > PostServiceHandler::MaxCaptionLength) return pb::NewPostResponse::CAPTION_BODY_CHARACTERS_LIMIT;
        if (request_.tags->size() > PostServiceHandler::MaxCaptionTags) return pb::NewPostResponse::CAPTION_TAGS_COUNT_LIMIT;
        // The caption and the tags are searched for such words separately, but both give the same
        // number. This runs after the count limit, so no more than MaxCaptionTags tags are
        // searched.
        if (context_.hashTags->HoldsNgWord(request_.caption)) return pb::NewPostResponse::NG_WORD;
        for (const auto& tag : *request_.tags)
            if (context_.hashTags->HoldsNgWord(tag)) return pb::NewPostResponse::NG_WORD;
        // Later steps take the first picture without asking, so a request without one has to stop
        // here.
        if (request_.pictures.empty()) return pb::NewPostResponse::NOT_VALID;
        // Must run before the pictures are checked: it loads `source_`, which PictureValid
        // dereferences for a mix, and `sourceRoom_`, which RoomItemValid consults.
        if (request_.kind != KindOfCreate::Solo) {
            if (int result = CheckSource(); result != pb::NewPostResponse::SUCCESS) return result;
        }
        // Also has to precede the pictures, since it fills `rented_`. Run later, every rented item
        // would look like one the caller does not own.
        if (int result = CheckRental(); result != pb::NewPostResponse::SUCCESS) return result;
        for (const auto& picture : request_.pictures)
            if (!PictureValid(picture)) return pb::NewPostResponse::NOT_VALID;
        // The update list is checked only when outfits are to be saved; otherwise its content has
        // no effect on the result.
        if (request_.saveAvatar && !UpdatesValid()) return pb::NewPostResponse::NOT_VALID;
        return pb::NewPostResponse::SUCCESS;
    }

    // Holds nothing until Run has got through CheckSource, and stays empty for a solo post. The
    // reference is into this object, so the check must live as long as it is used.
    const std::optional<pb::PostInfo>& source() const { return source_; }
    bool usesRental() const { return !request_.rentalItemIds.empty(); }

private:
    int CheckSource() {
        // An empty id is never looked up, so `source_` stays empty and the next line answers for
        // both an empty and an unknown id.
        if (!request_.originalPostId.empty()) source_ = context_.posts->Stored(request_.originalPostId);
        if (!source_) return pb::NewPostResponse::NOT_FOUND_POST;
        // A collab's picture takes over the source's room, which the caller need not own.
        if (source_->image_list_size() > 0)
            if (const auto* room = RoomOfPicture(source_->image_list(0)))
                for (const auto& item : *room) sourceRoom_.insert(item.id());
        // Asked last, so a post that does not exist is reported as not found rather than as
        // closed.
        return PermissionOfSource(context_, caller_, *source_, request_.kind);
    }

    int CheckRental() {
        // Without rented items nothing is looked up, whatever the shop id says, and `rented_`
        // stays empty.
        if (request_.rentalItemIds.empty()) return pb::NewPostResponse::SUCCESS;
        const auto shop = context_.posts->RentalShopOf(request_.rentalShopId);
        if (request_.rentalShopId.empty() || !shop) return pb::NewPostResponse::NOT_VALID;
        // One id outside the shop's list refuses the whole request. This comes before the end time
        // is looked at, so a foreign item in an ended shop gives NOT_VALID, not RENTAL_EXPIRED.
        for (const auto& id : request_.rentalItemIds) {
            if (std::find(shop->itemIds.begin(), shop->itemIds.end(), id) == shop->itemIds.end())
                return pb::NewPostResponse::NOT_VALID;
        }
        // An end of 0 means no end, and the end moment itself already counts as over: with
        // endTimeMs 1000, a time of 999 passes and 1000 is expired.
        if (shop->endTimeMs != 0 && nowMs_ >= shop->endTimeMs) return pb::NewPostResponse::RENTAL_EXPIRED;
        // Rented outfits cannot become the avatars' own.
        if (request_.saveAvatar) return pb::NewPostResponse::RENTAL_ITEM_USED;
        // Filled only once the shop, the items and the term have passed, so an id found in
        // `rented_` needs no further test.
        rented_.insert(request_.rentalItemIds.begin(), request_.rentalItemIds.end());
        return pb::NewPostResponse::SUCCESS;
    }

    // Skins are no inventory items: every avatar has its skin.
    bool WornItemValid(const pb::EquippedItem& item, bool rentalAllowed) const {
        if (item.category() == pb::SKIN) return true;
        if (item.id().empty()) return false;
        // `rentalAllowed` is true for what is worn in the picture and false for outfits to be
        // saved, which need items the caller owns.
        return owned_.contains(item.id()) || (rentalAllowed && rented_.contains(item.id()));
    }

    bool PictureValid(const PictureOfCreate& picture) const {
        // The picture's thumbnail is mandatory and must have been issued to this very caller, not
        // merely to someone.
        if (picture.thumb.empty() || !context_.accounts.WasIssued(caller_.uid, picture.thumb)) return false;
        // insert() reports false for an id already present, which catches duplicates: for avatars
        // 3, 5, 3 the third insert fails and the picture is refused.
        std::set<std::int64_t> seen;
        for (const auto& avatar : *picture.avatars) {
            if (!AvatarOfCaller(caller_, avatar.avatar_id()) || !seen.insert(avatar.avatar_id()).second) return false;
            // Unlike the picture's own thumbnail, an avatar's may be left empty; it is looked up
            // only when given.
            if (!avatar.avatar_thumb().empty() && !context_.accounts.WasIssued(caller_.uid, avatar.avatar_thumb()))
                return false;
            for (const auto& item : avatar.fashion_list())
                if (!WornItemValid(item, true)) return false;
        }
        // Only a mix gets here, and Run has by then passed CheckSource, so dereferencing `source_`
        // holds. Calling this without that step would break it.
        if (picture.originalAvatars) {
            // A set apart from `seen`, because the caller's and the source's avatars are numbered
            // independently here: the same id may appear once on each side.
            std::set<std::int64_t> taken;
            for (const auto& avatar : *picture.originalAvatars)
                if (!AvatarOfSource(*source_, avatar.avatar_id()) || !taken.insert(avatar.avatar_id()).second)
                    return false;
        }
        for (const auto& item : *picture.room)
            if (!RoomItemValid(item)) return false;
        return true;
    }

    // Accepts an item from any of three sources: owned, rented, or standing in the source's room.
    // The last set is empty for a solo post.
    bool RoomItemValid(const pb::EquippedItem& item) const {
        if (item.id().empty()) return false;
        return owned_.contains(item.id()) || rented_.contains(item.id()) || sourceRoom_.contains(item.id());
    }

    // The avatars taking over the outfits: the caller's, each once, in owned items, with a thumbnail
    // the upload service issued or the one the avatar has.
    bool UpdatesValid() const {
        // Counts duplicates within the update list only, so an avatar may appear both in a picture
        // and here. Two updates of one avatar are refused, as it would be unclear which outfit
        // stays.
        std::set<std::int64_t> seen;
        for (const auto& update : *request_.updateAvatars) {
            const auto* avatar = AvatarOfCaller(caller_, update.avatar_id());
            if (!avatar || !seen.insert(update.avatar_id()).second) return false;
            const auto& thumb = update.avatar_thumb();
            // An empty thumbnail and the one the avatar already has pass without a lookup; any
            // other must have been issued to the caller.
            if (!thumb.empty() && thumb != avatar->thumb_url() && !context_.accounts.WasIssued(caller_.uid, thumb))
                return false;
            for (const auto& item : update.fashion_list())
                if (!WornItemValid(item, false)) return false;
        }
        return true;
    }

    const ServiceContext& context_;
    const CallerOfCreate& caller_;
    const RequestOfCreate& request_;
    std::int64_t nowMs_;
    std::set<std::string> owned_;
    // Empty until CheckRental has accepted a rental, hence empty for any request without rented
    // items.
    std::set<std::string> rented_;
    // Item ids of the room in the source's first picture; filled by CheckSource, so empty for solo
    // posts.
    std::set<std::string> sourceRoom_;
    // The source as the store returned it during CheckSource. It is handed on for building the
    // post, which spares a second lookup.
    std::optional<pb::PostInfo> source_;
};

// Appends the caller's avatars first and then, for a mix, the source's. Names come from the
// profile and the source, not from the request, which supplies only ids, outfits and positions.
void FillAvatarsOfPost(google::protobuf::RepeatedPtrField<pb::PostAvatarInfo>& into, const CallerOfCreate& caller,
                       const PictureOfCreate& picture, const std::optional<pb::PostInfo>& source) {
    for (const auto& avatar : *picture.avatars) {
        auto* info = into.Add();
        info->set_avatar_id(avatar.avatar_id());
        // CreateCheck guarantees a match, but a forced outcome gets here without it. An avatar
        // that is not the caller's then simply stays without a name.
        if (const auto* own = AvatarOfCaller(caller, avatar.avatar_id())) info->set_name(own->name());
        *info->mutable_fashion_list() = avatar.fashion_list();
        *info->mutable_avatar_position() = avatar.avatar_position();
    }
    // Solo posts and mash-ups end here, having no avatars from the source.
    if (!picture.originalAvatars) return;
    for (const auto& avatar : *picture.originalAvatars) {
        auto* info = into.Add();
        info->set_avatar_id(avatar.avatar_id());
        if (source)
            if (const auto* taken = AvatarOfSource(*source, avatar.avatar_id())) info->set_name(taken->name());
        *info->mutable_fashion_list() = avatar.fashion_list();
        *info->mutable_avatar_position() = avatar.avatar_position();
        // The type tells the source's avatars from the caller's in the shared list; the caller's
        // keep the field's default.
        info->set_post_avatar_type(pb::PostAvatarInfo::PostAvatarType::ORIGINAL_POST_AVATAR);
    }
}

// The mix and mash-up messages are unrelated types whose fields have the same names, so a template
// fills either. A field used here must exist in both.
template <class Collab>
void FillCollabOfPost(Collab& collab, const CallerOfCreate& caller, const PictureOfCreate& picture,
                      const std::optional<pb::PostInfo>& source, const std::string& originalPostId) {
    FillAvatarsOfPost(*collab.mutable_avatar_list(), caller, picture, source);
    *collab.mutable_room_list() = *picture.room;
    *collab.mutable_deco_list() = *picture.deco;
    *collab.mutable_post_profile() = SummaryOfProfile(caller.profile, caller.mid);
    // Set even when the source was not found, as can happen with a forced outcome; the card,
    // thumbnail and rental flag below are then left unset.
    collab.set_original_post_id(originalPostId);
    if (source) {
        *collab.mutable_original_post_profile() = OwnerSummaryOfSource(*source);
        // Copied into the new post as the source stands now, like the owner card, so reading the
        // collab needs no lookup of the source.
        collab.set_original_post_thumb_url(source->thumb_url());
        collab.set_is_original_post_use_rental(SourceUsesRental(*source));
    }
    *collab.mutable_blur_option() = picture.blur;
    *collab.mutable_filter_option() = picture.filter;
}

// Builds the post purely from its arguments and touches no store; MakePostOfCreate stores the
// result. The time is passed in so that the post and the other records of this creation share it.
pb::PostInfo BuildPostOfCreate(const std::string& postId, const CallerOfCreate& caller, const RequestOfCreate& request,
                               const std::optional<pb::PostInfo>& source, std::int64_t nowMs) {
    pb::PostInfo post;
    post.set_post_id(postId);
    post.set_create_time(nowMs);
    post.set_caption_body(request.caption);
    *post.mutable_caption_tags() = *request.tags;
    if (request.kind == KindOfCreate::Solo) {
        post.set_mix_publish_option(request.mixOption);
        post.set_mash_up_publish_option(request.mashUpOption);
    }
    for (std::size_t i = 0; i < request.pictures.size(); ++i) {
        const auto& picture = request.pictures[i];
        auto* image = post.add_image_list();
        // The position makes the id unique within the post: post id "p9" with two pictures gives
        // "p9-0" and "p9-1".
        image->set_image_id(postId + "-" + std::to_string(i));
        image->set_thumb_url(picture.thumb);
        // The kind decides which picture message is created. That sets the content case, by which
        // AvatarsOfPicture and the feed filters later tell the pictures apart.
        switch (request.kind) {
            case KindOfCreate::Solo: {
                auto* solo = image->mutable_solo_v2();
                FillAvatarsOfPost(*solo->mutable_avatar_list(), caller, picture, source);
                *solo->mutable_room_list() = *picture.room;
                *solo->mutable_deco_list() = *picture.deco;
                *solo->mutable_profile() = SummaryOfProfile(caller.profile, caller.mid);
                // Follows from the request listing any rented item, not from one being worn. A
                // later collab of this post reads it through SourceUsesRental.
                solo->set_is_use_rental_item(!request.rentalItemIds.empty());
                *solo->mutable_blur_option() = picture.blur;
                *solo->mutable_filter_option() = picture.filter;
                break;
            }
            case KindOfCreate::Mix: FillCollabOfPost(*image->mutable_mix_v2(), caller, picture, source, request.originalPostId); break;
            case KindOfCreate::MashUp:
                FillCollabOfPost(*image->mutable_mash_up_v2(), caller, picture, source, request.originalPostId);
                break;
        }
    }
    // The first picture stands for the whole post; a collab in turn copies this address as its
    // original's thumbnail.
    if (!request.pictures.empty()) post.set_thumb_url(request.pictures.front().thumb);
    return post;
}

// The caller's own items the post uses: worn by its avatars and placed in its rooms, first use first.
std::vector<std::string> ItemsUsedOfCreate(const RequestOfCreate& request, const std::set<std::string>& owned) {
    std::vector<std::string> used;
    std::set<std::string> seen;
    const auto add = [&](const pb::EquippedItem& item) {
        // Rented items, the source's room items and unowned skins drop out here. With a and b
        // owned, the items b, x, b, a give b, a.
        if (owned.contains(item.id()) && seen.insert(item.id()).second) used.push_back(item.id());
    };
    // Walks picture by picture, outfits before the room, which fixes the order of the reply's
    // list. The source's avatars in a mix are left out, since they are not the caller's.
    for (const auto& picture : request.pictures) {
        for (const auto& avatar : *picture.avatars)
            for (const auto& item : avatar.fashion_list()) add(item);
        for (const auto& item : *picture.room) add(item);
    }
    return used;
}

// Stores the post made and fills the reply as the post stands after it.
void MakePostOfCreate(ServiceContext& context, const CallerOfCreate& caller, const RequestOfCreate& request,
                      const std::optional<pb::PostInfo>& source, int result, pb::NewPostResponse& response) {
    // Read once and used for the post, the use times and the rewards, so all of them carry the
    // same moment.
    const auto nowMs = context.clock.NowUnixMilliseconds();
    const auto postId = context.posts->NewPostId();
    // The post store comes first because the feeds hold only ids: a feed that listed the id
    // earlier would have it dropped by KnownPostsOfFeed as unknown.
    context.posts->AddPost(BuildPostOfCreate(postId, caller, request, source, nowMs));
    context.social->AddPost(postId);
    context.feeds->AddNewPost(postId);
    // A forced outcome may come with an unknown source. The collab is then made but neither listed
    // under an original nor counted.
    if (request.kind != KindOfCreate::Solo && source) {
        const bool mix = request.kind == KindOfCreate::Mix;
        context.feeds->AddCollab(request.originalPostId, postId, mix);
        context.posts->CountCollab(request.originalPostId, mix);
    }

    // Gathered afresh instead of taken from CreateCheck, because a forced outcome gets here
    // without one. It precedes the rewards, so an item granted by this post is not marked as used
    // by it.
    std::set<std::string> owned;
    for (const auto& item : context.accounts.OwnedItems(caller.uid)) owned.insert(item.id());
    const auto used = ItemsUsedOfCreate(request, owned);
    context.accounts.SetItemUseTimes(caller.uid, used, nowMs);
    // Reports exactly the items and the time just stored, so the app can update its own list
    // without asking again.
    for (const auto& id : used) {
        auto* entry = response.add_updated_use_time_list();
        entry->set_item_id(id);
        entry->set_use_time(nowMs);
    }
    if (request.saveAvatar) {
        // The changes are collected and saved in one call, and the reply carries the avatars that
        // call returns rather than the request's values.
        std::vector<pb::UserAvatarInfo> changes;
        for (const auto& update : *request.updateAvatars) {
            pb::UserAvatarInfo change;
            change.set_avatar_id(update.avatar_id());
            change.set_thumb_url(update.avatar_thumb());
            *change.mutable_avatar_position() = update.avatar_position();
            *change.mutable_fashion_list() = update.fashion_list();
            changes.push_back(std::move(change));
        }
        for (auto& saved : context.accounts.SaveAvatarOutfits(caller.uid, changes))
            *response.add_updated_avatar_list() = std::move(saved);
        // A collab's room is the source's: the caller's own room stays.
        if (request.kind == KindOfCreate::Solo) {
            // Of several pictures, the first one's room becomes the caller's. front() needs at
            // least one picture, which both callers of this function have made sure of.
            const auto& room = *request.pictures.front().room;
            context.accounts.SetRoomItems(caller.uid, {room.begin(), room.end()});
        }
    }
    // Read after the room may have been replaced, so the reply shows the new one. It is sent even
    // when nothing was saved.
    for (auto& item : context.accounts.RoomItems(caller.uid)) *response.add_updated_avatar_room_items() = std::move(item);
    if (request.kind == KindOfCreate::Solo) {
        // Only solo posts are rewarded. The same list is granted and reported, so the reply
        // matches the inventory.
        const auto rewards = context.posts->PostRewards();
        context.accounts.GrantItems(caller.uid, rewards, nowMs);
        for (const auto& id : rewards) response.add_reward_item_list(id);
    }
    // Read back from the store at the end, as the caller sees the post, instead of reusing the one
    // built above.
    if (auto post = context.posts->PostFor(caller.mid, postId)) *response.mutable_new_post_info() = std::move(*post);
    // Passed in rather than fixed to SUCCESS, because a forced outcome that makes a post keeps its
    // own number.
    response.set_result(static_cast<pb::NewPostResponse::ResultType>(result));
}

// CreateCheck itself yields only SUCCESS among these three; the other two can only come from a
// forced result.
bool MakesPostOfCreate(int result) {
    return result == pb::NewPostResponse::SUCCESS || result == pb::NewPostResponse::INITIAL_TRIAL_USED ||
           result == pb::NewPostResponse::CAN_NOT_SELECT_SHOP;
}

// Common path of the three calls: authenticate, let the script step in, then either follow a
// forced result or check and make the post. A refusal is still an OK call at the gRPC level; its
// reason is the reply's result number.
grpc::Status AnswerCreateCall(ServiceContext& context, grpc::ServerContext& call, const std::string& method,
                              const RequestOfCreate& request, pb::NewPostResponse& response) {
    auto auth = Authenticate(call, context.tokens);
    if (!auth.ok()) return auth.status;
    if (context.script.AnswersInstead(call)) return grpc::Status::OK;
    const auto caller = CallerOfCreateCall(context, auth.token->subject);
    // The result forced for this very method goes first. The one shared by all create calls is
    // asked for only when there is none, so a specific one leaves it untouched.
    auto forced = context.script.TakeForcedResult(method);
    if (!forced) forced = context.script.TakeForcedResult(PostServiceHandler::AnyCreateCall);
    if (forced) {
        // A forced outcome skips the checks; one the app treats as made makes the post as asked.
        if (MakesPostOfCreate(*forced)) {
            std::optional<pb::PostInfo> source;
            // Looked up without asking for permission, so that a forced collab can still be linked
            // to its original.
            if (!request.originalPostId.empty()) source = context.posts->Stored(request.originalPostId);
            // Making a post needs a first picture, so a request without one gets just the forced
            // number below.
            if (!request.pictures.empty()) {
                MakePostOfCreate(context, caller, request, source, *forced, response);
                return grpc::Status::OK;
            }
        }
        response.set_result(static_cast<pb::NewPostResponse::ResultType>(*forced));
        return grpc::Status::OK;
    }
    // The check refers to `caller` and `request` and owns the source passed on below, so it has to
    // stay in scope until the post is made.
    CreateCheck check(context, caller, request, context.clock.NowUnixMilliseconds());
    const int result = check.Run();
    if (result != pb::NewPostResponse::SUCCESS) {
        response.set_result(static_cast<pb::NewPostResponse::ResultType>(result));
        return grpc::Status::OK;
    }
    MakePostOfCreate(context, caller, request, check.source(), result, response);
    return grpc::Status::OK;
}

}  // namespace

// The converted request is a temporary that lives until the call returns, and gRPC keeps `request`
// for the whole handler, so the borrowed pointers stay valid throughout.
grpc::Status PostServiceHandler::NewPost(grpc::ServerContext* context, const pb::NewPostRequest* request,
                                         pb::NewPostResponse* response) {
    return AnswerCreateCall(context_, *context, NewPostMethod, FromNewPost(*request), *response);
}

grpc::Status PostServiceHandler::NewMixPost(grpc::ServerContext* context, const pb::NewMixRequest* request,
                                            pb::NewPostResponse* response) {
    return AnswerCreateCall(context_, *context, NewMixPostMethod, FromNewMix(*request), *response);
}

grpc::Status PostServiceHandler::NewMashUpPost(grpc::ServerContext* context, const pb::NewMashUpRequest* request,
                                               pb::NewPostResponse* response) {
    return AnswerCreateCall(context_, *context, NewMashUpPostMethod, FromNewMashUp(*request), *response);
}

}  // namespace LocalServer
