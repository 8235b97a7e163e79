#pragma once

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/text/FontAsset.h"

namespace Brivel::Asset {

// A font entry of a content package as an engine object, named by its entry. The font itself is
// shared with every text that draws with it; asset() is the same font as an engine font asset, for
// use as a fallback of another font asset.
class FontAsset final : public Engine::Object {
public:
    FontAsset(std::string name, std::shared_ptr<Engine::Font> font)
        : Engine::Object(name), font_(std::move(font)), asset_(Engine::FontAsset::CreateFromFont(std::move(name), font_)) {}

    // Null once the object is destroyed.
    const std::shared_ptr<Engine::Font>& font() const { return font_; }
    const std::shared_ptr<Engine::FontAsset>& asset() const { return asset_; }

protected:
    void OnDestroyObject() override {
        font_.reset();
        asset_.reset();
    }

private:
    std::shared_ptr<Engine::Font> font_;
    std::shared_ptr<Engine::FontAsset> asset_;
};

}  // namespace Brivel::Asset
