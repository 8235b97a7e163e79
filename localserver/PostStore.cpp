#include "localserver/PostStore.h"

#include <algorithm>
#include <limits>

namespace LocalServer {
namespace {

const pb::UserProfileSummary* OwnerProfileOfPost(const pb::PostImage& image) {
    switch (image.content_case()) {
        case pb::PostImage::kSoloV2: return &image.solo_v2().profile();
        case pb::PostImage::kMixV2: return &image.mix_v2().post_profile();
        case pb::PostImage::kMashUpV2: return &image.mash_up_v2().post_profile();
        default: return nullptr;
    }
}

int IndexOfImage(const pb::PostInfo& post, const std::string& imageId) {
    for (int i = 0; i < post.image_list_size(); ++i)
        if (post.image_list(i).image_id() == imageId) return i;
    return -1;
}

}  // namespace

std::string PostStore::OwnerOf(const pb::PostInfo& post) {
    if (post.image_list_size() == 0) return {};
    const auto* profile = OwnerProfileOfPost(post.image_list(0));
    return profile ? profile->mid() : std::string();
}

void PostStore::AddPost(pb::PostInfo post) {
    std::lock_guard lock(mutex_);
    const auto id = post.post_id();
    if (!posts_.count(id)) order_.push_back(id);
    const auto owner = OwnerOf(post);
    if (post.is_pinned() && !owner.empty()) {
        auto& pins = PinsOf(owner);
        if (std::find(pins.begin(), pins.end(), id) == pins.end()) pins.push_back(id);
    }
    // The stored flag is only the seed's: each caller sees its own in PostFor.
    if (post.is_bookmark() && !owner.empty()) {
        auto& marks = bookmarks_[owner];
        if (std::find(marks.begin(), marks.end(), id) == marks.end()) marks.push_back(id);
    }
    post.set_is_bookmark(false);
    Entry entry;
    entry.seedLikes = post.like_state().count();
    entry.post = std::move(post);
    posts_[id] = std::move(entry);
}

void PostStore::SetLimits(PostLimits limits) {
    std::lock_guard lock(mutex_);
    limits_ = limits;
}

bool PostStore::Exists(const std::string& postId) const {
    std::lock_guard lock(mutex_);
    return posts_.count(postId) > 0;
}

std::vector<std::string> PostStore::PostIds() const {
    std::lock_guard lock(mutex_);
    return order_;
}

int PostStore::ImagePage() const { return std::max(1, limits_.imagePage.value_or(DefaultImagePage)); }

int PostStore::LikePageSize() const { return std::max(1, limits_.likePage.value_or(DefaultLikePage)); }

bool PostStore::SeedLikers(const std::string& postId, const std::vector<LikeOfPost>& likes) {
    std::lock_guard lock(mutex_);
    const auto found = posts_.find(postId);
    if (found == posts_.end()) return false;
    auto& entry = found->second;
    for (const auto& like : likes)
        if (entry.likers.insert(like.mid).second) entry.likeOrder.push_back(like);
    return true;
}

std::optional<LikePage> PostStore::LikesAfter(const std::string& postId, const std::string& offsetId) const {
    std::lock_guard lock(mutex_);
    const auto found = posts_.find(postId);
    if (found == posts_.end()) return std::nullopt;
    const auto& order = found->second.likeOrder;
    LikePage page;
    std::size_t start = 0;
    if (!offsetId.empty()) {
        const auto at = std::find_if(order.begin(), order.end(),
                                     [&offsetId](const LikeOfPost& like) { return like.mid == offsetId; });
        if (at == order.end()) return page;
        start = static_cast<std::size_t>(at - order.begin()) + 1;
    }
    const std::size_t end = std::min(order.size(), start + static_cast<std::size_t>(LikePageSize()));
    page.likes.assign(order.begin() + static_cast<std::ptrdiff_t>(start), order.begin() + static_cast<std::ptrdiff_t>(end));
    if (!page.likes.empty()) page.tailId = page.likes.back().mid;
    page.hasNext = end < order.size();
    return page;
}

std::optional<pb::PostInfo> PostStore::PostFor(const std::string& mid, const std::string& postId) const {
    std::lock_guard lock(mutex_);
    const auto found = posts_.find(postId);
    if (found == posts_.end()) return std::nullopt;
    const auto& entry = found->second;
    pb::PostInfo post = entry.post;
    const int total = post.image_list_size();
    const int page = ImagePage();
    post.set_post_image_count(total);
    post.set_has_next(total > page);
    post.set_next_image_offset_id(total > page ? post.image_list(page - 1).image_id() : std::string());
    if (total > page) post.mutable_image_list()->DeleteSubrange(page, total - page);
    const auto likes = entry.seedLikes + static_cast<std::int64_t>(entry.likers.size());
    post.mutable_like_state()->set_count(likes);
    post.mutable_like_state()->set_is_liked(entry.likers.count(mid) > 0);
    const auto pins = pins_.find(OwnerOf(entry.post));
    post.set_is_pinned(pins != pins_.end() &&
                       std::find(pins->second.begin(), pins->second.end(), postId) != pins->second.end());
    const auto marks = bookmarks_.find(mid);
    post.set_is_bookmark(marks != bookmarks_.end() &&
                         std::find(marks->second.begin(), marks->second.end(), postId) != marks->second.end());
    return post;
}

pb::GetPostImageListResponse PostStore::ImagesAfter(const std::string& postId, const std::string& offsetId) const {
    std::lock_guard lock(mutex_);
    pb::GetPostImageListResponse response;
    const auto found = posts_.find(postId);
    if (found == posts_.end()) return response;
    const auto& post = found->second.post;
    const int start = offsetId.empty() ? 0 : IndexOfImage(post, offsetId) + 1;
    const int end = std::min(post.image_list_size(), start + ImagePage());
    for (int i = start; i < end; ++i) *response.add_post_image_list() = post.image_list(i);
    response.set_has_next(end < post.image_list_size());
    if (response.has_next()) response.set_next_offset_id(post.image_list(end - 1).image_id());
    return response;
}

int PostStore::Like(const std::string& mid, const std::string& postId, std::int64_t day, std::int64_t nowMs) {
    std::lock_guard lock(mutex_);
    const auto found = posts_.find(postId);
    if (found == posts_.end()) return pb::LikeToPostResponse::NOT_FOUND;
    if (found->second.likers.count(mid)) return pb::LikeToPostResponse::SUCCESS;
    auto& liker = likers_[mid];
    if (liker.day != day) {
        liker.day = day;
        liker.likesToday = 0;
    }
    if (limits_.likeDaily && liker.likesToday >= *limits_.likeDaily) return pb::LikeToPostResponse::OVER_DAILY_LIMIT;
    ++liker.likesToday;
    found->second.likers.insert(mid);
    found->second.likeOrder.push_back(LikeOfPost{mid, nowMs});
    return pb::LikeToPostResponse::SUCCESS;
}

int PostStore::Unlike(const std::string& mid, const std::string& postId) {
    std::lock_guard lock(mutex_);
    const auto found = posts_.find(postId);
    if (found == posts_.end()) return pb::UnlikeToPostResponse::NOT_FOUND;
    auto& entry = found->second;
    if (entry.likers.erase(mid))
        std::erase_if(entry.likeOrder, [&mid](const LikeOfPost& like) { return like.mid == mid; });
    return pb::UnlikeToPostResponse::SUCCESS;
}

int PostStore::Delete(const std::string& mid, const std::string& postId, std::int32_t& pinCount) {
    std::lock_guard lock(mutex_);
    auto& pins = PinsOf(mid);
    pinCount = static_cast<std::int32_t>(pins.size());
    const auto found = posts_.find(postId);
    if (found == posts_.end()) return pb::DeletePostResponse::NOT_FOUND;
    if (OwnerOf(found->second.post) != mid) return pb::DeletePostResponse::FAILED;
    posts_.erase(found);
    order_.erase(std::remove(order_.begin(), order_.end(), postId), order_.end());
    pins.erase(std::remove(pins.begin(), pins.end(), postId), pins.end());
    pinCount = static_cast<std::int32_t>(pins.size());
    for (auto& [account, marks] : bookmarks_) std::erase(marks, postId);
    return pb::DeletePostResponse::SUCCESS;
}

int PostStore::AddPin(const std::string& mid, const std::string& postId, std::int32_t& pinCount) {
    std::lock_guard lock(mutex_);
    auto& pins = PinsOf(mid);
    pinCount = static_cast<std::int32_t>(pins.size());
    const auto found = posts_.find(postId);
    if (found == posts_.end() || OwnerOf(found->second.post) != mid) return pb::AddPinPostResponse::NOT_FOUND;
    if (std::find(pins.begin(), pins.end(), postId) != pins.end()) return pb::AddPinPostResponse::ALREADY_PINNED;
    const auto limit = static_cast<std::size_t>(std::max(1, limits_.pin.value_or(DefaultPinLimit)));
    while (pins.size() >= limit) pins.erase(pins.begin());
    pins.push_back(postId);
    pinCount = static_cast<std::int32_t>(pins.size());
    return pb::AddPinPostResponse::SUCCESS;
}

int PostStore::RemovePin(const std::string& mid, const std::string& postId, std::int32_t& pinCount) {
    std::lock_guard lock(mutex_);
    auto& pins = PinsOf(mid);
    const auto at = std::find(pins.begin(), pins.end(), postId);
    const bool own = posts_.count(postId) && OwnerOf(posts_.at(postId).post) == mid;
    if (!own || at == pins.end()) {
        pinCount = static_cast<std::int32_t>(pins.size());
        return pb::RemovePinPostResponse::NOT_PINNED;
    }
    pins.erase(at);
    pinCount = static_cast<std::int32_t>(pins.size());
    return pb::RemovePinPostResponse::SUCCESS;
}

std::int32_t PostStore::PinCount(const std::string& mid) const {
    std::lock_guard lock(mutex_);
    const auto found = pins_.find(mid);
    return found == pins_.end() ? 0 : static_cast<std::int32_t>(found->second.size());
}

int PostStore::BookmarkLimit() const {
    std::lock_guard lock(mutex_);
    return std::max(0, limits_.bookmark.value_or(DefaultBookmarkLimit));
}

int PostStore::AddBookmark(const std::string& mid, const std::string& postId) {
    std::lock_guard lock(mutex_);
    const auto found = posts_.find(postId);
    if (found == posts_.end() || OwnerOf(found->second.post) != mid) return pb::AddPostBookmarkResponse::NOT_FOUND;
    auto& marks = bookmarks_[mid];
    if (std::find(marks.begin(), marks.end(), postId) != marks.end()) return pb::AddPostBookmarkResponse::SUCCESS;
    const auto limit = static_cast<std::size_t>(std::max(0, limits_.bookmark.value_or(DefaultBookmarkLimit)));
    if (limit == 0) return pb::AddPostBookmarkResponse::OVER_LIMIT;
    // At the limit the oldest bookmark gives way, as the app's limit dialog tells the user.
    while (marks.size() >= limit) marks.erase(marks.begin());
    marks.push_back(postId);
    return pb::AddPostBookmarkResponse::SUCCESS;
}

int PostStore::DelBookmark(const std::string& mid, const std::string& postId) {
    std::lock_guard lock(mutex_);
    const auto found = posts_.find(postId);
    if (found == posts_.end() || OwnerOf(found->second.post) != mid) return pb::DelPostBookmarkResponse::NOT_FOUND;
    std::erase(bookmarks_[mid], postId);
    return pb::DelPostBookmarkResponse::SUCCESS;
}

std::set<std::string> PostStore::Bookmarks(const std::string& mid) const {
    std::lock_guard lock(mutex_);
    const auto found = bookmarks_.find(mid);
    if (found == bookmarks_.end()) return {};
    return {found->second.begin(), found->second.end()};
}

std::optional<pb::PostInfo> PostStore::Stored(const std::string& postId) const {
    std::lock_guard lock(mutex_);
    const auto found = posts_.find(postId);
    if (found == posts_.end()) return std::nullopt;
    return found->second.post;
}

std::string PostStore::NewPostId() {
    std::lock_guard lock(mutex_);
    for (;;) {
        auto id = "post-" + std::to_string(nextPostNumber_++);
        if (!posts_.count(id)) return id;
    }
}

void PostStore::CountCollab(const std::string& postId, bool mix) {
    std::lock_guard lock(mutex_);
    const auto found = posts_.find(postId);
    if (found == posts_.end()) return;
    for (auto& image : *found->second.post.mutable_image_list()) {
        if (!image.has_solo_v2()) continue;
        auto* solo = image.mutable_solo_v2();
        if (mix)
            solo->set_mix_count(solo->mix_count() + 1);
        else
            solo->set_mash_up_count(solo->mash_up_count() + 1);
    }
}

void PostStore::SetRentalShop(RentalShop shop) {
    std::lock_guard lock(mutex_);
    auto id = shop.id;
    rentalShops_[id] = std::move(shop);
}

std::optional<RentalShop> PostStore::RentalShopOf(const std::string& shopId) const {
    std::lock_guard lock(mutex_);
    const auto found = rentalShops_.find(shopId);
    if (found == rentalShops_.end()) return std::nullopt;
    return found->second;
}

void PostStore::SetPostRewards(std::vector<std::string> itemIds) {
    std::lock_guard lock(mutex_);
    postRewards_ = std::move(itemIds);
}

std::vector<std::string> PostStore::PostRewards() const {
    std::lock_guard lock(mutex_);
    return postRewards_;
}

}  // namespace LocalServer
