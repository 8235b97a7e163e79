#pragma once

#include "engine/net/HttpResponse.h"
#include "engine/net/HttpResultKind.h"
#include "engine/tasks/Task.h"

namespace Brivel {

// Whether a web request failed: a connection, protocol or data-processing error. Success and a
// request still in progress are no error.
class WebRequestResultExtension {
public:
    static bool IsError(Engine::Net::HttpResultKind result);
    static bool IsError(const Engine::Net::HttpResponse& response);
    static bool IsError(const Engine::Task<Engine::Net::HttpResponse>& request);
};

}  // namespace Brivel
