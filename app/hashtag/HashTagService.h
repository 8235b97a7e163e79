#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/utility/KeywordFetches.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "proto/hash_tag.pb.h"

namespace Brivel::AsyncScrollListView {
class AsyncListItemData;
}
namespace Brivel::Net {
class GrpcClient;
}

namespace Tamsine {
namespace Master {
class ITagCampaignMaster;
}
namespace SaveData {
class SimpleStringAccessor;
}
}  // namespace Tamsine

namespace Tamsine::HashTag {

// The app's one source of hashtag rows: the top page for an empty keyword (campaign, history,
// recommendations) and completions for a typed one, kept per keyword and published for the
// keyword asked last. Main thread.
class HashTagService {
public:
    using ClientGetter = std::function<std::shared_ptr<Brivel::Net::GrpcClient>()>;
    using ResultType = pb::SearchHashTagResponse::ResultType;
    using Rows = std::vector<std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData>>;
    // No rows: a failed answer (or nothing asked yet); an empty list is a valid answer.
    struct TagData {
        ResultType result = pb::SearchHashTagResponse::NONE;
        std::optional<Rows> rows;
        friend bool operator==(const TagData&, const TagData&) = default;
    };

    static constexpr std::int32_t HashTagMaxLength = 50;
    // Entries of one server list shown at most; the rest are left out.
    static constexpr int MaxTagsOfList = 200;
    static constexpr const char* InvalidCharText = "使用できない文字が含まれています";
    // {0}: HashTagMaxLength.
    static constexpr const char* InvalidLengthText = "文字数は{0}文字までです";
    static constexpr const char* NgWordText = "使用できない文字列が含まれています";
    static constexpr const char* CampaignHeaderText = "キャンペーン中";
    static constexpr const char* HistoryHeaderText = "履歴";
    static constexpr const char* RecommendHeaderText = "おすすめのタグ";

    HashTagService(ClientGetter getClient, Master::ITagCampaignMaster& tagCampaignMaster,
                   SaveData::SimpleStringAccessor& hideCampaignIdAccessor);
    ~HashTagService();
    HashTagService(const HashTagService&) = delete;
    HashTagService& operator=(const HashTagService&) = delete;

    // The current keyword's (result, rows): the current value at once, then each publication.
    const Engine::Rx::ReadOnlyReactiveProperty<TagData>& TagDataList() const { return tagDataList; }
    // Makes the keyword current and publishes its rows when they come (at once when cached),
    // unless another keyword was asked for meanwhile. The keyword goes to the server as it is.
    Engine::Task<void> SearchTagAsync(std::string tag, Engine::CancellationToken ct);
    // The post count of the tag as the top page's lists give it (names compared exactly): a known
    // nonzero count at once, else after a fresh top page load; 0 for a tag in none of its lists or
    // when the load fails. Never fails itself.
    Engine::Task<std::int64_t> GetTargetTagPostCount(std::string targetTag);
    // Cancels every running call and forgets every answer.
    void Clear();
    // Takes the tag's history row out of the top page and asks the server to forget it.
    void DeleteHistory(std::int64_t tagId, Engine::CancellationToken ct);
    // Marks the tag's campaign row hidden and remembers its running campaign for the user.
    void HideCampaign(std::int64_t tagId);
    // The next row id (1 first; past 2^64 - 2 it wraps to 0).
    std::uint64_t DataIndex();
    // Makes `last` the id handed out last (checks of the wrap use it).
    void RestartDataIndexAt(std::uint64_t last) { dataIndex = last; }
    void Dispose();
    bool IsDisposed() const { return disposed; }

private:
    static Engine::Task<void> SearchTagCore(std::shared_ptr<bool> alive, HashTagService* self, std::string tag,
                                            Engine::CancellationToken ct);
    static Engine::Task<TagData> SearchTagInternalAsync(std::shared_ptr<bool> alive, HashTagService* self,
                                                        std::string tag, Engine::CancellationToken ct);
    static Engine::Task<TagData> LoadTopPageAsync(std::shared_ptr<bool> alive, HashTagService* self,
                                                  Engine::CancellationToken ct);
    static Engine::Task<std::int64_t> GetTargetTagPostCountCore(std::shared_ptr<bool> alive, HashTagService* self,
                                                                std::string targetTag);
    void Publish(const TagData& data);
    // The top page's cache entry, or null.
    TagData* CachedTopPage();

    ClientGetter getClient;
    Master::ITagCampaignMaster& tagCampaignMaster;
    SaveData::SimpleStringAccessor& hideCampaignIdAccessor;
    Engine::Rx::ReactiveProperty<TagData> tagDataList;
    std::map<std::string, TagData> tagCache;
    // Post counts by tag name, learnt from top page loads of the count.
    std::map<std::string, std::int64_t> tagCountDic;
    std::string currentName;
    KeywordFetches currentLoadings;
    std::uint64_t dataIndex = 0;
    std::unique_ptr<Engine::CancellationTokenSource> cts;
    bool disposed = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::HashTag
