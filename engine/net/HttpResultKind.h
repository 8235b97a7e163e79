#pragma once

#include "engine/core/EnumInfo.h"
#include "engine/net/HttpResponse.h"
#include "engine/tasks/Task.h"

namespace Engine::Net {

// What became of a request, in the web request's terms:
//  - InProgress: not completed yet;
//  - Success: a response arrived whole with a status below 400;
//  - ConnectionError: the transfer failed (no connection, a timeout, a refused request, cancelled);
//  - ProtocolError: the response's status is 400 or more;
//  - DataProcessingError: the body went past its cap, could not be decoded or not be written.
enum class HttpResultKind { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };
ENGINE_ENUM(HttpResultKind, InProgress, Success, ConnectionError, ProtocolError, DataProcessingError)

HttpResultKind ResultKindOf(const HttpResponse& response);
// InProgress while the task is pending; a cancelled or failed task is a connection error.
HttpResultKind ResultKindOf(const Task<HttpResponse>& request);

}  // namespace Engine::Net
