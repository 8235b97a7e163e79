#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/rx/Disposable.h"

namespace Engine {
class Texture;
class Texture2D;
}  // namespace Engine

namespace Tamsine::UI {
class ExRawImage;
}

namespace Tamsine::UI::Profile {

// A profile picture's address and, once loaded, the picture.
using ProfileThumbValue = std::pair<std::string, std::shared_ptr<Engine::Texture2D>>;

// Shows a profile picture in `image`: a loaded picture as it is, else the address through the URL
// picture loader; the default picture at the image's default size when that yields nothing. The
// load runs in `load`, which a newer picture replaces.
void ShowProfileThumb(ExRawImage& image, Engine::SerialDisposable& load, const ProfileThumbValue& thumb,
                      const std::shared_ptr<Engine::Texture>& defaultThumb);

}  // namespace Tamsine::UI::Profile
