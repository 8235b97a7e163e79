#include "engine/text/FreeTypeLibrary.h"

#include <string>

#include "engine/core/Exceptions.h"

namespace Engine {

FT_Library FreeTypeLibrary::Get() {
    // Never released: faces held by static fonts may close after every other static is gone.
    static FT_Library library = [] {
        FT_Library created = nullptr;
        if (FT_Error error = FT_Init_FreeType(&created))
            throw SystemException("Cannot start FreeType (error " + std::to_string(error) + ").");
        return created;
    }();
    return library;
}

std::mutex& FreeTypeLibrary::Mutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}

}  // namespace Engine
