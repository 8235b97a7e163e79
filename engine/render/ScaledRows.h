#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/BlendState.h"
#include "engine/render/PixelKernels.h"
#include "engine/render/PixelMath.h"
#include "engine/render/TexelFilter.h"

namespace Engine {

// The fragment rows of a texture mapped onto a run of target columns by an axis-aligned draw:
// per column the texel (or the two texels and the weight) it reads, then per row the texel row (or
// the two rows and the weight) — the separable form of the span path's sampling, with the same
// arithmetic and so the same bytes. A row whose samples each land on one texel comes straight from
// the texture's own pixels unless a tint needs them premultiplied. Main thread only.
class ScaledRows {
public:
    // What the rows depend on.
    struct Mapping {
        // The texture by address and by instance id (never reused), and its pixels' version.
        const Texture* texture = nullptr;
        std::int32_t instanceId = 0;
        std::uint32_t updateCount = 0;
        int width = 0;
        int height = 0;
        TextureWrapMode wrap = TextureWrapMode::Clamp;
        bool bilinear = false;
        // Tinted rows are premultiplied even where each sample is one texel.
        bool tinted = false;
        // The first column's texel coordinate and the step per column (16.16, half a texel back
        // when bilinear), and the number of columns.
        std::int64_t U0 = 0;
        std::int64_t dU = 0;
        int columns = 0;
        friend bool operator==(const Mapping&, const Mapping&) = default;
    };

    explicit ScaledRows(const Mapping& mapping);

    const Mapping& mapping() const { return mapping_; }
    // Whether the row at texel coordinate V (16.16) needs premultiplied texels.
    bool NeedsPremultiplied(std::int64_t V) const;
    // The row at V, its form in `form`; valid until the next call. `source` holds the texture's
    // texels for this draw (premultiplied ones when any row needs them).
    const Pixels::PixelWord* Row(std::int64_t V, const Texels::Source& source, AlphaForm& form);
    // The row at V is texels of the texture as they stand (texel on pixel across, one texel row up):
    // nothing worth keeping.
    bool IsDirect(std::int64_t V) const;

private:
    enum class Across { Run, Nearest, Neighbours, Pairs, Taps };

    bool NearestRow(std::int64_t V) const;
    const Pixels::PixelWord* TakeAcross(std::int64_t texelRow, AlphaForm form, const Texels::Source& source,
                                        const Pixels::PixelWord* avoid);
    std::int32_t Wrapped(std::int64_t index, std::int64_t size) const;

    Mapping mapping_;
    Across across_ = Across::Taps;
    bool nearestAcross_ = false;
    std::int64_t firstColumn_ = 0;
    std::vector<std::int32_t> columns_;
    std::vector<PixelKernels::Tap> taps_;
    std::vector<std::uint16_t> expanded_;
    std::vector<std::uint32_t> filtered_[2];
    std::int64_t filteredKey_[2] = {-1, -1};
    std::vector<std::uint32_t> mixed_;
};

// Rows kept for mappings that come back (a list of cells drawing one sprite at one size, a room
// piece drawn at one place frame after frame filters its rows once), within a budget of pixels. A
// mapping is kept from its second draw on, so one-off draws (a blit) pay nothing; one not drawn
// for a while is dropped by Trim.
class ScaledRowCache {
public:
    // The one the rasterizers share (main thread).
    static ScaledRowCache& Shared();

    // A row handed out: its fragments and what is known of them.
    struct Row {
        const Pixels::PixelWord* pixels = nullptr;
        AlphaForm form = AlphaForm::Straight;
        // Every fragment opaque, or every one transparent (known for kept rows only).
        bool opaque = false;
        bool transparent = false;
    };

    // Starts a draw with this mapping; RowAt and NeedsPremultiplied then answer for it.
    void Begin(const ScaledRows::Mapping& mapping);
    bool NeedsPremultiplied(std::int64_t V) const { return current_->rows->NeedsPremultiplied(V); }
    // The fragment row at V: kept, or made now (and kept when the mapping repeats).
    Row RowAt(std::int64_t V, const Texels::Source& source);
    // Drops the mappings not drawn within the last KeepFrames frames.
    void Trim();
    std::size_t mappings() const { return entries_.size(); }

    // Pixels of kept rows, and columns of kept mappings (their taps and buffers), at most.
    static constexpr std::size_t PixelBudget = std::size_t{1} << 21;
    static constexpr std::size_t ColumnBudget = std::size_t{1} << 18;
    static constexpr int KeepFrames = 120;

private:
    struct KeptRow {
        std::int64_t V = 0;
        AlphaForm form = AlphaForm::Straight;
        bool opaque = false;
        bool transparent = false;
        std::vector<std::uint32_t> pixels;
    };
    struct Entry {
        std::unique_ptr<ScaledRows> rows;
        int draws = 0;
        // In the order first made; a draw mostly asks for them in that order again.
        std::vector<KeptRow> kept;
        std::unordered_map<std::int64_t, std::size_t> index;
        std::size_t cursor = 0;
        int lastDrawnFrame = 0;
    };

    Entry& EntryFor(const ScaledRows::Mapping& mapping);

    void DropOldest();
    void Drop(std::size_t at);

    std::vector<std::unique_ptr<Entry>> entries_;
    Entry* current_ = nullptr;
    std::size_t keptPixels_ = 0;
    std::size_t keptColumns_ = 0;
};

}  // namespace Engine
