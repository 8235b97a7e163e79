#pragma once

#include <string>

#include "app/post/Model.h"

namespace Tamsine::Post {

// Exactly one post, fetched by id; it has no further page.
class OnePostModel final : public Model {
public:
    using Model::Model;

    // Replaces the list by the post and answers its listed record; null, with the list as it
    // was, when the post cannot be fetched.
    Engine::Task<PostInfoPtr> LoadPostAsync(const std::string& postId, Engine::CancellationToken ct = {});

protected:
    Engine::Task<void> MoreLoadInternalAsync(Engine::CancellationToken) override { co_return; }
    Engine::Task<void> ReloadInternalAsync(Engine::CancellationToken) override { co_return; }
};

}  // namespace Tamsine::Post
