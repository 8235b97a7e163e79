#pragma once

#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace Engine {
class Font;
}

namespace Brivel::Asset {

// A font entry of a content package as an engine object, named by its entry. The font itself is
// shared with every text that draws with it.
class FontAsset final : public Engine::Object {
public:
    FontAsset(std::string name, std::shared_ptr<Engine::Font> font) : Engine::Object(std::move(name)), font_(std::move(font)) {}

    // Null once the object is destroyed.
    const std::shared_ptr<Engine::Font>& font() const { return font_; }

protected:
    void OnDestroyObject() override { font_.reset(); }

private:
    std::shared_ptr<Engine::Font> font_;
};

}  // namespace Brivel::Asset
