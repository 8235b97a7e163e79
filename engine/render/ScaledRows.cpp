/*
 * Produces the pixel rows of a scaled texture draw in two steps, across and then up, and keeps
 * finished rows for later draws. Coordinates are fixed point with 16 fraction bits: the part above
 * them is the texel, and the top 8 fraction bits are the filter weight. ScaledRows picks its way
 * of reading across once, in the constructor, and Row then mixes two such rows where needed.
 * ScaledRowCache holds one ScaledRows per mapping; Begin selects it, and must come before the
 * RowAt calls of a draw.
 */
#include "engine/render/ScaledRows.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace Engine {
namespace {

// A coordinate whose weight bits are zero: its sample reads one texel.
bool LandsOnTexel(std::int64_t coordinate) { return (coordinate & 0xFF00) == 0; }

}  // namespace

ScaledRows::ScaledRows(const Mapping& mapping) : mapping_(mapping) {
    const int n = mapping.columns, w = mapping.width;
    const std::int64_t U0 = mapping.U0, dU = mapping.dU;
    // A whole-texel step never changes the fraction, so if the first column lands on a texel they
    // all do. U0 = 0x30000 with dU = 0x20000 reads texels 3, 5, 7 with no filtering.
    nearestAcross_ = !mapping.bilinear || ((dU & 0xFFFF) == 0 && LandsOnTexel(U0));
    firstColumn_ = U0 >> 16;
    // The texels the taps read, from the leftmost to one past the rightmost.
    const std::int64_t lowest = std::min(U0, U0 + (n - 1) * dU) >> 16;
    // The step may be negative, hence min and max; the extra 1 is the right-hand neighbour of the
    // last tap. U0 = 0x8000, dU = 0x8000 and 4 columns end at 0x20000, so texels 0 to 3 are read.
    const std::int64_t highest = (std::max(U0, U0 + (n - 1) * dU) >> 16) + 1;
    if (nearestAcross_) {
        // One texel per column, all inside the row: the source row can be used where it lies,
        // without a copy.
        across_ = dU == 65536 && firstColumn_ >= 0 && firstColumn_ + n <= w ? Across::Run : Across::Nearest;
    } else if (lowest >= 0 && highest < w) {
        across_ = Across::Neighbours;
    } else if (highest - lowest < 4 * static_cast<std::int64_t>(n) + 64) {
        // The texels laid out in order, wrapping included, so that each tap's pair lies side by side;
        // unless the draw skips over far more texels than it has columns.
        across_ = Across::Pairs;
    } else {
        // For example, 10 columns spread over 200 texels exceed 4 * 10 + 64 = 104, so each tap
        // wraps its own two texels.
        across_ = Across::Taps;
    }

    std::int64_t U = U0;
    if (across_ == Across::Nearest) {
        columns_.resize(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i, U += dU) columns_[static_cast<std::size_t>(i)] = Wrapped(U >> 16, w);
    } else if (across_ != Across::Run) {
        taps_.resize(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i, U += dU) {
            PixelKernels::Tap& tap = taps_[static_cast<std::size_t>(i)];
            const std::int64_t texel = U >> 16;
            switch (across_) {
                case Across::Neighbours:
                    tap.left = static_cast<std::int32_t>(texel);
                    tap.right = tap.left + 1;
                    break;
                case Across::Pairs:
                    // Counts from the start of the expanded row, not of the texture: with lowest =
                    // -2, texel -1 is at 1.
                    tap.left = static_cast<std::int32_t>(texel - lowest);
                    tap.right = tap.left + 1;
                    break;
                default:
                    tap.left = Wrapped(texel, w);
                    tap.right = Wrapped(texel + 1, w);
                    break;
            }
            // U = 0x28000 gives texel 2 with weight 128, halfway to texel 3.
            tap.SetWeight(static_cast<std::uint32_t>((U >> 8) & 255));
        }
        if (across_ == Across::Pairs) {
            const auto count = static_cast<std::size_t>(highest - lowest + 1);
            // Here columns_ has one item per expanded texel, not per output column: lowest = -1
            // and highest = 2 make 4.
            columns_.resize(count);
            for (std::size_t k = 0; k < count; ++k) columns_[k] = Wrapped(lowest + static_cast<std::int64_t>(k), w);
            expanded_.resize(count * 4);
        }
    }
    for (auto& buffer : filtered_) buffer.resize(static_cast<std::size_t>(n));
    mixed_.resize(static_cast<std::size_t>(n));
}

std::int32_t ScaledRows::Wrapped(std::int64_t index, std::int64_t size) const {
    return static_cast<std::int32_t>(index >= 0 && index < size ? index
                                                                : Texels::WrapIndex(index, size, mapping_.wrap));
}

// In bilinear mode both directions must land on texels; a row that lands but is filtered across is
// still a mix.
bool ScaledRows::NearestRow(std::int64_t V) const { return !mapping_.bilinear || (nearestAcross_ && LandsOnTexel(V)); }

// Mixing straight colours would let the colour of transparent texels show through, so filtered
// rows are premultiplied. Untinted plain texels can stay straight.
bool ScaledRows::NeedsPremultiplied(std::int64_t V) const { return mapping_.tinted || !NearestRow(V); }

bool ScaledRows::IsDirect(std::int64_t V) const {
    return across_ == Across::Run && (NearestRow(V) || ((V >> 8) & 255) == 0);
}

// Returns a pointer into the source for a run, else into one of two buffers that later calls
// overwrite. `avoid` is the buffer that must survive this call.
const Pixels::PixelWord* ScaledRows::TakeAcross(std::int64_t texelRow, AlphaForm form, const Texels::Source& source,
                                                const Pixels::PixelWord* avoid) {
    const auto* texels = reinterpret_cast<const Pixels::PixelWord*>(form == AlphaForm::Straight ? source.straight
                                                                                                : source.premultiplied);
    const Pixels::PixelWord* row = texels + texelRow * mapping_.width;
    if (across_ == Across::Run) return row + firstColumn_;
    // Row 5 has key 10 premultiplied and 11 straight. The key says nothing of the source, so calls
    // on one object must pass the same texels.
    const std::int64_t key = texelRow * 2 + (form == AlphaForm::Straight ? 1 : 0);
    for (int k = 0; k < 2; ++k)
        if (filteredKey_[k] == key) return filtered_[k].data();
    // Enlarging upwards, rows 0 and 1 fill buffers 0 and 1; for the pair 1 and 2, row 1 is found
    // in buffer 1 and row 2 replaces row 0.
    const int k = avoid == filtered_[0].data() ? 1 : 0;
    Pixels::PixelWord* out = filtered_[k].data();
    const int n = mapping_.columns;
    switch (across_) {
        case Across::Nearest: PixelKernels::Gather(out, row, columns_.data(), n); break;
        case Across::Neighbours: PixelKernels::FilterNeighbours(out, row, taps_.data(), n); break;
        case Across::Pairs:
            PixelKernels::Expand(expanded_.data(), row, columns_.data(), static_cast<int>(columns_.size()));
            PixelKernels::FilterPairs(out, expanded_.data(), taps_.data(), n);
            break;
        case Across::Taps: PixelKernels::FilterAcross(out, row, taps_.data(), n); break;
        case Across::Run: break;
    }
    filteredKey_[k] = key;
    return out;
}

// V = 0x38000 mixes rows 3 and 4 with weight 128. The result may lie in a buffer that the next
// call reuses, so it must be consumed or copied first.
const Pixels::PixelWord* ScaledRows::Row(std::int64_t V, const Texels::Source& source, AlphaForm& form) {
    const std::int64_t h = mapping_.height;
    const std::int64_t ty = V >> 16;
    if (!NeedsPremultiplied(V)) {
        form = AlphaForm::Straight;
        return TakeAcross(Wrapped(ty, h), form, source, nullptr);
    }
    form = AlphaForm::Premultiplied;
    const bool nearestRow = NearestRow(V);
    const auto wy = static_cast<std::uint32_t>((V >> 8) & 255);
    const Pixels::PixelWord* bottom = TakeAcross(Wrapped(ty, h), form, source, nullptr);
    // A tinted draw without bilinear filtering gets here with a weight that must be ignored, hence
    // the first test.
    if (nearestRow || wy == 0) return bottom;
    // Up: two rows taken across, mixed; the same arithmetic as one bilinear sample at a time.
    const Pixels::PixelWord* top = TakeAcross(Wrapped(ty + 1, h), form, source, bottom);
    PixelKernels::Lerp(mixed_.data(), bottom, top, mapping_.columns, wy);
    return mixed_.data();
}

ScaledRowCache& ScaledRowCache::Shared() {
    // Never destroyed: drawing may run while statics go away at exit.
    static auto* cache = new ScaledRowCache;
    return *cache;
}

// Takes the entry's sizes off both totals before the erase frees it, and clears current_ if it
// pointed there.
void ScaledRowCache::Drop(std::size_t at) {
    const Entry& entry = *entries_[at];
    if (current_ == &entry) current_ = nullptr;
    for (const KeptRow& row : entry.kept) keptPixels_ -= row.pixels.size();
    keptColumns_ -= static_cast<std::size_t>(entry.rows->mapping().columns);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
}

// Oldest by creation: entries are appended, and drawing does not move them.
void ScaledRowCache::DropOldest() { Drop(0); }

void ScaledRowCache::Trim() {
    const int frame = Time::frameCount();
    // Runs backwards because an erase shifts just the entries behind it, which were already looked
    // at.
    for (std::size_t at = entries_.size(); at-- > 0;)
        if (frame - entries_[at]->lastDrawnFrame > KeepFrames) Drop(at);
}

ScaledRowCache::Entry& ScaledRowCache::EntryFor(const ScaledRows::Mapping& mapping) {
    for (auto& entry : entries_)
        if (entry->rows->mapping() == mapping) return *entry;
    // Older mappings make room until both limits hold. A mapping wider than the whole column
    // budget empties the cache and is still added.
    constexpr std::size_t maxMappings = 64;
    const auto columns = static_cast<std::size_t>(mapping.columns);
    while (!entries_.empty() && (entries_.size() >= maxMappings || keptColumns_ + columns > ColumnBudget)) DropOldest();
    auto entry = std::make_unique<Entry>();
    entry->rows = std::make_unique<ScaledRows>(mapping);
    entries_.push_back(std::move(entry));
    keptColumns_ += columns;
    // Entries are held by pointer, so this reference and current_ stay valid when the vector
    // grows.
    return *entries_.back();
}

void ScaledRowCache::Begin(const ScaledRows::Mapping& mapping) {
    current_ = &EntryFor(mapping);
    ++current_->draws;
    current_->lastDrawnFrame = Time::frameCount();
    current_->cursor = 0;
}

// Looks for the row at the cursor, then in the index, and computes it last. A row that is not kept
// points at passing storage and has its opaque and transparent flags left unset by this call.
ScaledRowCache::Row ScaledRowCache::RowAt(std::int64_t V, const Texels::Source& source) {
    Entry& entry = *current_;
    Row row;
    auto kept = [&entry, &row](std::size_t at) {
        const KeptRow& k = entry.kept[at];
        entry.cursor = at + 1;
        row.pixels = k.pixels.data();
        row.form = k.form;
        row.opaque = k.opaque;
        row.transparent = k.transparent;
        return row;
    };
    // A draw that asks for rows in the order they were kept finds each one here without a lookup.
    if (entry.cursor < entry.kept.size() && entry.kept[entry.cursor].V == V) return kept(entry.cursor);
    if (auto it = entry.index.find(V); it != entry.index.end()) return kept(it->second);

    row.pixels = entry.rows->Row(V, source, row.form);
    const auto n = static_cast<std::size_t>(entry.rows->mapping().columns);
    // The first draw keeps nothing, the second computes and keeps, the third reads back; a mapping
    // drawn once thus costs no copies. Direct rows would gain nothing, and a full budget stops
    // keeping without evicting.
    if (entry.draws < 2 || entry.rows->IsDirect(V) || keptPixels_ + n > PixelBudget) return row;
    KeptRow& k = entry.kept.emplace_back();
    k.V = V;
    k.form = row.form;
    k.pixels.assign(row.pixels, row.pixels + n);
    // Alpha is the top byte, so one comparison tests for 255.
    k.opaque = std::all_of(k.pixels.begin(), k.pixels.end(), [](std::uint32_t p) { return p >= 0xFF000000u; });
    // Straight fragments may keep a colour under zero alpha; either way nothing shows.
    k.transparent = std::all_of(k.pixels.begin(), k.pixels.end(), [](std::uint32_t p) { return p < 0x01000000u; });
    // A position rather than a pointer, since kept may move its rows as it grows.
    entry.index.emplace(V, entry.kept.size() - 1);
    keptPixels_ += n;
    return kept(entry.kept.size() - 1);
}

}  // namespace Engine
