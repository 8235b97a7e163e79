#pragma once

#include <string>

#include "engine/core/Exceptions.h"

namespace Brivel {

// A cipher refused its input: wrong length, bad padding, or another key.
class CryptographicException : public Engine::SystemException {
public:
    explicit CryptographicException(std::string message = "Error occurred during a cryptographic operation.")
        : Engine::SystemException(std::move(message)) {}
};

}  // namespace Brivel
