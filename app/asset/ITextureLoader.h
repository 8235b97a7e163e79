#pragma once

namespace Brivel::Asset {
class RawImageLoader;
}

namespace Tamsine {

// Where raw image widgets get their textures by address; the content facade is the one source.
class ITextureLoader {
public:
    virtual ~ITextureLoader() = default;
    virtual Brivel::Asset::RawImageLoader& RawImage() = 0;
};

}  // namespace Tamsine
