/*
 * Turns a finished HTTP response into one line of failure text, chosen first by the kind of
 * transfer error and then by the response's own wording.
 */
#include "framework/asset/DownloadFailure.h"

#include "engine/net/HttpResponse.h"

namespace Brivel::Asset {

std::string DescribeDownloadFailure(const Engine::Net::HttpResponse& response, std::uint64_t maxBodyBytes) {
    using Engine::Net::HttpError;
    switch (response.error) {
        case HttpError::None:
            // The transfer itself worked here, so the status speaks: 404 without a phrase gives
            // "HTTP 404".
            return response.reasonPhrase.empty() ? "HTTP " + std::to_string(response.statusCode) : response.reasonPhrase;
        case HttpError::Timeout:
            return "The request timed out.";
        case HttpError::BodyTooLarge:
            return "The response is larger than " + std::to_string(maxBodyBytes) + " bytes.";
        default:
            return response.errorMessage.empty() ? std::string("The request failed.") : response.errorMessage;
    }
}

}  // namespace Brivel::Asset
