#pragma once

#include <map>
#include <string>

#include "app/post/Model.h"

namespace Tamsine::Post {

// The posts carrying one hashtag, in a chosen order.
class HashTagPostModel final : public Model {
public:
    using SortType = pb::SearchPostRequest::SortType;
    // The orders the grid offers, with their labels.
    static const std::map<SortType, std::string> SortTypeDict;

    using Model::Model;

    void Clear() override;
    // isInit: the first page, which replaces the list once it is there. The tag and the order
    // are taken at once, whatever the answer.
    Engine::Task<void> LoadAsync(const std::string& searchTag, SortType sortType, bool isInit,
                                 Engine::CancellationToken ct = {});

    Engine::Rx::ReadOnlyReactiveProperty<SortType> CurrentSortType() const { return currentSortType; }
    const std::string& CurrentTag() const { return currentTag; }
    const std::string& OffsetId() const { return offsetId; }

protected:
    Engine::Task<void> MoreLoadInternalAsync(Engine::CancellationToken ct) override;
    Engine::Task<void> ReloadInternalAsync(Engine::CancellationToken ct) override;

private:
    std::string currentTag;
    std::string offsetId;
    Engine::Rx::ReactiveProperty<SortType> currentSortType{pb::SearchPostRequest::TREND};
};

}  // namespace Tamsine::Post
