/*
 * Fills in a call's options and answers questions about its flags. The shorter constructors all
 * delegate to the three-argument one, which is the only place that sets the const fields.
 */
#include "framework/net/RequestArgs.h"

#include <cstdint>
#include <utility>

namespace Brivel::Net {
namespace {

// True when the two share at least one bit. With Default (3), Loading gives 3 & 1 = 1, true, and
// AllowDuplicate gives 3 & 4 = 0, false: a default call shows loading but is still checked for
// duplicates.
bool ArgsHaveBit(RequestFlag flag, RequestFlag bit) { return (static_cast<std::int32_t>(flag) & static_cast<std::int32_t>(bit)) != 0; }

}  // namespace

RequestArgs::RequestArgs(RequestFlag flag, Net::ErrorNotifyRule notifyRule, Engine::CancellationToken cancellationToken)
    : flag(flag), ErrorNotifyRule(notifyRule), CancellationToken(std::move(cancellationToken)) {}

RequestArgs::RequestArgs() : RequestArgs(RequestFlag::Default, DefaultNotifyRule, {}) {}

RequestArgs::RequestArgs(RequestFlag flag) : RequestArgs(flag, DefaultNotifyRule, {}) {}

RequestArgs::RequestArgs(Net::ErrorNotifyRule notifyRule) : RequestArgs(RequestFlag::Default, notifyRule, {}) {}

RequestArgs::RequestArgs(RequestFlag flag, Net::ErrorNotifyRule notifyRule) : RequestArgs(flag, notifyRule, {}) {}

RequestArgs::RequestArgs(Engine::CancellationToken cancellationToken)
    : RequestArgs(RequestFlag::Default, DefaultNotifyRule, std::move(cancellationToken)) {}

RequestArgs::RequestArgs(RequestFlag flag, Engine::CancellationToken cancellationToken)
    : RequestArgs(flag, DefaultNotifyRule, std::move(cancellationToken)) {}

const std::shared_ptr<const RequestArgs>& RequestArgs::Default() {
    // Built on the first call; the language initialises a local static once even when threads race
    // here.
    static const std::shared_ptr<const RequestArgs> instance = std::make_shared<const RequestArgs>();
    return instance;
}

bool RequestArgs::DisplayLoading() const { return ArgsHaveBit(flag, RequestFlag::Loading); }
bool RequestArgs::Retryable() const { return ArgsHaveBit(flag, RequestFlag::Retryable); }
bool RequestArgs::AllowDuplicate() const { return ArgsHaveBit(flag, RequestFlag::AllowDuplicate); }

}  // namespace Brivel::Net
