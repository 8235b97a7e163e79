/*
 * Adds a string offset to the shared Model and overrides clearing and loading for this list; other
 * code can read the offset, but only the class itself can change it.
 */
#pragma once

#include <string>

#include "app/post/Model.h"

namespace Tamsine::Post {

// The newest posts of all users.
class NewArrivalPostModel final : public Model {
public:
    using Model::Model;

    void Clear() override;
    Engine::Task<void> LoadAsync(bool isInit, Engine::CancellationToken ct = {});

    const std::string& OffsetId() const { return offsetId; }

protected:
    Engine::Task<void> MoreLoadInternalAsync(Engine::CancellationToken ct) override;
    Engine::Task<void> ReloadInternalAsync(Engine::CancellationToken ct) override;

private:
    std::string offsetId;
};

}  // namespace Tamsine::Post
