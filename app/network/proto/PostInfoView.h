/*
 * Adapts the generated variant messages, which share member names but no base class that declares
 * them, to the post interfaces. The concepts check at compile time that a variant has the members,
 * PostInfoViewOf forwards the common ones, and two final classes complete it for plain and collab
 * pictures. Nothing is copied: list reads and writes go straight to the variant. The PostInfoOf
 * and CollabPostInfoOf functions choose the class at run time.
 */
#pragma once

#include <concepts>
#include <memory>

#include "app/network/proto/ICollabPostInfo.h"
#include "app/network/proto/IPostInfo.h"

namespace Tamsine::Proto {

// A content variant of a post picture: all five have these members.
template <class T>
concept PostContent = requires(T& content) {
    { content.mutable_avatar_list() } -> std::same_as<IPostInfo::List<pb::PostAvatarInfo>*>;
    { content.mutable_room_list() } -> std::same_as<IPostInfo::List<pb::EquippedItem>*>;
    { content.mutable_deco_list() } -> std::same_as<IPostInfo::List<pb::EquippedItem>*>;
    { content.has_blur_option() } -> std::same_as<bool>;
    { content.has_filter_option() } -> std::same_as<bool>;
};

// The variants made from an original post: mix and mash-up.
template <class T>
concept CollabPostContent = PostContent<T> && requires(const T& content) {
    { content.has_original_post_profile() } -> std::same_as<bool>;
    { content.has_post_profile() } -> std::same_as<bool>;
    { content.original_post_id() } -> std::same_as<const std::string&>;
    { content.no_original_post_reason() } -> std::same_as<pb::NoPostReasonType::Enum>;
    { content.original_post_thumb_url() } -> std::same_as<const std::string&>;
    { content.is_original_post_use_rental() } -> std::same_as<bool>;
};

// Answers the IPostInfo members from one variant, which must outlive the view.
template <class Interface, PostContent Content>
class PostInfoViewOf : public Interface {
public:
    // Takes a reference, so the stored pointer is not null; the view doesn't own the variant.
    explicit PostInfoViewOf(Content& variant) : content(&variant) {}

    const IPostInfo::List<pb::PostAvatarInfo>& AvatarList() const override { return content->avatar_list(); }
    // Edits through this list change the picture itself.
    IPostInfo::List<pb::PostAvatarInfo>& AvatarList() override { return *content->mutable_avatar_list(); }
    const IPostInfo::List<pb::EquippedItem>& RoomList() const override { return content->room_list(); }
    IPostInfo::List<pb::EquippedItem>& RoomList() override { return *content->mutable_room_list(); }
    const IPostInfo::List<pb::EquippedItem>& DecoList() const override { return content->deco_list(); }
    IPostInfo::List<pb::EquippedItem>& DecoList() override { return *content->mutable_deco_list(); }
    const pb::BlurOption* BlurOption() const override
    {
        // The getter alone can't show absence, as protobuf returns a default instance for an unset
        // submessage; hence the has_ test first.
        return content->has_blur_option() ? &content->blur_option() : nullptr;
    }
    const pb::FilterOption* FilterOption() const override
    {
        return content->has_filter_option() ? &content->filter_option() : nullptr;
    }

protected:
    // A pointer to non-const, so that the mutable_ calls compile; the const members above keep to
    // the reading getters.
    Content* content;
};

// Adds nothing but the inherited constructor, since the base already answers the whole of
// IPostInfo.
template <PostContent Content>
class PostInfoView final : public PostInfoViewOf<IPostInfo, Content> {
public:
    using PostInfoViewOf<IPostInfo, Content>::PostInfoViewOf;
};

// With ICollabPostInfo as Interface the base is still abstract; the six members here complete it.
template <CollabPostContent Content>
class CollabPostInfoView final : public PostInfoViewOf<ICollabPostInfo, Content> {
public:
    using PostInfoViewOf<ICollabPostInfo, Content>::PostInfoViewOf;

    const pb::UserProfileSummary* OriginalPostProfile() const override
    {
        // The this-> is needed because the base depends on a template parameter, so a bare content
        // would not be looked up there.
        return this->content->has_original_post_profile() ? &this->content->original_post_profile() : nullptr;
    }
    const pb::UserProfileSummary* PostProfile() const override
    {
        return this->content->has_post_profile() ? &this->content->post_profile() : nullptr;
    }
    const std::string& OriginalPostId() const override { return this->content->original_post_id(); }
    pb::NoPostReasonType::Enum NoOriginalPostReason() const override
    {
        return this->content->no_original_post_reason();
    }
    const std::string& OriginalPostThumbUrl() const override { return this->content->original_post_thumb_url(); }
    bool IsOriginalPostUseRental() const override { return this->content->is_original_post_use_rental(); }
};

// The view of a picture's content variant, whichever it is; nullptr for a picture without
// content. The picture must outlive the view.
std::unique_ptr<IPostInfo> PostInfoOf(pb::PostImage& image);
// The result is a pointer to const, so the list overloads that allow edits can't be called through
// it.
std::unique_ptr<const IPostInfo> PostInfoOf(const pb::PostImage& image);

// The collab view of a mix or mash-up picture; nullptr for any other picture.
std::unique_ptr<ICollabPostInfo> CollabPostInfoOf(pb::PostImage& image);
std::unique_ptr<const ICollabPostInfo> CollabPostInfoOf(const pb::PostImage& image);

}  // namespace Tamsine::Proto
