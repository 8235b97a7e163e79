#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/coord/UiEvent.h"
#include "app/coord/model/LogData.h"
#include "app/coord/model/LogPostInfo.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "proto/post.pb.h"

namespace Brivel::Net {
class PostServiceRpcClient;
}

namespace Tamsine {
namespace User {
class IReadOnlyAccount;
}
namespace Master {
class IBannedGiphyMaster;
}
}  // namespace Tamsine

namespace Tamsine::Coord {

// The user's own past posts for the editor's log panel, one tab at a time (Log: all own posts,
// Bookmark: the bookmarked ones), loaded page by page from the server, with the selection and
// the bookmark counter. Main thread.
class CoordLogModel {
public:
    struct ListResult {
        bool ok = false;
        std::int32_t count = 0;
        std::int32_t bookmarkCount = 0;
        std::int32_t maxBookmarkCount = 0;
    };
    // The longest continuation id taken from a reply; a longer one ends the paging.
    static constexpr std::size_t MaxLastIdLength = 128;
    // The most avatars, items per avatar and decorations taken from one past post.
    static constexpr std::size_t MaxAvatars = 4;
    static constexpr std::size_t MaxItemsPerAvatar = 64;
    static constexpr std::size_t MaxDecorations = 100;

    // Any service may be null: no account or client makes every request fail; no banned list
    // keeps every sticker.
    CoordLogModel(const User::IReadOnlyAccount* userAccountModel, Brivel::Net::PostServiceRpcClient* postService,
                  const Master::IBannedGiphyMaster* bannedGiphyMaster);
    ~CoordLogModel();
    CoordLogModel(const CoordLogModel&) = delete;
    CoordLogModel& operator=(const CoordLogModel&) = delete;

    // One page of the tab (a first page replaces the list, a further one extends it). A failed
    // call leaves the list and the counters and gives ok false. A further page when there is
    // none asks nothing and gives the list as it is. A reply that comes after Dispose, or a
    // further page's reply after a newer first page was taken, is dropped (ok false).
    Engine::Task<ListResult> GetList(UiEvent uiEvent, bool isMoreLoad, Engine::CancellationToken token);
    bool HasNext() const { return !lastId.empty(); }
    // Null outside the list.
    std::shared_ptr<UI::LogData> GetData(std::int32_t index) const;
    std::shared_ptr<UI::LogData> GetData(const std::string& postId) const;
    void SelectData(std::int32_t index);
    std::shared_ptr<UI::LogData> GetSelectData() const { return GetData(logDataSelectIndex); }
    std::pair<std::int32_t, std::int32_t> GetBookmarkCount() const { return {bookmarkCount, maxBookmarkCount}; }
    bool IsBookmarkLimit() const { return bookmarkCount >= maxBookmarkCount; }
    // Sets the row's mark at once; true only when the server answered SUCCESS (the counter then
    // moves by one within 0 and the maximum). The mark is not put back on failure.
    Engine::Task<bool> UpdateBookmark(std::string postId, bool isOn, Engine::CancellationToken token);
    // None for a post without a solo, mix or mash-up first picture (such posts are left out of
    // a page).
    std::shared_ptr<UI::LogData> CreateData(UiEvent uiEvent, const pb::PostInfo& postInfo) const;
    std::optional<LogPostInfo> ConvertPostInfo(const pb::PostInfo& postInfo) const;
    const std::vector<std::shared_ptr<UI::LogData>>& DisplayLogDataList() const { return displayLogDataList; }
    std::int32_t SelectIndex() const { return logDataSelectIndex; }
    // Empties the list; replies still on the way are dropped.
    void Dispose();

private:
    const User::IReadOnlyAccount* userAccountModel;
    Brivel::Net::PostServiceRpcClient* postService;
    const Master::IBannedGiphyMaster* bannedGiphyMaster;
    std::vector<std::shared_ptr<UI::LogData>> displayLogDataList;
    std::string lastId;
    std::int32_t bookmarkCount = 0;
    std::int32_t maxBookmarkCount = 0;
    std::int32_t logDataSelectIndex = 0;
    // Moves with each first page taken and each Dispose: what a further page's reply was asked for.
    std::uint64_t pageGeneration = 0;
    std::uint64_t disposeCount = 0;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::Coord
