#include "framework/net/RequestFlagExtension.h"

#include <cstdint>

namespace Brivel::Net {
namespace {

std::int32_t FlagBits(RequestFlag flag) { return static_cast<std::int32_t>(flag); }

}  // namespace

RequestFlag RequestFlagExtension::Add(RequestFlag flag, bool loading, bool retryable, bool allowDuplicate) {
    if (loading) flag = flag | RequestFlag::Loading;
    if (retryable) flag = flag | RequestFlag::Retryable;
    if (allowDuplicate) flag = flag | RequestFlag::AllowDuplicate;
    return flag;
}

RequestFlag RequestFlagExtension::Add(RequestFlag flag, RequestFlag add) {
    // All or nothing on purpose: callers rely on a flag that shares a bit with `add` coming back as it is.
    return FlagBits(flag & add) <= 0 ? flag | add : flag;
}

bool RequestFlagExtension::Has(RequestFlag flag, RequestFlag check) { return FlagBits(flag & check) > 0; }

RequestFlag RequestFlagExtension::Remove(RequestFlag flag, RequestFlag remove) { return flag & ~remove; }

}  // namespace Brivel::Net
