/*
 * Loads pages of the user's posts, turns each usable one into a row, and keeps the rows, the
 * selection and the bookmark counters. GetList sends the request, checks that the reply still
 * matters, then passes each post through CreateData and ConvertPostInfo. Replies arrive after a
 * suspension, when the model may have been emptied, reloaded or destroyed, so the coroutines first
 * test a shared life flag, and GetList also compares counters noted before sending. The
 * continuation id ties the pages together: an empty one means there is nothing more to ask for.
 */
#include "app/coord/model/CoordLogModel.h"

#include <algorithm>

#include "app/coord/Define.h"
#include "app/master/IBannedGiphyMaster.h"
#include "app/network/proto/PostInfoView.h"
#include "app/user/IReadOnlyAccount.h"
#include "framework/net/PostServiceRpcClient.h"
#include "framework/net/RequestArgs.h"

namespace Tamsine::Coord {
namespace {

using Brivel::Net::ErrorNotifyRule;
using Brivel::Net::RequestArgs;
using Brivel::Net::RequestFlag;
using Brivel::Net::RpcResult;

// Besides tidying the numbers for display, this keeps the maximum at 0 or more, which the clamp in
// UpdateBookmark needs: std::clamp is undefined when its upper bound is below its lower one.
std::int32_t NotNegative(std::int32_t value) { return std::max<std::int32_t>(0, value); }

}  // namespace

CoordLogModel::CoordLogModel(const User::IReadOnlyAccount* userAccountModel, Brivel::Net::PostServiceRpcClient* postService,
                             const Master::IBannedGiphyMaster* bannedGiphyMaster)
    : userAccountModel(userAccountModel), postService(postService), bannedGiphyMaster(bannedGiphyMaster) {}

// Coroutines still waiting hold their own reference to this flag, so they can read it after the
// model is gone.
CoordLogModel::~CoordLogModel() { *alive = false; }

void CoordLogModel::Dispose() {
    displayLogDataList.clear();
    ++disposeCount;
    ++pageGeneration;
}

Engine::Task<CoordLogModel::ListResult> CoordLogModel::GetList(UiEvent uiEvent, bool isMoreLoad,
                                                               Engine::CancellationToken token) {
    if (!userAccountModel || !postService) co_return ListResult{};
    if (isMoreLoad && lastId.empty()) {
        // The list is complete: asking without a continuation would append the first page again.
        co_return ListResult{true, static_cast<std::int32_t>(displayLogDataList.size()), bookmarkCount, maxBookmarkCount};
    }
    pb::GetPostListRequest request;
    request.set_mid(userAccountModel->Mid());
    request.set_limit(Define::MoreLoadLimit);
    request.set_filter_type(uiEvent == UiEvent::Bookmark ? pb::GetPostListRequest::LOG_BOOKMARK
                                                         : pb::GetPostListRequest::LOG);
    // Copied before the wait, because lastId can be changed by another reply in the meantime and
    // the check below must compare with what was really sent.
    const std::string sentLastId = isMoreLoad ? lastId : std::string();
    request.set_last_id(sentLastId);
    const auto keep = alive;
    const auto sentGeneration = pageGeneration;
    const auto sentDisposeCount = disposeCount;
    Engine::Task<RpcResult<pb::GetPostListResponse>> sending = postService->GetPostListAsync(
        std::move(request), std::make_shared<const RequestArgs>(RequestFlag::Loading, ErrorNotifyRule::Open, token));
    auto result = co_await sending;
    // Must come before anything that reads a member: after destruction only locals such as keep
    // and result may be used.
    if (!*keep) co_return ListResult{};
    if (result.HasError() || !result.Result) co_return ListResult{};
    // For example, a further page is sent at generation 3 and a first page for the other tab is
    // taken meanwhile, making it 4. Without this test the late reply would append rows of the old
    // tab to the new list.
    if (disposeCount != sentDisposeCount || (isMoreLoad && pageGeneration != sentGeneration)) co_return ListResult{};
    // The result code is not looked at: an answer with posts is taken as it is.
    const auto& response = *result.Result;
    // The old rows go only now, once a usable reply is in hand, so a failed reload keeps them on
    // screen.
    if (!isMoreLoad) {
        displayLogDataList.clear();
        ++pageGeneration;
    }
    // Posts that cannot be converted are skipped, so a page can add fewer rows than it has posts,
    // or none, and still move the continuation on.
    for (const auto& post : response.post_info())
        if (auto data = CreateData(uiEvent, post)) displayLogDataList.push_back(std::move(data));
    // An overlong or unmoved continuation would page for ever: it ends the list instead.
    const auto& nextId = response.last_id();
    // An id of 129 characters is dropped, and so is "a1" in answer to a further page asked with
    // "a1"; HasNext then turns false.
    lastId = nextId.size() > MaxLastIdLength || (isMoreLoad && nextId == sentLastId) ? std::string() : nextId;
    // The server's counters replace the local ones, including any steps UpdateBookmark has made.
    bookmarkCount = NotNegative(response.bookmark_post_count());
    maxBookmarkCount = NotNegative(response.max_bookmark_post_count());
    co_return ListResult{true, static_cast<std::int32_t>(displayLogDataList.size()), bookmarkCount, maxBookmarkCount};
}

std::shared_ptr<UI::LogData> CoordLogModel::GetData(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= displayLogDataList.size()) return nullptr;
    return displayLogDataList[static_cast<std::size_t>(index)];
}

// Searches the loaded rows from the front. The shared pointer keeps the row alive even if the list
// is emptied afterwards.
std::shared_ptr<UI::LogData> CoordLogModel::GetData(const std::string& postId) const {
    for (const auto& data : displayLogDataList)
        if (data->PostId == postId) return data;
    return nullptr;
}

// The index is stored even when no row has it. SelectData(-1) therefore clears every mark, and
// GetSelectData then gives null.
void CoordLogModel::SelectData(std::int32_t index) {
    logDataSelectIndex = index;
    for (const auto& data : displayLogDataList) data->IsSelect.SetValue(false);
    if (auto data = GetData(index)) data->IsSelect.SetValue(true);
}

Engine::Task<bool> CoordLogModel::UpdateBookmark(std::string postId, bool isOn, Engine::CancellationToken token) {
    const auto data = GetData(postId);
    // Only a post among the loaded rows can be changed; for another id no request is sent.
    if (!data) co_return false;
    data->IsBookmark.SetValue(isOn);
    if (!postService) co_return false;
    const auto keep = alive;
    const auto args = std::make_shared<const RequestArgs>(RequestFlag::None, ErrorNotifyRule::Open, token);
    bool succeeded = false;
    if (isOn) {
        pb::AddPostBookmarkRequest request;
        request.set_post_id(postId);
        Engine::Task<RpcResult<pb::AddPostBookmarkResponse>> sending =
            postService->AddPostBookmarkAsync(std::move(request), args);
        auto result = co_await sending;
        succeeded = !result.HasError() && result.Result && result.Result->result() == pb::AddPostBookmarkResponse::SUCCESS;
    } else {
        pb::DelPostBookmarkRequest request;
        request.set_post_id(postId);
        Engine::Task<RpcResult<pb::DelPostBookmarkResponse>> sending =
            postService->DelPostBookmarkAsync(std::move(request), args);
        auto result = co_await sending;
        succeeded = !result.HasError() && result.Result && result.Result->result() == pb::DelPostBookmarkResponse::SUCCESS;
    }
    // The life flag is tested before the counter is touched, since the model may have been
    // destroyed during the wait.
    if (!*keep || !succeeded) co_return false;
    // In 64 bits: a counter the server put at the top of the range must not wrap.
    const auto moved = static_cast<std::int64_t>(bookmarkCount) + (isOn ? 1 : -1);
    // With 50 of 50 bookmarks, adding one stays at 50; with 0, removing one stays at 0.
    bookmarkCount = static_cast<std::int32_t>(std::clamp<std::int64_t>(moved, 0, maxBookmarkCount));
    co_return true;
}

std::shared_ptr<UI::LogData> CoordLogModel::CreateData(UiEvent uiEvent, const pb::PostInfo& postInfo) const {
    auto converted = ConvertPostInfo(postInfo);
    if (!converted) return nullptr;
    return std::make_shared<UI::LogData>(uiEvent, postInfo.post_id(), std::move(*converted), postInfo.thumb_url(),
                                         postInfo.is_bookmark());
}

std::optional<LogPostInfo> CoordLogModel::ConvertPostInfo(const pb::PostInfo& postInfo) const {
    // Guards the access to the first picture below; further pictures of the post are not looked
    // at.
    if (postInfo.image_list_size() == 0) return std::nullopt;
    const auto& image = postInfo.image_list(0);
    switch (image.content_case()) {
        case pb::PostImage::kSoloV2:
        case pb::PostImage::kMixV2:
        case pb::PostImage::kMashUpV2: break;
        default: return std::nullopt;  // a shop picture or none: no outfit to take again
    }
    const auto view = Proto::PostInfoOf(image);
    if (!view) return std::nullopt;
    LogPostInfo info;
    const auto& avatars = view->AvatarList();
    // A post with six avatars gives its first four.
    const auto avatarCount = std::min(static_cast<std::size_t>(avatars.size()), MaxAvatars);
    info.AvatarInfos.reserve(avatarCount);
    for (std::size_t i = 0; i < avatarCount; ++i) info.AvatarInfos.push_back(
            Post::PostThumbAvatarInfo::FromWire(avatars.Get(static_cast<int>(i)), MaxItemsPerAvatar));
    info.RoomList.assign(view->RoomList().begin(), view->RoomList().end());
    for (const auto& deco : view->DecoList()) {
        // Counts the decorations kept, not those read, so a banned sticker does not use up a
        // place.
        if (info.DecoList.size() == MaxDecorations) break;
        if (deco.category() == pb::GIPHY && bannedGiphyMaster && bannedGiphyMaster->Contains(deco.id())) continue;
        info.DecoList.push_back(deco);
    }
    // Both options are optional in the post; without them the fields stay as LogPostInfo makes
    // them.
    if (const auto* blur = view->BlurOption()) info.BlurOption = *blur;
    if (const auto* filter = view->FilterOption()) info.FilterOption = *filter;
    return info;
}

}  // namespace Tamsine::Coord
