#pragma once

#include <mutex>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace Engine {

// The process's FreeType library. Opening and closing faces go through it under Mutex(); a face
// once open is used by one thread at a time (its owner serialises that).
class FreeTypeLibrary {
public:
    static FT_Library Get();
    static std::mutex& Mutex();
};

}  // namespace Engine
