#pragma once

#include <exception>
#include <string>

#include "app/utility/device/VersionStatus.h"
#include "engine/core/Exceptions.h"

namespace Tamsine {

// A version that cannot be classified, with the status it stands for (Unknown unless given).
class VersionException : public Engine::Exception {
public:
    explicit VersionException(VersionStatus status = VersionStatus::Unknown,
                              std::string message = "The version cannot be checked.")
        : Engine::Exception(std::move(message)), status_(status) {}
    VersionException(std::string message, std::exception_ptr inner)
        : Engine::Exception(std::move(message)), inner_(std::move(inner)) {}

    VersionStatus Status() const { return status_; }
    const std::exception_ptr& InnerException() const { return inner_; }

private:
    VersionStatus status_ = VersionStatus::Unknown;
    std::exception_ptr inner_;
};

}  // namespace Tamsine
