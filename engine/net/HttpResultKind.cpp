/*
 * Sorts a finished response, or the task that will deliver one, into one HttpResultKind; the task
 * overload settles pending and failed tasks itself and passes a completed response on.
 */
#include "engine/net/HttpResultKind.h"

#include <curl/curl.h>

namespace Engine::Net {

HttpResultKind ResultKindOf(const HttpResponse& response) {
    if (response.error == HttpError::BodyTooLarge || response.error == HttpError::File)
        return HttpResultKind::DataProcessingError;
    // Must come before the general error test, which would call it a connection error.
    if (response.error == HttpError::Transport && response.curlCode == CURLE_BAD_CONTENT_ENCODING)
        return HttpResultKind::DataProcessingError;
    if (response.error != HttpError::None) return HttpResultKind::ConnectionError;
    // A 304 is Success, a 404 ProtocolError.
    return response.statusCode >= 400 ? HttpResultKind::ProtocolError : HttpResultKind::Success;
}

HttpResultKind ResultKindOf(const Task<HttpResponse>& request) {
    if (!request.IsCompleted()) return HttpResultKind::InProgress;
    if (!request.IsCompletedSuccessfully()) {
        request.Exception();  // the kind tells the failure; it is observed
        return HttpResultKind::ConnectionError;
    }
    return ResultKindOf(request.Result());
}

}  // namespace Engine::Net
