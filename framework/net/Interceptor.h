#pragma once

#include "framework/net/CallOptions.h"

namespace Brivel::Net {

// Sits between a call invoker and its channel: each hook sees the context of a call about to
// start and returns the context the call starts with. The base passes every call on unchanged.
class Interceptor {
public:
    virtual ~Interceptor() = default;

    virtual CallContext AsyncUnaryCall(CallContext context) { return context; }
    virtual CallContext AsyncServerStreamingCall(CallContext context) { return context; }
    virtual CallContext AsyncDuplexStreamingCall(CallContext context) { return context; }
};

}  // namespace Brivel::Net
