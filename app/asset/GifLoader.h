#pragma once

#include <memory>
#include <string>

#include "engine/rx/Observable.h"

namespace Tamsine {

class GifData;

// The app's source of decoded GIFs, kept in a memory cache of GifData that widgets hold use
// scopes on.
class GifLoader {
public:
    virtual ~GifLoader() = default;

    // One GifData for the GIF address (its "is_verified" parameter ignored), then completion; a
    // missing value (null) for an empty address or a GIF that could not be had. Never an error.
    virtual Engine::Rx::Observable<std::shared_ptr<GifData>> LoadAsync(std::string url) = 0;
    // Trims the memory cache: past its size, unused entries go, oldest first; a size below 1
    // empties it, destroying every frame.
    virtual void Compress() = 0;
};

// The content facade seen as a GIF source.
class IGifLoader {
public:
    virtual ~IGifLoader() = default;
    virtual GifLoader& Gif() = 0;
};

}  // namespace Tamsine
