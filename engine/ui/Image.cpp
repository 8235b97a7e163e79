/*
 * Turns a sprite into quads or a triangle fan for the graphic's mesh. Setters store a value and
 * mark the graphic dirty only when it changed; OnPopulateMesh later picks a generator by type. The
 * generators combine an area in local space with the sprite's uv rectangles, both kept as left,
 * bottom, right, top, and cut positions and uvs by the same fractions so that a partial quad shows
 * the matching part of the picture. They dereference the active sprite, so the null test in
 * OnPopulateMesh has to come before them.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/VertexHelper.h"

namespace Engine {
namespace {

// Tiling stops adding tiles past this many; larger tiles cover the rest.
constexpr int maxTiles = 16384;

// Corners go bottom-left, top-left, top-right, bottom-right. The indices start from the count
// before adding, so quads can follow others already in the helper.
void AddQuad(VertexHelper& vh, Vector2 posMin, Vector2 posMax, Color32 color, Vector2 uvMin, Vector2 uvMax) {
    const int start = vh.currentVertCount();
    vh.AddVert({posMin.x, posMin.y, 0}, color, Vector4(uvMin.x, uvMin.y));
    vh.AddVert({posMin.x, posMax.y, 0}, color, Vector4(uvMin.x, uvMax.y));
    vh.AddVert({posMax.x, posMax.y, 0}, color, Vector4(uvMax.x, uvMax.y));
    vh.AddVert({posMax.x, posMin.y, 0}, color, Vector4(uvMax.x, uvMin.y));
    vh.AddTriangle(start, start + 1, start + 2);
    vh.AddTriangle(start + 2, start + 3, start);
}

// The sprite's rectangle in uv space: left, bottom, right, top.
Vector4 OuterUV(const Sprite& sprite) {
    const Texture2D* texture = sprite.texture();
    // Without a usable texture the whole uv square stands in, which also keeps the divisions below
    // from dividing by zero.
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return {0, 0, 1, 1};
    const float w = static_cast<float>(texture->width());
    const float h = static_cast<float>(texture->height());
    const Rect r = sprite.textureRect();
    return {r.xMin() / w, r.yMin() / h, r.xMax() / w, r.yMax() / h};
}

// The part inside the border.
Vector4 InnerUV(const Sprite& sprite) {
    const Texture2D* texture = sprite.texture();
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return {0, 0, 1, 1};
    const float w = static_cast<float>(texture->width());
    const float h = static_cast<float>(texture->height());
    const Rect r = sprite.textureRect();
    const Vector4 b = sprite.border();
    // Borders are in sprite pixels. For a sprite filling a texture 100 pixels wide, a left border
    // of 20 puts the inner left edge at u = 0.2.
    return {(r.xMin() + b.x) / w, (r.yMin() + b.y) / h, (r.xMax() - b.z) / w, (r.yMax() - b.w) / h};
}

// Counter-clockwise from the positive x axis, in -180 to 180; callers wrap it into the range they
// need.
float AngleDegrees(Vector2 d) { return std::atan2(d.y, d.x) * Mathf::Rad2Deg; }

// Where the ray from `center` at `degrees` leaves the unit square.
Vector2 ExitPoint(Vector2 center, float degrees) {
    const float radians = degrees * Mathf::Deg2Rad;
    const Vector2 d{std::cos(radians), std::sin(radians)};
    float t = Mathf::Infinity;
    // Directions nearly parallel to a side are skipped. At 90 degrees the cosine may come out a
    // hair below zero; from centre (0, 0) that would give t = 0 for the left side and collapse the
    // exit point onto the centre.
    constexpr float eps = 1e-6f;
    // The smallest t among the sides the ray heads for is where it leaves. From (0.5, 0.5) at 45
    // degrees, right and top both give 0.5 / 0.707 = 0.707, which lands on (1, 1).
    if (d.x > eps) t = Mathf::Min(t, (1 - center.x) / d.x);
    if (d.x < -eps) t = Mathf::Min(t, -center.x / d.x);
    if (d.y > eps) t = Mathf::Min(t, (1 - center.y) / d.y);
    if (d.y < -eps) t = Mathf::Min(t, -center.y / d.y);
    if (!std::isfinite(t)) t = 0;
    Vector2 p = center + d * t;
    // Rounding can put the point slightly outside the square, which would sample beyond the
    // sprite's uvs.
    return {Mathf::Clamp01(p.x), Mathf::Clamp01(p.y)};
}

}  // namespace

Image::Image() = default;
Image::~Image() = default;

// For fields that neither the preferred size nor the texture depends on: only the vertices are
// marked dirty.
template <class T>
void Image::SetVisual(T& field, T value) {
    if (field == value) return;
    field = value;
    SetVerticesDirty();
}

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
    if (sprite_ == sprite) return;
    sprite_ = std::move(sprite);
    SetAllDirty();
}

void Image::SetOverrideSprite(std::shared_ptr<Sprite> sprite) {
    if (overrideSprite_ == sprite) return;
    overrideSprite_ = std::move(sprite);
    SetAllDirty();
}

// A shared pointer can still hold a sprite that was destroyed, so both are tested: a destroyed
// override falls back to sprite_, and a destroyed sprite_ gives null. The result is borrowed from
// the member.
Sprite* Image::activeSprite() const {
    const auto& chosen = overrideSprite_ && !overrideSprite_->IsDestroyed() ? overrideSprite_ : sprite_;
    return chosen && !chosen->IsDestroyed() ? chosen.get() : nullptr;
}

// More than the vertices is marked dirty because the preferred size also depends on the type.
void Image::SetType(Type value) {
    if (type_ == value) return;
    type_ = value;
    SetAllDirty();
}

void Image::SetPreserveAspect(bool value) { SetVisual(preserveAspect_, value); }
void Image::SetFillCenter(bool value) { SetVisual(fillCenter_, value); }
void Image::SetFillMethod(FillMethod value) {
    if (fillMethod_ == value) return;
    fillMethod_ = value;
    // The same number means another side under another method (1 is Right, Top or TopLeft), so the
    // old origin isn't carried over. Callers must set the method before the origin.
    fillOrigin_ = 0;
    SetVerticesDirty();
}
// Clamped before the comparison, so setting 1.5 on a full image changes nothing and marks nothing
// dirty.
void Image::SetFillAmount(float value) { SetVisual(fillAmount_, Mathf::Clamp01(value)); }
void Image::SetFillClockwise(bool value) { SetVisual(fillClockwise_, value); }
void Image::SetFillOrigin(int value) { SetVisual(fillOrigin_, value); }

void Image::SetPixelsPerUnitMultiplier(float value) {
    // The floor keeps the multiplier from zeroing multipliedPixelsPerUnit, by which borders and
    // tile sizes are divided.
    value = Mathf::Max(0.01f, value);
    if (pixelsPerUnitMultiplier_ == value) return;
    pixelsPerUnitMultiplier_ = value;
    SetAllDirty();
}

// Sprite and canvas each count as 100 when absent, which gives 1. A sprite at 200 on a canvas at
// 100 gives 2, so 64 sprite pixels cover 32 canvas units.
float Image::pixelsPerUnit() const {
    float spritePixelsPerUnit = 100;
    if (Sprite* s = activeSprite()) spritePixelsPerUnit = s->pixelsPerUnit();
    float reference = 100;
    if (Canvas* c = canvas()) reference = c->referencePixelsPerUnit();
    return reference > 0 ? spritePixelsPerUnit / reference : spritePixelsPerUnit / 100.0f;
}

bool Image::hasBorder() const {
    Sprite* s = activeSprite();
    return s && Vector4(s->border()).sqrMagnitude() > 0;
}

Texture* Image::mainTexture() const {
    Sprite* s = activeSprite();
    return s ? s->texture() : nullptr;
}

void Image::SetNativeSize() {
    Sprite* s = activeSprite();
    RectTransform* rect = rectTransform();
    if (!s || !rect) return;
    const float ppu = pixelsPerUnit();
    // The anchors are closed first so that the size delta is the size itself and not an addition
    // to the span between them.
    rect->SetAnchorMax(rect->anchorMin());
    rect->SetSizeDelta({s->rect().width() / ppu, s->rect().height() / ppu});
    SetAllDirty();
}

float Image::preferredWidth() const {
    Sprite* s = activeSprite();
    if (!s) return 0;
    // The middle can stretch or repeat to any size, so only the borders ask for room: 12 and 8
    // pixels at pixelsPerUnit 2 give 10.
    if (type_ == Type::Sliced || type_ == Type::Tiled) return (s->border().x + s->border().z) / pixelsPerUnit();
    return s->rect().width() / pixelsPerUnit();
}

float Image::preferredHeight() const {
    Sprite* s = activeSprite();
    if (!s) return 0;
    if (type_ == Type::Sliced || type_ == Type::Tiled) return (s->border().y + s->border().w) / pixelsPerUnit();
    return s->rect().height() / pixelsPerUnit();
}

void Image::OnPopulateMesh(VertexHelper& vh) {
    if (!activeSprite()) {
        Graphic::OnPopulateMesh(vh);
        return;
    }
    switch (type_) {
        case Type::Simple: GenerateSimpleSprite(vh, preserveAspect_); break;
        case Type::Sliced: GenerateSlicedSprite(vh); break;
        case Type::Tiled: GenerateTiledSprite(vh); break;
        case Type::Filled: GenerateFilledSprite(vh, preserveAspect_); break;
    }
}

Vector4 Image::GetDrawingDimensions(bool shouldPreserveAspect) const {
    Rect r = GetPixelAdjustedRect();
    Sprite* s = activeSprite();
    if (shouldPreserveAspect && s && s->rect().width() > 0 && s->rect().height() > 0 && r.height() != 0 && r.width() != 0) {
        // Fit inside the rect, the leftover split by the pivot.
        const float spriteRatio = s->rect().width() / s->rect().height();
        const float rectRatio = r.width() / r.height();
        const Vector2 pivot = rectTransform()->pivot();
        if (spriteRatio > rectRatio) {
            const float height = r.width() / spriteRatio;
            // The shift uses the old height, so it has to come before SetHeight. A 200x100 sprite
            // in a 100x100 rect has ratio 2 against 1: the height becomes 100 / 2 = 50, and a
            // pivot y of 0.5 moves the bottom up by 25.
            r.SetY(r.y() + (r.height() - height) * pivot.y);
            r.SetHeight(height);
        } else {
            const float width = r.height() * spriteRatio;
            r.SetX(r.x() + (r.width() - width) * pivot.x);
            r.SetWidth(width);
        }
    }
    return {r.xMin(), r.yMin(), r.xMax(), r.yMax()};
}

Vector4 Image::GetAdjustedBorders(Vector4 border, const Rect& adjustedRect) const {
    const Rect original = rectTransform()->rect();
    // Index `axis` is the left or bottom border and `axis + 2` the one opposite, so each pass
    // handles one pair.
    for (int axis = 0; axis <= 1; ++axis) {
        const float adjustedSize = adjustedRect.size()[axis];
        // Pixel snapping may have grown the rect a little: grow the borders alike.
        if (original.size()[axis] != 0) {
            const float ratio = adjustedSize / original.size()[axis];
            border[axis] *= ratio;
            border[axis + 2] *= ratio;
        }
        // Too small for both borders: shrink them together so they do not overlap.
        const float combined = border[axis] + border[axis + 2];
        // Borders of 30 and 10 in a size of 20 are scaled by 0.5 to 15 and 5: they meet, keep
        // their proportion and leave no middle.
        if (adjustedSize < combined && combined != 0) {
            const float ratio = adjustedSize / combined;
            border[axis] *= ratio;
            border[axis + 2] *= ratio;
        }
    }
    return border;
}

void Image::GenerateSimpleSprite(VertexHelper& vh, bool shouldPreserveAspect) const {
    const Vector4 v = GetDrawingDimensions(shouldPreserveAspect);
    const Vector4 uv = OuterUV(*activeSprite());
    vh.Clear();
    AddQuad(vh, {v.x, v.y}, {v.z, v.w}, color_, {uv.x, uv.y}, {uv.z, uv.w});
}

void Image::GenerateSlicedSprite(VertexHelper& vh) const {
    // With no border there are no cells to keep apart, so one stretched quad does. Neither
    // preserveAspect nor fillCenter plays a part on this path.
    if (!hasBorder()) {
        GenerateSimpleSprite(vh, false);
        return;
    }
    Sprite& s = *activeSprite();
    const Vector4 outer = OuterUV(s);
    const Vector4 inner = InnerUV(s);
    const Rect rect = GetPixelAdjustedRect();
    const Vector4 border = GetAdjustedBorders(Vector4(s.border()) / multipliedPixelsPerUnit(), rect);

    // Grid lines of the nine cells; cell (x, y) spans from index x to x + 1 and y to y + 1 in both
    // positions and uvs. A rect from 0 to 100 with borders 10 and 20 gives xs 0, 10, 80, 100, so
    // only the middle column stretches with the rect.
    const std::array<float, 4> xs{rect.xMin(), rect.xMin() + border.x, rect.xMax() - border.z, rect.xMax()};
    const std::array<float, 4> ys{rect.yMin(), rect.yMin() + border.y, rect.yMax() - border.w, rect.yMax()};
    const std::array<float, 4> us{outer.x, inner.x, inner.z, outer.z};
    const std::array<float, 4> vs{outer.y, inner.y, inner.w, outer.w};
    vh.Clear();
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) {
            if (!fillCenter_ && x == 1 && y == 1) continue;
            AddQuad(vh, {xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, color_, {us[x], vs[y]}, {us[x + 1], vs[y + 1]});
        }
}

void Image::GenerateTiledSprite(VertexHelper& vh) const {
    Sprite& s = *activeSprite();
    const Vector4 outer = OuterUV(s);
    const Vector4 inner = InnerUV(s);
    const Vector4 spriteBorder = s.border();
    const Rect rect = GetPixelAdjustedRect();
    const float ppu = multipliedPixelsPerUnit();
    // Taken from the sprite's own border, not the one fitted to the rect, so a small rect doesn't
    // change the tile size. A 64 pixel sprite with borders of 16 on both sides at 1 pixel per unit
    // has tiles 32 wide.
    float tileWidth = (s.rect().width() - spriteBorder.x - spriteBorder.z) / ppu;
    float tileHeight = (s.rect().height() - spriteBorder.y - spriteBorder.w) / ppu;
    const Vector4 border = GetAdjustedBorders(spriteBorder / ppu, rect);

    // The area between the borders, relative to the rect's corner.
    const float xMin = border.x, xMax = rect.width() - border.z;
    const float yMin = border.y, yMax = rect.height() - border.w;
    // Borders that use up the sprite leave no middle to repeat, so one tile spans the whole area.
    // If the area is empty too, the size stays at zero or below and forEachTile emits nothing
    // along that axis.
    if (tileWidth <= 0) tileWidth = xMax - xMin;
    if (tileHeight <= 0) tileHeight = yMax - yMin;
    if (tileWidth > 0 && tileHeight > 0) {
        const double across = std::ceil((xMax - xMin) / tileWidth);
        const double down = std::ceil((yMax - yMin) / tileHeight);
        if (across * down > maxTiles) {
            // Both sides grow by the square root of the excess, which keeps the tile's
            // proportions. For 256 x 256 = 65536 tiles the excess is 4, so tiles double in size
            // and 128 x 128 = 16384 remain.
            const float grow = static_cast<float>(std::sqrt(across * down / maxTiles));
            tileWidth *= grow;
            tileHeight *= grow;
        }
    }
    const Vector2 o = rect.position();
    vh.Clear();
    // Runs of tiles from `from` to `to`, the last one cut (with its uvs) where it ends.
    auto forEachTile = [](float from, float to, float tile, auto emit) {
        // A tile size of zero or less would keep the loop below from ever reaching its end.
        if (tile <= 0 || to <= from) return;
        // From 0 to 100 with tiles of 40 this emits 0 to 40, 40 to 80 and 80 to 100, the last with
        // fraction 0.5, by which the caller shortens the uvs.
        for (float at = from; at < to; at += tile) {
            const float end = Mathf::Min(at + tile, to);
            emit(at, end, (end - at) / tile);
        }
    };
    // Every tile is its own quad starting again at the inner uv corner, so the uvs stay inside the
    // sprite and repeating works for a sprite that is one part of a larger texture.
    if (fillCenter_)
        forEachTile(yMin, yMax, tileHeight, [&](float y0, float y1, float fy) {
            forEachTile(xMin, xMax, tileWidth, [&](float x0, float x1, float fx) {
                AddQuad(vh, o + Vector2(x0, y0), o + Vector2(x1, y1), color_, {inner.x, inner.y},
                        {inner.x + (inner.z - inner.x) * fx, inner.y + (inner.w - inner.y) * fy});
            });
        });
    if (!hasBorder()) return;
    // Left and right edges: the border's width is kept across, and the picture repeats upwards in
    // step with the middle's rows.
    forEachTile(yMin, yMax, tileHeight, [&](float y0, float y1, float fy) {
        const float v1 = inner.y + (inner.w - inner.y) * fy;
        AddQuad(vh, o + Vector2(0, y0), o + Vector2(xMin, y1), color_, {outer.x, inner.y}, {inner.x, v1});
        AddQuad(vh, o + Vector2(xMax, y0), o + Vector2(rect.width(), y1), color_, {inner.z, inner.y}, {outer.z, v1});
    });
    // Bottom and top edges, repeated along the width in step with the middle's columns.
    forEachTile(xMin, xMax, tileWidth, [&](float x0, float x1, float fx) {
        const float u1 = inner.x + (inner.z - inner.x) * fx;
        AddQuad(vh, o + Vector2(x0, 0), o + Vector2(x1, yMin), color_, {inner.x, outer.y}, {u1, inner.y});
        AddQuad(vh, o + Vector2(x0, yMax), o + Vector2(x1, rect.height()), color_, {inner.x, inner.w}, {u1, outer.w});
    });
    // Corners are drawn once each. They and the edges are drawn whether or not the centre is
    // filled.
    AddQuad(vh, o, o + Vector2(xMin, yMin), color_, {outer.x, outer.y}, {inner.x, inner.y});
    AddQuad(vh, o + Vector2(xMax, 0), o + Vector2(rect.width(), yMin), color_, {inner.z, outer.y}, {outer.z, inner.y});
    AddQuad(vh, o + Vector2(0, yMax), o + Vector2(xMin, rect.height()), color_, {outer.x, inner.w}, {inner.x, outer.w});
    AddQuad(vh, o + Vector2(xMax, yMax), o + Vector2(rect.width(), rect.height()), color_, {inner.z, inner.w},
            {outer.z, outer.w});
}

void Image::GenerateFilledSprite(VertexHelper& vh, bool shouldPreserveAspect) const {
    vh.Clear();
    // The helper is cleared before this return, so an amount near zero leaves an empty mesh.
    if (fillAmount_ < 0.001f) return;
    Vector4 v = GetDrawingDimensions(shouldPreserveAspect);
    Vector4 uv = OuterUV(*activeSprite());
    if (fillMethod_ == FillMethod::Horizontal) {
        // The quad and its uvs lose the same share, away from the origin's side. From x 0 to 200
        // with amount 0.25 and origin Right, x runs from 150 to 200 and u covers the last quarter.
        const float width = (v.z - v.x) * fillAmount_;
        const float uvWidth = (uv.z - uv.x) * fillAmount_;
        if (fillOrigin_ == static_cast<int>(OriginHorizontal::Right)) {
            v.x = v.z - width;
            uv.x = uv.z - uvWidth;
        } else {
            v.z = v.x + width;
            uv.z = uv.x + uvWidth;
        }
    } else if (fillMethod_ == FillMethod::Vertical) {
        const float height = (v.w - v.y) * fillAmount_;
        const float uvHeight = (uv.w - uv.y) * fillAmount_;
        if (fillOrigin_ == static_cast<int>(OriginVertical::Top)) {
            v.y = v.w - height;
            uv.y = uv.w - uvHeight;
        } else {
            v.w = v.y + height;
            uv.w = uv.y + uvHeight;
        }
    } else if (fillAmount_ < 1.0f) {
        GenerateRadialFill(vh, v, uv);
        return;
    }
    AddQuad(vh, {v.x, v.y}, {v.z, v.w}, color_, {uv.x, uv.y}, {uv.z, uv.w});
}

// Builds the sector as a fan around its centre. Called with a cleared helper and a fill amount of
// at least 0.001 and below 1.
void Image::GenerateRadialFill(VertexHelper& vh, const Vector4& v, const Vector4& uv) const {
    // Work in the unit square of the drawn area: the sector's centre, the angle it starts from,
    // its full sweep, then map the polygon onto positions and uvs.
    Vector2 center;
    float lower = 0;  // the counter-clockwise-most start of the sweep range
    float full = 360;
    // SetFillOrigin takes any integer, so it is wrapped into the tables' range, negatives too: 5
    // becomes 1 and -1 becomes 3.
    const int origin = ((fillOrigin_ % 4) + 4) % 4;
    switch (fillMethod_) {
        case FillMethod::Radial90: {
            static constexpr Vector2 centers[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            // Each quarter opens into the square from its corner: TopLeft, centre (0, 1), covers
            // -90 (down) to 0 (right).
            static constexpr float lowers[4] = {0, -90, 180, 90};
            center = centers[origin];
            lower = lowers[origin];
            full = 90;
            break;
        }
        case FillMethod::Radial180: {
            static constexpr Vector2 centers[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            // Half turns facing inwards from the middle of a side: Left, centre (0, 0.5), covers
            // -90 to 90.
            static constexpr float lowers[4] = {0, -90, 180, 90};
            center = centers[origin];
            lower = lowers[origin];
            full = 180;
            break;
        }
        default: {
            static constexpr float starts[4] = {-90, 0, 90, 180};
            center = {0.5f, 0.5f};
            lower = starts[origin];
            full = 360;
            break;
        }
    }
    // Angles grow counter-clockwise with y up, so turning clockwise is a negative step.
    const float direction = fillClockwise_ ? -1.0f : 1.0f;
    // A full-circle sweep starts at its origin either way; partial ranges start at the end the
    // direction leaves from.
    const float start = full == 360 ? lower : (fillClockwise_ ? lower + full : lower);
    // Radial90 from BottomLeft at amount 0.5 sweeps 45 degrees: clockwise from 90 down to 45,
    // otherwise from 0 up to 45.
    const float sweep = fillAmount_ * full;

    struct Point {
        float along;
        Vector2 p;
    };
    // Room for the two ends of the sweep and at most four corners between them.
    Point points[6];
    int count = 0;
    points[count++] = {0, ExitPoint(center, start)};
    static constexpr Vector2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    constexpr float eps = 1e-4f;
    Point inside[4];
    int insideCount = 0;
    for (const Vector2& corner : corners) {
        const Vector2 d = corner - center;
        // A corner that is the centre itself, as in Radial90, has no direction to measure.
        if (d.sqrMagnitude() < 1e-12f) continue;
        // Degrees turned from the start in the fill direction, wrapped to 0 up to 360. For
        // Radial360 from the bottom, clockwise, start is -90: corner (0, 0) lies at -135 and gives
        // 45, corner (1, 0) lies at -45 and gives -45, so 315. At amount 0.25 the sweep is 90 and
        // only (0, 0) is inside; the outline is (0.5, 0), (0, 0), (0, 0.5).
        float along = std::fmod((AngleDegrees(d) - start) * direction, 360.0f);
        if (along < 0) along += 360.0f;
        // A corner almost on either end would repeat that end's point and add a triangle without
        // area.
        if (along > eps && along < sweep - eps) inside[insideCount++] = {along, corner};
    }
    // At most four corners: an insertion sort (std::sort's unrolled loops draw a false bounds warning).
    for (int i = 1; i < insideCount; ++i)
        for (int j = i; j > 0 && inside[j].along < inside[j - 1].along; --j) std::swap(inside[j], inside[j - 1]);
    // Corners are found in table order but must join the outline in turning order, or the fan's
    // triangles would overlap.
    for (int i = 0; i < insideCount; ++i) points[count++] = inside[i];
    points[count++] = {sweep, ExitPoint(center, start + direction * sweep)};

    // One unit-square point drives both mappings, so the cut picture lines up with the uncut one.
    auto position = [&](Vector2 n) { return Vector3(v.x + (v.z - v.x) * n.x, v.y + (v.w - v.y) * n.y, 0); };
    auto texcoord = [&](Vector2 n) { return Vector4(uv.x + (uv.z - uv.x) * n.x, uv.y + (uv.w - uv.y) * n.y); };
    const int first = vh.currentVertCount();
    vh.AddVert(position(center), color_, texcoord(center));
    for (int i = 0; i < count; ++i) vh.AddVert(position(points[i].p), color_, texcoord(points[i].p));
    // The centre is vertex `first` and outline point i is `first + 1 + i`, so `count` points give
    // `count - 1` triangles. The outline can be followed from the centre in one turn, so the fan
    // also covers sweeps above 180 degrees.
    for (int i = 0; i + 1 < count; ++i) vh.AddTriangle(first, first + 1 + i, first + 2 + i);
}

}  // namespace Engine
