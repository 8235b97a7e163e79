#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "engine/core/Color32.h"

namespace Engine {

// RGBA8 pixel memory handed out zeroed by the system allocator. Pages nobody has written take no
// memory, so a picture whose file claims more rows than its data holds costs only the rows that
// really decode, and a new texture costs nothing until it is drawn into.
class PixelMemory {
public:
    PixelMemory() = default;
    // `bytes` zero bytes; std::bad_alloc when the system has no room.
    explicit PixelMemory(std::size_t bytes);

    std::uint8_t* data() { return bytes_.get(); }
    const std::uint8_t* data() const { return bytes_.get(); }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::uint8_t& operator[](std::size_t index) { return bytes_.get()[index]; }
    const std::uint8_t& operator[](std::size_t index) const { return bytes_.get()[index]; }

    // The same memory as pixels (size() / 4 of them).
    std::span<Color32> pixels();
    std::span<const Color32> pixels() const;

private:
    struct Free {
        void operator()(std::uint8_t* bytes) const noexcept;
    };
    std::unique_ptr<std::uint8_t[], Free> bytes_;
    std::size_t size_ = 0;
};

}  // namespace Engine
