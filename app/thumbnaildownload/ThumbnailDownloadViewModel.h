/*
 * Pairs a read-only interface with a view model whose post data is fixed at construction; the
 * selected flag is its only state that changes. Readers can watch the flag through IsSelected but
 * not set it, while the presenter holds the concrete type and toggles it with SetIsSelected.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/rx/ReactiveProperty.h"
#include "proto/post.pb.h"

namespace Tamsine::Post {
// The declaration is enough for a list of shared_ptr; code that builds or reads a record needs its
// header.
class PostThumbInfo;
}

namespace Tamsine::ThumbnailDownload {

// One own post of the bulk save as the grid and the save loop read it.
class IReadOnlyThumbnailDownloadViewModel {
public:
    // A null entry stands for a picture whose client record could not be built.
    using ThumbInfoList = std::vector<std::shared_ptr<Post::PostThumbInfo>>;

    virtual ~IReadOnlyThumbnailDownloadViewModel() = default;
    // The accessors that return references point into the view model, so they are valid only as
    // long as it lives.
    virtual const std::string& PostId() const = 0;
    virtual const ThumbInfoList& PostThumbInfoList() const = 0;
    virtual Engine::Rx::ReadOnlyReactiveProperty<bool> IsSelected() const = 0;
    virtual const std::string& UserName() const = 0;
    virtual const std::string& UserId() const = 0;
    // Absent for a solo post; empty when the origin post is unavailable.
    virtual const std::optional<std::string>& OpponentName() const = 0;
    // ConvertToVm sets this and IsSwitch from one content case, so at most one is true; both are
    // false for a solo post.
    virtual bool IsMix() const = 0;
    virtual bool IsSwitch() const = 0;
    virtual pb::NoPostReasonType::Enum NoPostReason() const = 0;
    // The selection limit is measured by this number, which can differ from the size of
    // PostThumbInfoList.
    virtual std::int32_t PostImageCount() const = 0;
};

class ThumbnailDownloadViewModel final : public IReadOnlyThumbnailDownloadViewModel {
public:
    ThumbnailDownloadViewModel(std::string postId, ThumbInfoList postThumbInfoList, std::string userName,
                               std::string userId, std::optional<std::string> opponentName, bool isMix, bool isSwitch,
                               pb::NoPostReasonType::Enum noPostReason, std::int32_t postImageCount);

    const std::string& PostId() const override { return postId; }
    const ThumbInfoList& PostThumbInfoList() const override { return postThumbInfoList; }
    Engine::Rx::ReadOnlyReactiveProperty<bool> IsSelected() const override { return isSelected; }
    const std::string& UserName() const override { return userName; }
    const std::string& UserId() const override { return userId; }
    const std::optional<std::string>& OpponentName() const override { return opponentName; }
    bool IsMix() const override { return isMix; }
    bool IsSwitch() const override { return isSwitch; }
    pb::NoPostReasonType::Enum NoPostReason() const override { return noPostReason; }
    std::int32_t PostImageCount() const override { return postImageCount; }

    // Does not check the limit; OnSelect does that before calling.
    void SetIsSelected(bool value) { isSelected.SetValue(value); }

private:
    std::string postId;
    ThumbInfoList postThumbInfoList;
    std::string userName;
    std::string userId;
    std::optional<std::string> opponentName;
    bool isMix = false;
    bool isSwitch = false;
    pb::NoPostReasonType::Enum noPostReason = pb::NoPostReasonType::NONE;
    std::int32_t postImageCount = 0;
    Engine::Rx::ReactiveProperty<bool> isSelected{false};
};

}  // namespace Tamsine::ThumbnailDownload
