/*
 * Reduces a web request to failed or not: the response and task overloads first obtain a result
 * kind from ResultKindOf, and the kind overload alone decides which kinds are errors.
 */
#include "framework/common/WebRequestResultExtension.h"

namespace Brivel {

using Engine::Net::HttpResultKind;

bool WebRequestResultExtension::IsError(HttpResultKind result) {
    return result == HttpResultKind::ConnectionError || result == HttpResultKind::ProtocolError ||
           result == HttpResultKind::DataProcessingError;
}

bool WebRequestResultExtension::IsError(const Engine::Net::HttpResponse& response) {
    return IsError(Engine::Net::ResultKindOf(response));
}

bool WebRequestResultExtension::IsError(const Engine::Task<Engine::Net::HttpResponse>& request) {
    return IsError(Engine::Net::ResultKindOf(request));
}

}  // namespace Brivel
