#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Color.h"
#include "engine/rx/Subjects.h"
#include "engine/ui/Gradient.h"

namespace Engine {

// A palette of named colours and gradients. Built-in palettes are JSON resources
// "Palette/<name>":
//
//     {
//       "name": "Default",
//       "colors": { "text/primary": "#1A1A1A", "button/fill": "#FF6699CC", "shadow": [0, 0, 0, 0.5] },
//       "gradients": {
//         "header": { "mode": "Blend",
//                     "colors": [ { "color": "#FF0000", "time": 0 }, { "color": "#0000FF", "time": 1 } ],
//                     "alphas": [ { "alpha": 1, "time": 0 }, { "alpha": 0.5, "time": 1 } ] }
//       }
//     }
//
// A colour is "#RRGGBB" or "#RRGGBBAA" (hex digits of either case) or an array of 3 or 4 numbers
// 0 .. 1; "mode" is "Blend" (the default) or "Fixed"; "alphas" may be left out (opaque). An id
// names a colour or a gradient, not both. Every entry is observable: a change is published to
// Changed with the entry's id. Main thread.
class ColorPalette {
public:
    using Value = std::variant<Color, Gradient>;

    explicit ColorPalette(std::string name);

    // FormatException, saying where, for JSON that is not such a palette.
    static std::shared_ptr<ColorPalette> FromJson(std::string_view json);
    // The palette resource "Palette/<name>"; null, with a warning, when there is none or it cannot
    // be read.
    static std::shared_ptr<ColorPalette> Load(std::string_view name);

    const std::string& name() const { return name_; }

    std::optional<Color> GetColor(std::string_view id) const;
    std::optional<Gradient> GetGradient(std::string_view id) const;
    // Adds or replaces an entry (of either kind) and publishes its id when the value changed.
    void SetColor(const std::string& id, Color color);
    void SetGradient(const std::string& id, Gradient gradient);
    // Every id, in order.
    std::vector<std::string> Ids() const;

    // The id of each entry that changed.
    Rx::Observable<std::string> Changed() const { return changed_; }

private:
    void Set(const std::string& id, Value value);

    std::string name_;
    std::map<std::string, Value, std::less<>> entries_;
    Rx::Subject<std::string> changed_;
};

}  // namespace Engine
