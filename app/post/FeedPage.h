#pragma once

#include <google/protobuf/repeated_field.h>

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/rx/Disposable.h"
#include "engine/tasks/CancellationToken.h"
#include "framework/net/RequestArgs.h"
#include "framework/net/RequestFlag.h"
#include "framework/net/RpcResult.h"
#include "proto/post.pb.h"

namespace Tamsine::Post {
class Model;
}

// What the feeds share while they apply a page.
namespace Tamsine::Post::FeedPage {

// A server page beyond this is cut: a faulty server must not flood the list.
inline constexpr int MaxPostsOfPage = 100;

inline constexpr Brivel::Net::RequestFlag FirstPageFlag = Brivel::Net::RequestFlag::Default;
inline constexpr Brivel::Net::RequestFlag NextPageFlag =
    Brivel::Net::RequestFlag::Retryable | Brivel::Net::RequestFlag::AllowDuplicate;

// Disposes the scope when it goes, on every way out of a load.
class HeldScope {
public:
    explicit HeldScope(Engine::Disposable scope) : scope(std::move(scope)) {}
    ~HeldScope() { scope.Dispose(); }
    HeldScope(const HeldScope&) = delete;
    HeldScope& operator=(const HeldScope&) = delete;

private:
    Engine::Disposable scope;
};

// The arguments of one page request: errors shown, its token linked to the list's source (kept
// alive while the request runs) and the caller's tokens.
class PageRequest {
public:
    PageRequest(std::shared_ptr<Engine::CancellationTokenSource> listCts, const std::vector<Engine::CancellationToken>& tokens,
                Brivel::Net::RequestFlag flag);
    PageRequest(const PageRequest&) = delete;
    PageRequest& operator=(const PageRequest&) = delete;

    const std::shared_ptr<const Brivel::Net::RequestArgs>& Args() const { return args; }
    // The reply may still be applied: it came and nobody cancelled meanwhile.
    template <class Response>
    bool Accepts(const Brivel::Net::RpcResult<Response>& result) const {
        return !result.HasError() && result.Result && !linked.IsCancellationRequested();
    }

private:
    std::shared_ptr<Engine::CancellationTokenSource> listCts;
    Engine::CancellationTokenSource linked;
    std::shared_ptr<const Brivel::Net::RequestArgs> args;
};

// How many of `received` posts are applied; logs the cut.
int PostsToApply(int received, const char* feed);

// Appends the posts in order inside one ignore-view-update scope, skipping those already listed.
void AppendPage(Model& list, const google::protobuf::RepeatedPtrField<pb::PostInfo>& posts, const char* feed);

// The id of the last listed post; empty for an empty list.
std::string LastListedId(const Model& list);

}  // namespace Tamsine::Post::FeedPage
