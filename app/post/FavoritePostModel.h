#pragma once

#include <memory>
#include <string>

#include "app/post/Model.h"

namespace Tamsine::Post {

// The signed-in user's favourite posts, newest favourite first. Its own cancellation, replaced by
// every Clear, ends a next page still in flight when a first page is accepted. Unfavourited
// posts leave it.
class FavoritePostModel final : public Model {
public:
    using Model::Model;
    ~FavoritePostModel() override;

    void Clear() override;
    // The first page; one without posts empties the list.
    Engine::Task<void> Init(Engine::CancellationToken ct = {});

    const std::string& OffsetId() const { return offsetId; }
    bool HasNext() const { return hasNext; }

protected:
    Engine::Task<void> MoreLoadInternalAsync(Engine::CancellationToken ct) override;
    Engine::Task<void> ReloadInternalAsync(Engine::CancellationToken ct) override;
    bool RemovesUnfavoritedPosts() const override { return true; }

private:
    Engine::Task<void> LoadPageAsync(bool isInit, Engine::CancellationToken ct);

    std::string offsetId;
    bool hasNext = false;
    std::shared_ptr<Engine::CancellationTokenSource> cancellation = std::make_shared<Engine::CancellationTokenSource>();
};

}  // namespace Tamsine::Post
