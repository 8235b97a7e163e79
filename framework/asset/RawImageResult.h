#pragma once

#include <memory>
#include <string>

namespace Engine {
class Texture2D;
}

namespace Brivel::Asset {

// The content of a picture download as the scheduler publishes it.
struct RawImageResult {
    bool done = false;  // the download finished (else: the stored copy's early notice)
    std::string etag;   // the entity tag of the copy now stored, exactly as the server sent it
    std::shared_ptr<Engine::Texture2D> tex;
};

}  // namespace Brivel::Asset
