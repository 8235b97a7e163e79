/*
 * Turns palette JSON into a map of ids to colours or gradients and serves typed lookups on it.
 * Load fetches the resource text and hands it to FromJson, which checks the structure and passes
 * each value to the parsing helpers; these receive the path of the value, such as colors.shadow,
 * so that a failure says where it lies. Format errors travel as FormatException up to Load, which
 * logs them and returns null, while direct callers of FromJson get the exception. After loading,
 * edits go through Set, the one place that publishes a changed id.
 */
#include "engine/ui/ColorPalette.h"

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Resources.h"

namespace Engine {

namespace {

[[noreturn]] void ThrowPaletteFormat(const std::string& where, const std::string& what) {
    throw FormatException("Palette " + where + ": " + what);
}

// Returns 0 to 15, or -1 for a character that is no hex digit, which the caller must test before
// combining digits.
int PaletteHexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

float PaletteNumber(const nlohmann::json& value, const std::string& where) {
    if (!value.is_number()) ThrowPaletteFormat(where, "a number is expected");
    return value.get<float>();
}

Color PaletteColor(const nlohmann::json& value, const std::string& where) {
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        // Only 7 or 9 characters pass, which leaves an even number of digits after the '#', so
        // reading text[i + 1] below stays inside the string.
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
            ThrowPaletteFormat(where, "a colour is \"#RRGGBB\" or \"#RRGGBBAA\"");
        float channels[4] = {1, 1, 1, 1};
        for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
            const int high = PaletteHexDigit(text[i]), low = PaletteHexDigit(text[i + 1]);
            if (high < 0 || low < 0) ThrowPaletteFormat(where, "a colour is \"#RRGGBB\" or \"#RRGGBBAA\"");
            // For example "80" gives 8 * 16 + 0 = 128, and 128 / 255 is about 0.502.
            channels[c] = static_cast<float>(high * 16 + low) / 255.0f;
        }
        return {channels[0], channels[1], channels[2], channels[3]};
    }
    // Array numbers are used as channels directly, without the division by 255; three numbers
    // leave alpha at 1.
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        float channels[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < value.size(); ++i) channels[i] = PaletteNumber(value[i], where);
        return {channels[0], channels[1], channels[2], channels[3]};
    }
    ThrowPaletteFormat(where, "a colour is a \"#RRGGBB\" text or an array of 3 or 4 numbers");
}

float PaletteTime(const nlohmann::json& key, const std::string& where) {
    return key.contains("time") ? PaletteNumber(key["time"], where + ".time") : 0.0f;
}

Gradient PaletteGradient(const nlohmann::json& value, const std::string& where) {
    if (!value.is_object()) ThrowPaletteFormat(where, "a gradient is an object");
    Gradient gradient;
    if (value.contains("mode")) {
        // Comparing the JSON value itself lets a mode that is not a string match neither name and
        // end in the error below instead of a conversion failure.
        const auto& mode = value["mode"];
        if (mode == "Blend") gradient.SetMode(GradientMode::Blend);
        else if (mode == "Fixed") gradient.SetMode(GradientMode::Fixed);
        else ThrowPaletteFormat(where + ".mode", "\"Blend\" or \"Fixed\" is expected");
    }
    if (!value.contains("colors") || !value["colors"].is_array())
        ThrowPaletteFormat(where + ".colors", "an array of colour keys is expected");
    std::vector<GradientColorKey> colors;
    for (std::size_t i = 0; i < value["colors"].size(); ++i) {
        const auto& key = value["colors"][i];
        const std::string at = where + ".colors[" + std::to_string(i) + "]";
        if (!key.is_object() || !key.contains("color")) ThrowPaletteFormat(at, "a key has a \"color\"");
        colors.push_back({PaletteColor(key["color"], at + ".color"), PaletteTime(key, at)});
    }
    // Opaque at both ends, as {alpha, time}; used only when the object has no alphas member, since
    // a given array replaces these keys rather than adding to them.
    std::vector<GradientAlphaKey> alphas{{1, 0}, {1, 1}};
    if (value.contains("alphas")) {
        if (!value["alphas"].is_array()) ThrowPaletteFormat(where + ".alphas", "an array of alpha keys is expected");
        alphas.clear();
        for (std::size_t i = 0; i < value["alphas"].size(); ++i) {
            const auto& key = value["alphas"][i];
            const std::string at = where + ".alphas[" + std::to_string(i) + "]";
            if (!key.is_object() || !key.contains("alpha")) ThrowPaletteFormat(at, "a key has an \"alpha\"");
            alphas.push_back({PaletteNumber(key["alpha"], at + ".alpha"), PaletteTime(key, at)});
        }
    }
    // SetKeys may refuse the keys with ArgumentException; rethrowing it as a format error adds the
    // gradient's path and lets Load handle it with its single catch.
    try {
        gradient.SetKeys(std::move(colors), std::move(alphas));
    } catch (const ArgumentException& e) {
        ThrowPaletteFormat(where, e.Message());
    }
    return gradient;
}

}  // namespace

ColorPalette::ColorPalette(std::string name) : name_(std::move(name)) {}

std::shared_ptr<ColorPalette> ColorPalette::FromJson(std::string_view json) {
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(json);
    } catch (const nlohmann::json::exception& e) {
        ThrowPaletteFormat("file", std::string("not JSON (") + e.what() + ")");
    }
    if (!root.is_object()) ThrowPaletteFormat("file", "an object is expected");
    if (!root.contains("name") || !root["name"].is_string()) ThrowPaletteFormat("name", "a text is expected");
    auto palette = std::make_shared<ColorPalette>(root["name"].get<std::string>());
    if (root.contains("colors")) {
        if (!root["colors"].is_object()) ThrowPaletteFormat("colors", "an object is expected");
        // Entries are stored directly instead of through Set, as nobody can have subscribed to a
        // palette still being built.
        for (const auto& [id, value] : root["colors"].items())
            palette->entries_[id] = PaletteColor(value, "colors." + id);
    }
    if (root.contains("gradients")) {
        if (!root["gradients"].is_object()) ThrowPaletteFormat("gradients", "an object is expected");
        for (const auto& [id, value] : root["gradients"].items()) {
            // Works only because colours are read before gradients: both share one map, and
            // without this test a gradient would silently replace the colour of the same id.
            if (palette->entries_.contains(id)) ThrowPaletteFormat("gradients." + id, "the id names a colour too");
            palette->entries_[id] = PaletteGradient(value, "gradients." + id);
        }
    }
    return palette;
}

std::shared_ptr<ColorPalette> ColorPalette::Load(std::string_view name) {
    const std::string path = "Palette/" + std::string(name);
    const auto asset = Resources::Load(path);
    if (!asset) {
        Debug::LogWarning("No colour palette " + std::string(name) + ".");
        return nullptr;
    }
    try {
        return FromJson(asset->text());
    } catch (const FormatException& e) {
        Debug::LogWarning("The colour palette " + path + " cannot be read: " + e.Message());
        return nullptr;
    }
}

// An id that holds a gradient gives nothing, just like an unknown id; the result is a copy, so
// later edits do not reach it.
std::optional<Color> ColorPalette::GetColor(std::string_view id) const {
    const auto found = entries_.find(id);
    if (found == entries_.end()) return std::nullopt;
    if (const auto* color = std::get_if<Color>(&found->second)) return *color;
    return std::nullopt;
}

std::optional<Gradient> ColorPalette::GetGradient(std::string_view id) const {
    const auto found = entries_.find(id);
    if (found == entries_.end()) return std::nullopt;
    if (const auto* gradient = std::get_if<Gradient>(&found->second)) return *gradient;
    return std::nullopt;
}

void ColorPalette::SetColor(const std::string& id, Color color) { Set(id, color); }

void ColorPalette::SetGradient(const std::string& id, Gradient gradient) { Set(id, std::move(gradient)); }

void ColorPalette::Set(const std::string& id, Value value) {
    auto found = entries_.find(id);
    if (found != entries_.end()) {
        // The kinds must be compared first: std::get throws when the variant holds the other
        // alternative, and && stops before that happens.
        const bool same = found->second.index() == value.index() &&
                          (std::holds_alternative<Color>(value)
                               ? std::get<Color>(found->second).Equals(std::get<Color>(value))
                               : std::get<Gradient>(found->second) == std::get<Gradient>(value));
        if (same) return;
        found->second = std::move(value);
    } else {
        entries_.emplace(id, std::move(value));
    }
    // Published after the map is updated, so a subscriber that looks the id up again finds the new
    // value.
    changed_.OnNext(id);
}

std::vector<std::string> ColorPalette::Ids() const {
    std::vector<std::string> ids;
    for (const auto& [id, value] : entries_) ids.push_back(id);
    return ids;
}

}  // namespace Engine
