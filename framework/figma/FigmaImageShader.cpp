#include "framework/figma/FigmaImageShader.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/BlendState.h"
#include "engine/render/Shader.h"

namespace Brivel::Figma {
namespace {

using Engine::Color;

constexpr int FigmaMaxStops = 16;
constexpr float FigmaTurn = 6.2831855f;

// Everything a span needs of the material, read once per span.
struct FigmaSpanParams {
    bool stroke = false;
    bool linear = false;
    bool radial = false;
    bool ellipse = false;
    bool clampTexture = false;
    Color strokeColor;
    Color fillColor;
    float strokeWidth = 0;
    // Shader order: top-right, bottom-right, top-left, bottom-left.
    float radii[4] = {0, 0, 0, 0};
    // The arc, when it is not the whole turn: its sides' directions (y up) and its sweep.
    bool arc = false;
    bool arcEmpty = false;
    float startX = 1, startY = 0, endX = 1, endY = 0;
    float sweep = 0;
    // The hole's radii as a fraction of the outer ones; 0 or 1 and above: none.
    float inner = 1;
    int stops = 0;
    float stopTimes[FigmaMaxStops] = {};
    Color stopColors[FigmaMaxStops] = {};
    float handles[6] = {0, 0, 1, 0, 1, 0};
};

FigmaSpanParams FigmaReadParams(const Engine::MaterialContext& context) {
    const auto& ids = FigmaImageShader::Ids();
    FigmaSpanParams p;
    p.stroke = context.IsKeywordEnabled("STROKE");
    p.linear = context.IsKeywordEnabled("LINEAR_GRADIENT");
    p.radial = !p.linear && context.IsKeywordEnabled("RADIAL_GRADIENT");
    p.ellipse = context.IsKeywordEnabled("SHAPE_ELLIPSE");
    p.clampTexture = context.IsKeywordEnabled("CLAMP_TEXTURE");
    p.strokeColor = context.GetColor(ids.strokeColor, Color::white());
    p.fillColor = context.GetColor(ids.fillColor, Color::white());
    p.strokeWidth = std::max(0.0f, context.GetFloat(ids.strokeWidth, 0));
    const Engine::Vector4 radii = context.GetVector(ids.cornerRadius);
    for (int i = 0; i < 4; ++i) p.radii[i] = radii[i];

    const Engine::Vector4 arc = context.GetVector(ids.arcAngleRangeInnerRadius, {0, FigmaTurn, 1, 0});
    p.inner = arc.z;
    if (context.IsKeywordEnabled("ARC_ANGLE_RANGE")) {
        // Clockwise on screen from start until end; a sweep of a whole turn or more is no arc.
        const double raw = static_cast<double>(arc.y) - arc.x;
        if (std::isfinite(raw) && raw < FigmaTurn) {
            double sweep = std::fmod(raw, static_cast<double>(FigmaTurn));
            if (sweep < 0) sweep += FigmaTurn;
            p.arc = true;
            p.arcEmpty = sweep <= 0;
            p.sweep = static_cast<float>(sweep);
            p.startX = std::cos(arc.x);
            p.startY = -std::sin(arc.x);
            p.endX = std::cos(arc.y);
            p.endY = -std::sin(arc.y);
        }
    }

    if (p.linear || p.radial) {
        const auto times = context.GetFloatArray(ids.gradientStops);
        const auto colors = context.GetVectorArray(ids.gradientColors);
        const float count = context.GetFloat(ids.gradientNumStops, 0);
        int n = std::isfinite(count) ? static_cast<int>(std::clamp(count, 0.0f, static_cast<float>(FigmaMaxStops))) : 0;
        n = std::min({n, static_cast<int>(times.size()), static_cast<int>(colors.size())});
        p.stops = n;
        for (int i = 0; i < n; ++i) {
            p.stopTimes[i] = times[static_cast<std::size_t>(i)];
            p.stopColors[i] = Color(colors[static_cast<std::size_t>(i)]);
        }
        const auto handles = context.GetFloatArray(ids.gradientHandlePositions);
        for (std::size_t i = 0; i < 6 && i < handles.size(); ++i) p.handles[i] = handles[i];
    }
    return p;
}

// Signed distance from a point (relative to the centre) to a box of half-size (bx, by) whose
// corners are rounded by the radius of the quadrant the point lies in.
float FigmaRoundedBoxDistance(float qx, float qy, float bx, float by, const float (&radii)[4]) {
    const float limit = std::min(bx, by);
    float r = qx > 0 ? (qy > 0 ? radii[0] : radii[1]) : (qy > 0 ? radii[2] : radii[3]);
    r = std::isfinite(r) ? std::clamp(r, 0.0f, limit) : 0.0f;
    const float dx = std::abs(qx) - bx + r, dy = std::abs(qy) - by + r;
    const float ox = std::max(dx, 0.0f), oy = std::max(dy, 0.0f);
    return std::min(std::max(dx, dy), 0.0f) + std::sqrt(ox * ox + oy * oy) - r;
}

// Signed distance from a point (relative to the centre) to the ellipse with semi-axes a and b:
// the nearest point found by a few steps along the ellipse's evolute, which converge for any
// ratio of the axes (circles included).
float FigmaEllipseDistance(float qx, float qy, float a, float b) {
    const double px = std::abs(static_cast<double>(qx)), py = std::abs(static_cast<double>(qy));
    const double A = a, B = b;
    double tx = 0.7071067811865476, ty = 0.7071067811865476;
    for (int i = 0; i < 4; ++i) {
        const double x = A * tx, y = B * ty;
        const double ex = (A * A - B * B) * tx * tx * tx / A;
        const double ey = (B * B - A * A) * ty * ty * ty / B;
        const double rx = x - ex, ry = y - ey;
        const double qxe = px - ex, qye = py - ey;
        const double r = std::sqrt(rx * rx + ry * ry), q = std::sqrt(qxe * qxe + qye * qye);
        if (q < 1e-12) break;
        tx = std::clamp((qxe * r / q + ex) / A, 0.0, 1.0);
        ty = std::clamp((qye * r / q + ey) / B, 0.0, 1.0);
        const double t = std::sqrt(tx * tx + ty * ty);
        tx /= t;
        ty /= t;
    }
    const double cx = A * tx, cy = B * ty;
    const double distance = std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy));
    const bool inside = (px * px) / (A * A) + (py * py) / (B * B) < 1.0;
    return static_cast<float>(inside ? -distance : distance);
}

// Signed distance to the sector the arc covers: the sides are the rays at the start and end
// angles; a sweep up to half a turn is where both sides agree, a larger one where either does.
float FigmaSectorDistance(float qx, float qy, const FigmaSpanParams& p) {
    const float outsideStart = p.startX * qy - p.startY * qx;
    const float outsideEnd = -(p.endX * qy - p.endY * qx);
    return p.sweep <= FigmaTurn / 2 ? std::max(outsideStart, outsideEnd) : std::min(outsideStart, outsideEnd);
}

Color FigmaGradientColor(const FigmaSpanParams& p, float hx, float hy) {
    if (p.stops <= 0) return Color(0, 0, 0, 0);
    const float x0 = p.handles[0], y0 = p.handles[1];
    const float ax = p.handles[2] - x0, ay = p.handles[3] - y0;
    const float dx = hx - x0, dy = hy - y0;
    float t = 0;
    if (p.linear) {
        const float length2 = ax * ax + ay * ay;
        t = length2 > 1e-12f ? (dx * ax + dy * ay) / length2 : 0.0f;
    } else {
        // Coordinates in the frame of the two radii: 1 on the ellipse through handles 1 and 2.
        const float bx = p.handles[4] - x0, by = p.handles[5] - y0;
        const float det = ax * by - ay * bx;
        if (std::abs(det) > 1e-12f) {
            const float alpha = (dx * by - dy * bx) / det, beta = (ax * dy - ay * dx) / det;
            t = std::sqrt(alpha * alpha + beta * beta);
        } else {
            const float length = std::sqrt(ax * ax + ay * ay);
            t = length > 1e-6f ? std::sqrt(dx * dx + dy * dy) / length : 0.0f;
        }
    }
    if (!std::isfinite(t)) t = 0;
    t = std::clamp(t, 0.0f, 1.0f);
    if (t <= p.stopTimes[0]) return p.stopColors[0];
    for (int i = 0; i + 1 < p.stops; ++i) {
        const float from = p.stopTimes[i], to = p.stopTimes[i + 1];
        if (t < to) {
            const float span = to - from;
            const float k = span > 1e-9f ? (t - from) / span : 1.0f;
            return p.stopColors[i] + (p.stopColors[i + 1] - p.stopColors[i]) * k;
        }
    }
    return p.stopColors[p.stops - 1];
}

Color FigmaPremultiplied(Color c) {
    const float a = std::clamp(c.a, 0.0f, 1.0f);
    return {std::clamp(c.r, 0.0f, 1.0f) * a, std::clamp(c.g, 0.0f, 1.0f) * a, std::clamp(c.b, 0.0f, 1.0f) * a, a};
}

// What a span's fragments share: the pixel's size in units is the same along an affine span, so
// it is worked out again only when its inputs change.
struct FigmaSpanCache {
    bool known = false;
    float xx = 0, xy = 0, yx = 0, yy = 0;
    float unitsPerPixel = 0;
};

Color FigmaShadeOne(const FigmaSpanParams& p, const Engine::Fragment& f, FigmaSpanCache& cache) {
    const Color none(0, 0, 0, 0);
    const float width = f.uv1.z, height = f.uv1.w;
    if (!(width > 0 && height > 0) || !std::isfinite(width) || !std::isfinite(height)) return none;
    // How many units one pixel spans, for the one-pixel edge.
    const float xx = f.uv1PerPixelX.x * width, xy = f.uv1PerPixelX.y * height;
    const float yx = f.uv1PerPixelY.x * width, yy = f.uv1PerPixelY.y * height;
    if (!cache.known || xx != cache.xx || xy != cache.xy || yx != cache.yx || yy != cache.yy) {
        float unitsPerPixel = 0.5f * (std::sqrt(xx * xx + xy * xy) + std::sqrt(yx * yx + yy * yy));
        if (!(unitsPerPixel > 1e-6f) || !std::isfinite(unitsPerPixel)) unitsPerPixel = 1e-6f;
        cache = {true, xx, xy, yx, yy, unitsPerPixel};
    }
    const float unitsPerPixel = cache.unitsPerPixel;

    const float bx = width / 2, by = height / 2;
    const float qx = f.uv1.x * width - bx, qy = f.uv1.y * height - by;
    float d = 0;
    if (p.ellipse) {
        d = FigmaEllipseDistance(qx, qy, bx, by);
        if (p.inner > 0 && p.inner < 1) d = std::max(d, -FigmaEllipseDistance(qx, qy, bx * p.inner, by * p.inner));
        if (p.arc) {
            if (p.arcEmpty) return none;
            d = std::max(d, FigmaSectorDistance(qx, qy, p));
        }
    } else {
        d = FigmaRoundedBoxDistance(qx, qy, bx, by, p.radii);
    }
    const float shape = std::clamp(0.5f - d / unitsPerPixel, 0.0f, 1.0f);
    if (shape <= 0) return none;

    Color texel = f.texel;
    if (p.clampTexture && (f.uv.x < 0 || f.uv.x > 1 || f.uv.y < 0 || f.uv.y > 1)) texel = none;
    const Color base = p.linear || p.radial ? FigmaGradientColor(p, f.uv1.x, 1 - f.uv1.y) : p.fillColor;
    Color out = FigmaPremultiplied(base * texel * f.color) * shape;
    if (p.stroke && p.strokeWidth > 0) {
        const float within = std::clamp(0.5f - (d + p.strokeWidth) / unitsPerPixel, 0.0f, 1.0f);
        const float band = std::max(0.0f, shape - within);
        const Color stroke = FigmaPremultiplied(p.strokeColor * f.color) * band;
        out = stroke + out * (1 - stroke.a);
    }
    if (out.a <= 0) return none;
    return {std::min(1.0f, out.r / out.a), std::min(1.0f, out.g / out.a), std::min(1.0f, out.b / out.a),
            std::min(1.0f, out.a)};
}

}  // namespace

const FigmaImageShader::PropertyIds& FigmaImageShader::Ids() {
    static const PropertyIds ids{
        Engine::Shader::PropertyToID("_StrokeColor"),
        Engine::Shader::PropertyToID("_FillColor"),
        Engine::Shader::PropertyToID("_StrokeWidth"),
        Engine::Shader::PropertyToID("_CornerRadius"),
        Engine::Shader::PropertyToID("_GradientColors"),
        Engine::Shader::PropertyToID("_GradientStops"),
        Engine::Shader::PropertyToID("_GradientHandlePositions"),
        Engine::Shader::PropertyToID("_GradientNumStops"),
        Engine::Shader::PropertyToID("_ArcAngleRangeInnerRadius"),
    };
    return ids;
}

std::shared_ptr<Engine::Shader> FigmaImageShader::Install() {
    if (auto shader = Engine::Shader::Find(Name)) return shader;
    return Engine::Shader::Register(std::string(Name), std::make_shared<FigmaImageShader>(),
                                    Engine::ShaderBlend::Fixed(Engine::BlendState::Alpha()));
}

void FigmaImageShader::Shade(const Engine::MaterialContext& context, std::span<Engine::Fragment> fragments) const {
    const FigmaSpanParams params = FigmaReadParams(context);
    FigmaSpanCache cache;
    for (Engine::Fragment& fragment : fragments) fragment.result = FigmaShadeOne(params, fragment, cache);
}

std::optional<Engine::TextureWrapMode> FigmaImageShader::MainTextureWrap(const Engine::MaterialContext& context) const {
    return context.IsKeywordEnabled("CLAMP_TEXTURE") ? Engine::TextureWrapMode::Clamp : Engine::TextureWrapMode::Repeat;
}

}  // namespace Brivel::Figma
