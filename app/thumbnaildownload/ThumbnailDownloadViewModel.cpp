/*
 * Builds the view model of one post by moving the given strings and picture list into its members,
 * with nothing computed or checked.
 */
#include "app/thumbnaildownload/ThumbnailDownloadViewModel.h"

#include <utility>

#include "app/post/PostThumbInfo.h"

namespace Tamsine::ThumbnailDownload {

// Parameters and members share names; inside the parentheses the parameter is meant. ConvertToVm
// passes a count already held at 0 or above.
ThumbnailDownloadViewModel::ThumbnailDownloadViewModel(std::string postId, ThumbInfoList postThumbInfoList,
                                                       std::string userName, std::string userId,
                                                       std::optional<std::string> opponentName, bool isMix,
                                                       bool isSwitch, pb::NoPostReasonType::Enum noPostReason,
                                                       std::int32_t postImageCount)
    : postId(std::move(postId)),
      postThumbInfoList(std::move(postThumbInfoList)),
      userName(std::move(userName)),
      userId(std::move(userId)),
      opponentName(std::move(opponentName)),
      isMix(isMix),
      isSwitch(isSwitch),
      noPostReason(noPostReason),
      postImageCount(postImageCount) {}

}  // namespace Tamsine::ThumbnailDownload
