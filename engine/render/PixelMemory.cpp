#include "engine/render/PixelMemory.h"

#include <cstdlib>
#include <new>
#include <type_traits>

namespace Engine {

static_assert(sizeof(Color32) == 4 && alignof(Color32) == 1 && std::is_trivially_copyable_v<Color32>,
              "pixels are RGBA bytes");

PixelMemory::PixelMemory(std::size_t bytes) {
    if (bytes == 0) return;
    // calloc, not new + fill: fresh pages from the system are zero already and stay unmapped until written.
    auto* memory = static_cast<std::uint8_t*>(std::calloc(bytes, 1));
    if (!memory) throw std::bad_alloc();
    bytes_.reset(memory);
    size_ = bytes;
}

void PixelMemory::Free::operator()(std::uint8_t* bytes) const noexcept { std::free(bytes); }

std::span<Color32> PixelMemory::pixels() { return {reinterpret_cast<Color32*>(bytes_.get()), size_ / 4}; }

std::span<const Color32> PixelMemory::pixels() const {
    return {reinterpret_cast<const Color32*>(bytes_.get()), size_ / 4};
}

}  // namespace Engine
