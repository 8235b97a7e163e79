#pragma once

#include <cstdint>

#include "app/post/Model.h"

namespace Tamsine::Post {

// The trend ranking; each next page starts after the rank the previous one ended at.
class TrendPostModel final : public Model {
public:
    using Model::Model;

    void Clear() override;
    Engine::Task<void> LoadAsync(bool isInit, Engine::CancellationToken ct = {});

    std::int32_t CurrentOffsetRank() const { return currentOffsetRank; }

protected:
    Engine::Task<void> MoreLoadInternalAsync(Engine::CancellationToken ct) override;
    Engine::Task<void> ReloadInternalAsync(Engine::CancellationToken ct) override;

private:
    std::int32_t currentOffsetRank = 0;
};

}  // namespace Tamsine::Post
