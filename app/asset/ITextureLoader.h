#pragma once

namespace Tamsine {

// Where raw image widgets get their textures by address; the content facade is the one source.
class ITextureLoader {
public:
    virtual ~ITextureLoader() = default;
};

}  // namespace Tamsine
