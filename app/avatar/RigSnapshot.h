#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Color32.h"
#include "engine/core/Vector2.h"

namespace Tamsine {

// What an orthographic camera on a transparent background sees of the scene now, with a way to
// read the pixel at a rig point. For rig pictures and their probes.
class RigSnapshot {
public:
    struct View {
        int width = 400;
        int height = 400;
        float orthographicSize = 5;  // rig units from the centre to the top edge
        Engine::Vector2 centre{0, 4.5f};
    };

    // Renders every layer of the scene through a camera made for it and removed again.
    static RigSnapshot Take(const View& view);

    const View& view() const { return view_; }
    // Row 0 is the bottom row.
    const std::vector<Engine::Color32>& pixels() const { return pixels_; }
    // The pixel whose area holds the rig point; nothing outside the picture.
    std::optional<Engine::Color32> At(Engine::Vector2 rigPoint) const;
    // The picture as a PNG file's bytes (top row first, as the format has it).
    std::vector<std::uint8_t> EncodePng() const;

private:
    View view_;
    std::vector<Engine::Color32> pixels_;
};

}  // namespace Tamsine
