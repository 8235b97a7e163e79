#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "engine/core/Exceptions.h"
#include "framework/asset/ErrorType.h"

namespace Brivel::Asset {

// A content failure as it is published on the handler's error stream. The message reads
// "AssetLoadError <asset>\n<kind>:<status>\n<inner message>".
class LoadException : public Engine::Exception {
public:
    LoadException(ErrorType error, std::string assetName, std::int64_t statusCode, std::exception_ptr exception = {});

    ErrorType Error() const { return error_; }
    std::int64_t HttpStatusCode() const { return httpStatusCode_; }
    const std::string& Asset() const { return asset_; }
    // Null when there is none.
    const std::exception_ptr& InnerException() const { return innerException_; }

private:
    ErrorType error_;
    std::int64_t httpStatusCode_;
    std::string asset_;
    std::exception_ptr innerException_;
};

}  // namespace Brivel::Asset
