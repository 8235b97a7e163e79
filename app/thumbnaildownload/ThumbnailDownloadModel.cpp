/*
 * Loads the account's posts page by page, completes each post's picture list and turns the posts
 * into view models that keep their selection across pages and filters. LoadAsync sends the page
 * request, has FetchAllPicturesAsync append the pictures still missing, and takes each row from
 * GetModel, which calls ConvertToVm only for a post id it has not cached. Rows, cursor and
 * canMoreLoad are written together after the last await, so a load that stops early leaves them
 * alone. Clear resets the paging, while the selection methods go on reading cacheOrder.
 */
#include "app/thumbnaildownload/ThumbnailDownloadModel.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <unordered_set>

#include "app/master/IBannedGiphyMaster.h"
#include "app/post/FeedPage.h"
#include "app/post/PostThumbInfo.h"
#include "app/user/IReadOnlyAccount.h"
#include "framework/core/R7Debug.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/PostServiceRpcClient.h"
#include "framework/net/RequestArgs.h"
#include "framework/net/RpcResult.h"

namespace Tamsine::ThumbnailDownload {

using Brivel::Net::RequestArgs;
using Brivel::Net::RpcResult;

namespace {

// Takes the place of a null banned list, so that ConvertToVm can hand ConvertPicture a reference
// in either case.
class NoBannedGiphy final : public Master::IBannedGiphyMaster {
public:
    bool Contains(std::string_view) const override { return false; }
};

// An exception from building one record becomes a null entry, so a bad picture costs neither its
// post nor the page. The entry keeps its place, and list positions still match the post's image
// list.
std::shared_ptr<Post::PostThumbInfo> ConvertPicture(const pb::PostImage& image,
                                                    const Master::IBannedGiphyMaster& bannedGiphyMaster) {
    try {
        return std::make_shared<Post::PostThumbInfo>(image, bannedGiphyMaster);
    } catch (const std::exception& error) {
        Brivel::R7Debug::LogWarning("post picture " + image.image_id() + " left empty: " + error.what());
        return nullptr;
    }
}

}  // namespace

ThumbnailDownloadModel::ThumbnailDownloadModel(ClientGetter getClient, const User::IReadOnlyAccount* account,
                                               const Master::IBannedGiphyMaster* bannedGiphyMaster)
    : getClient(std::move(getClient)), account(account), bannedGiphyMaster(bannedGiphyMaster) {}

// A waiting load holds a token linked to allCts. After this cancel it returns at its next token
// check, before it touches members that are gone.
ThumbnailDownloadModel::~ThumbnailDownloadModel() {
    if (!allCts->IsCancellationRequested()) allCts->Cancel();
}

Engine::Task<void> ThumbnailDownloadModel::LoadAsync(bool isInit, Engine::CancellationToken ct) {
    // Loads do not overlap, since they share lastId and the rows. A call made meanwhile returns at
    // once and is not queued, even when it asks for the first page.
    if (*isLoading) co_return;
    // A first page ignores canMoreLoad because it starts again from an empty cursor.
    if (!isInit && !canMoreLoad) co_return;
    Post::FeedPage::HeldScope loading(LoadingScope());
    auto client = getClient ? getClient() : nullptr;
    if (!client) co_return;

    pb::GetPostListRequest request;
    request.set_mid(account ? account->Mid() : std::string());
    request.set_limit(PageLimit);
    request.set_filter_type(filterType.Value());
    // The cursor is the one left by the last page taken over whole.
    request.set_last_id(isInit ? std::string() : lastId);

    // Shared: the model may be gone when an answer comes, the linked source must not be.
    const auto linked = std::make_shared<Engine::CancellationTokenSource>(
        Engine::CancellationTokenSource::CreateLinkedTokenSource({allCts->Token(), ct}));
    const auto token = linked->Token();
    const auto flag = isInit ? Post::FeedPage::FirstPageFlag : Post::FeedPage::NextPageFlag;
    Engine::Task<RpcResult<pb::GetPostListResponse>> sending = client->PostService().GetPostListAsync(
        std::move(request), std::make_shared<const RequestArgs>(flag, token));
    auto result = co_await sending;
    // The token is tested even after a good answer, so a page asked for before Clear cannot fill
    // the rows that Clear emptied.
    if (result.HasError() || !result.Result || token.IsCancellationRequested()) co_return;

    auto& response = *result.Result;
    auto rows = std::make_shared<RowList>();
    // A next page is appended to a copy of the pointer list, so the published list does not change
    // while pictures are still awaited. A first page starts empty and replaces all rows.
    if (!isInit) *rows = *viewModels.Value();
    std::unordered_set<std::string> listed;
    // Starting from the rows already held catches repeats across pages as well as inside one. With
    // rows A and B and an answer of B, C, C, the new list is A, B, C.
    for (const auto& row : *rows) listed.insert(row->PostId());
    auto& posts = *response.mutable_post_info();
    // A faulty server must not flood the grid.
    if (posts.size() > Post::FeedPage::MaxPostsOfPage)
        posts.DeleteSubrange(Post::FeedPage::MaxPostsOfPage, posts.size() - Post::FeedPage::MaxPostsOfPage);
    for (auto& post : posts) {
        // A post already listed keeps its one row.
        if (!listed.insert(post.post_id()).second) continue;
        // The post came with only part of its pictures. The rest must be there before GetModel
        // runs, because a view model's picture list is fixed once built and cached.
        if (post.has_next()) {
            Engine::Task<bool> fetching = FetchAllPicturesAsync(client, post, token, isInit);
            const bool complete = co_await fetching;
            // The page is dropped whole and its cursor with it, so the next load asks for it again.
            if (!complete || token.IsCancellationRequested()) co_return;
        }
        rows->push_back(GetModel(post));
    }
    canMoreLoad = !response.last_id().empty();
    lastId = response.last_id();
    // Published last, so a subscriber that reads CanMoreLoad during the notification sees this
    // page's state.
    viewModels.SetValue(rows);
}

// Appends to post itself, starting at the offset the page answer gave. The post is taken by
// reference and must live across the awaits; after false it may hold only part of its pictures.
Engine::Task<bool> ThumbnailDownloadModel::FetchAllPicturesAsync(std::shared_ptr<Brivel::Net::GrpcClient> client,
                                                                 pb::PostInfo& post, Engine::CancellationToken token,
                                                                 bool isInit) {
    const auto flag = isInit ? Post::FeedPage::FirstPageFlag : Post::FeedPage::NextPageFlag;
    std::string offsetId = post.next_image_offset_id();
    bool hasNext = true;
    while (hasNext) {
        pb::GetPostImageListRequest request;
        request.set_post_id(post.post_id());
        request.set_offset_id(offsetId);
        Engine::Task<RpcResult<pb::GetPostImageListResponse>> sending =
            client->PostService().GetPostImageListAsync(std::move(request), std::make_shared<const RequestArgs>(flag, token));
        auto result = co_await sending;
        if (result.HasError() || !result.Result || token.IsCancellationRequested()) co_return false;
        auto& response = *result.Result;
        // Tested before appending, so the post never grows past the limit. With 90 pictures held,
        // an answer of 10 is taken and one of 11 fails.
        if (post.image_list_size() + response.post_image_list_size() > MaxPicturesOfPost) {
            Brivel::R7Debug::LogWarning("post " + post.post_id() + " lists more than 100 pictures");
            co_return false;
        }
        // The images are moved out, but the answer's list keeps its size, which the check below
        // still reads.
        for (auto& image : *response.mutable_post_image_list()) *post.add_image_list() = std::move(image);
        hasNext = response.has_next();
        // A list that does not move on would be asked for ever.
        if (hasNext && (response.post_image_list_size() == 0 || response.next_offset_id().empty() ||
                        response.next_offset_id() == offsetId)) {
            Brivel::R7Debug::LogWarning("picture list of post " + post.post_id() + " does not advance");
            co_return false;
        }
        offsetId = response.next_offset_id();
    }
    co_return true;
}

// Loads nothing itself; the presenter subscribes to the filter and asks for the new first page.
void ThumbnailDownloadModel::SetFilterType(FilterTypeValue type) { filterType.SetValue(type); }

bool ThumbnailDownloadModel::Sort() {
    isDescending = !isDescending;
    auto& rows = *viewModels.Value();
    std::reverse(rows.begin(), rows.end());
    return isDescending;
}

std::int32_t ThumbnailDownloadModel::GetSelectedCount() const {
    // Counts come from the server: summed wide and held at the int range.
    std::int64_t sum = 0;
    // Walks cacheOrder and not the rows, so a selection still counts after Clear or a filter
    // change.
    for (const auto& vm : cacheOrder)
        if (vm->IsSelected().Value()) sum += vm->PostImageCount();
    // Two selected posts of 2,000,000,000 pictures each sum to 4,000,000,000 and are reported as
    // 2,147,483,647.
    return static_cast<std::int32_t>(std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max()));
}

std::vector<ThumbnailDownloadModel::ViewModelPtr> ThumbnailDownloadModel::GetAllSelectedViewModels() const {
    std::vector<ViewModelPtr> selected;
    for (const auto& vm : cacheOrder)
        if (vm->IsSelected().Value()) selected.push_back(vm);
    return selected;
}

std::pair<std::string, std::string> ThumbnailDownloadModel::GetSelfUser() const {
    if (!account) return {};
    return {account->UserName(), account->UserId()};
}

// A post met again gets its first view model back, selection included, and the newer wire data is
// not read. A new one must go into both containers, because the selection methods walk only
// cacheOrder.
ThumbnailDownloadModel::ViewModelPtr ThumbnailDownloadModel::GetModel(const pb::PostInfo& post) {
    if (const auto found = modelCache.find(post.post_id()); found != modelCache.end()) return found->second;
    auto vm = ConvertToVm(post, bannedGiphyMaster);
    modelCache.emplace(post.post_id(), vm);
    cacheOrder.push_back(vm);
    return vm;
}

ThumbnailDownloadModel::ViewModelPtr ThumbnailDownloadModel::ConvertToVm(
    const pb::PostInfo& post, const Master::IBannedGiphyMaster* bannedGiphyMaster) {
    static const NoBannedGiphy noBannedGiphy;
    const Master::IBannedGiphyMaster& banned =
        bannedGiphyMaster ? *bannedGiphyMaster : static_cast<const Master::IBannedGiphyMaster&>(noBannedGiphy);
    IReadOnlyThumbnailDownloadViewModel::ThumbInfoList pictures;
    pictures.reserve(static_cast<std::size_t>(post.image_list_size()));
    for (const auto& image : post.image_list()) pictures.push_back(ConvertPicture(image, banned));

    // These point into post, or to protobuf's default message where a profile is not set, so
    // reading a name through them gives an empty string at worst.
    const pb::UserProfileSummary* poster = nullptr;
    const pb::UserProfileSummary* opponent = nullptr;
    auto reason = pb::NoPostReasonType::NONE;
    auto contentCase = pb::PostImage::CONTENT_NOT_SET;
    if (post.image_list_size() > 0) {
        // Names, kind and reason come from the first picture alone. A post without pictures keeps
        // the defaults above.
        const auto& first = post.image_list(0);
        contentCase = first.content_case();
        switch (contentCase) {
            case pb::PostImage::kSoloV2: poster = &first.solo_v2().profile(); break;
            case pb::PostImage::kMixV2:
                poster = &first.mix_v2().post_profile();
                opponent = &first.mix_v2().original_post_profile();
                reason = first.mix_v2().no_original_post_reason();
                break;
            case pb::PostImage::kMashUpV2:
                poster = &first.mash_up_v2().post_profile();
                opponent = &first.mash_up_v2().original_post_profile();
                reason = first.mash_up_v2().no_original_post_reason();
                break;
            default: break;
        }
    }
    std::optional<std::string> opponentName;
    // A reason other than NONE wins over the profile, even if one was sent: the name is then
    // present but empty. A mix with NONE takes the original poster's name, and a solo post has no
    // value.
    if (reason != pb::NoPostReasonType::NONE)
        opponentName = std::string();
    else if (opponent)
        opponentName = opponent->name();
    // The count is the server's number, not pictures.size(). A negative one becomes 0, so it
    // cannot lower the selection sum.
    return std::make_shared<ThumbnailDownloadViewModel>(
        post.post_id(), std::move(pictures), poster ? poster->name() : std::string(),
        poster ? poster->player_code() : std::string(), std::move(opponentName),
        contentCase == pb::PostImage::kMixV2, contentCase == pb::PostImage::kMashUpV2, reason,
        std::max<std::int32_t>(post.post_image_count(), 0));
}

// The flag is not counted: with two handles alive, disposing either one clears it.
Engine::Disposable ThumbnailDownloadModel::LoadingScope() {
    *isLoading = true;
    return Engine::Disposable::Create([loading = isLoading]() { *loading = false; });
}

void ThumbnailDownloadModel::Clear() {
    // A cancelled source stays cancelled, so the old one stops the running loads and a new one
    // takes its place for later loads.
    if (!allCts->IsCancellationRequested()) allCts->Cancel();
    allCts = std::make_shared<Engine::CancellationTokenSource>();
    lastId.clear();
    canMoreLoad = true;
    isDescending = true;
    viewModels.SetValue(std::make_shared<RowList>());
}

void ThumbnailDownloadModel::Dispose() { Clear(); }

}  // namespace Tamsine::ThumbnailDownload
