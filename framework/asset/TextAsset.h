#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace Brivel::Asset {

// A text or raw entry of a content package as an engine object, named by its entry.
class TextAsset final : public Engine::Object {
public:
    TextAsset(std::string name, std::vector<std::uint8_t> bytes) : Engine::Object(std::move(name)), bytes_(std::move(bytes)) {}

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    // The bytes as UTF-8 text, without a leading byte-order mark.
    std::string text() const;

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace Brivel::Asset
