#pragma once

#include <memory>

#include "engine/tasks/CancellationToken.h"
#include "framework/net/ErrorNotifyRule.h"
#include "framework/net/RequestFlag.h"

namespace Brivel::Net {

// One call's options. Shared by reference and never changed, so one instance may serve many
// calls at once; a call made without options uses Default().
class RequestArgs {
public:
    static constexpr Net::ErrorNotifyRule DefaultNotifyRule = Net::ErrorNotifyRule::Open;

    RequestArgs(RequestFlag flag, Net::ErrorNotifyRule notifyRule, Engine::CancellationToken cancellationToken);
    RequestArgs();
    explicit RequestArgs(RequestFlag flag);
    explicit RequestArgs(Net::ErrorNotifyRule notifyRule);
    RequestArgs(RequestFlag flag, Net::ErrorNotifyRule notifyRule);
    explicit RequestArgs(Engine::CancellationToken cancellationToken);
    RequestArgs(RequestFlag flag, Engine::CancellationToken cancellationToken);

    // One shared instance with the parameterless constructor's values.
    static const std::shared_ptr<const RequestArgs>& Default();

    bool DisplayLoading() const;
    bool Retryable() const;
    bool AllowDuplicate() const;

    const RequestFlag flag;
    const Net::ErrorNotifyRule ErrorNotifyRule;
    // The empty token when the caller gave none: it can never be cancelled.
    const Engine::CancellationToken CancellationToken;
};

}  // namespace Brivel::Net
