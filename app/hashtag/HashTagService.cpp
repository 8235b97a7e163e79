#include "app/hashtag/HashTagService.h"

#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"

namespace Tamsine::HashTag {

HashTagService::HashTagService(ClientGetter getClient, Master::ITagCampaignMaster& tagCampaignMaster,
                               SaveData::SimpleStringAccessor& hideCampaignIdAccessor)
    : getClient(std::move(getClient)),
      tagCampaignMaster(tagCampaignMaster),
      hideCampaignIdAccessor(hideCampaignIdAccessor),
      cts(std::make_unique<Engine::CancellationTokenSource>()) {}

HashTagService::~HashTagService() {
    Dispose();
    *alive = false;
}

Engine::Task<void> HashTagService::SearchTagAsync(std::string tag, Engine::CancellationToken ct) {
    return SearchTagCore(alive, this, std::move(tag), ct);
}

Engine::Task<void> HashTagService::SearchTagCore(std::shared_ptr<bool>, HashTagService*, std::string,
                                                 Engine::CancellationToken) {
    co_return;
}

Engine::Task<HashTagService::TagData> HashTagService::SearchTagInternalAsync(std::shared_ptr<bool>, HashTagService*,
                                                                            std::string, Engine::CancellationToken) {
    co_return TagData{};
}

Engine::Task<HashTagService::TagData> HashTagService::LoadTopPageAsync(std::shared_ptr<bool>, HashTagService*,
                                                                      Engine::CancellationToken) {
    co_return TagData{};
}

void HashTagService::Publish(const TagData& data) { tagDataList.SetValueAndForceNotify(data); }

void HashTagService::Clear() {
    tagCache.clear();
    tagDataList.SetValueAndForceNotify(TagData{});
}

void HashTagService::DeleteHistory(std::int64_t, Engine::CancellationToken) {}

void HashTagService::HideCampaign(std::int64_t) {}

std::uint64_t HashTagService::DataIndex() { return ++dataIndex; }

void HashTagService::Dispose() {
    if (disposed) return;
    disposed = true;
    Clear();
}

}  // namespace Tamsine::HashTag
