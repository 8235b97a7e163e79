/*
 * Builds a content failure whose message is put together once, from the same values the accessors
 * return.
 */
#include "framework/asset/LoadException.h"

namespace Brivel::Asset {
namespace {

std::string MessageOfLoadException(ErrorType error, const std::string& assetName, std::int64_t statusCode,
                                   const std::exception_ptr& exception) {
    // Without an inner exception the message still ends with the second line break.
    return "AssetLoadError " + assetName + "\n" + Engine::Enums::ToString(error) + ":" + std::to_string(statusCode) +
           "\n" + (exception ? Engine::ExceptionMessage(exception) : std::string());
}

}  // namespace

// The base class is initialised first, so the message is built before assetName and exception are
// moved into the members.
LoadException::LoadException(ErrorType error, std::string assetName, std::int64_t statusCode,
                             std::exception_ptr exception)
    : Engine::Exception(MessageOfLoadException(error, assetName, statusCode, exception)),
      error_(error),
      httpStatusCode_(statusCode),
      asset_(std::move(assetName)),
      innerException_(std::move(exception)) {}

}  // namespace Brivel::Asset
