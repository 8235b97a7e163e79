#pragma once

#include <string>

#include "engine/core/Exceptions.h"

namespace Brivel {

// Bytes that are not what their format says: a broken deflate stream, a damaged or refused archive.
class InvalidDataException : public Engine::SystemException {
public:
    explicit InvalidDataException(std::string message = "Found invalid data while decoding.")
        : Engine::SystemException(std::move(message)) {}
};

}  // namespace Brivel
