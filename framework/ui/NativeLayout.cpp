/*
 * Turns a rectangle of the user interface into the JSON record that places its native view.
 * GetLayoutJson takes the canvas's world camera, has NativeTextService work out the native
 * rectangle, stores the result in the Android record it keeps and serialises that. The iOS record
 * goes through its own static pair, and both share one serialiser.
 */
#include "framework/ui/NativeLayout.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "framework/ui/NativeTextService.h"

namespace Brivel::UI {
namespace {

// Nearest integer, ties to even; values beyond the int range stop at its ends, NaN gives 0.
std::int32_t RoundToInt(float value) {
    if (std::isnan(value)) return 0;
    // Works in double because it holds both int ends exactly; as a float, 2147483647 would become
    // 2147483648 and the upper check would shift. 2.5 gives 2 and 3.5 gives 4.
    double rounded = std::nearbyint(static_cast<double>(value));
    if (rounded <= std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    if (rounded >= std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(rounded);
}

// One template serves both records, so their keys cannot drift apart. ordered_json keeps the
// insertion order, where plain json would sort the keys by name.
template <class Param>
std::string SerializeParam(const Param& param) {
    nlohmann::ordered_json json;
    json["id"] = param.id;
    json["parentId"] = param.parentId;
    json["type"] = param.type;
    json["fit"] = param.fit;
    json["x"] = param.x;
    json["y"] = param.y;
    json["w"] = param.w;
    json["h"] = param.h;
    return json.dump();
}

}  // namespace

std::string NativeLayout::GetLayoutJson(std::int32_t type, std::int32_t id, std::int32_t parentId,
                                        Engine::RectTransform& target, const Engine::Canvas* canvas, bool fit) {
    // A null canvas is treated like one without a camera.
    const Engine::Camera* camera = canvas ? canvas->worldCamera() : nullptr;
    Engine::Rect rect = NativeTextService::GetNativeRect(target, camera);
    // Overwrites the whole record, so androidParam() shows the values of the latest call.
    UpdateAndroidParam(androidParam_, type, id, parentId, fit, rect);
    return ToJson(androidParam_);
}

void NativeLayout::UpdateAndroidParam(AndroidLayoutParam& param, std::int32_t type, std::int32_t id,
                                      std::int32_t parentId, bool fit, const Engine::Rect& rect) {
    param.id = id;
    param.parentId = parentId;
    param.type = type;
    param.fit = fit;
    param.x = RoundToInt(rect.x());
    param.y = RoundToInt(rect.y());
    param.w = RoundToInt(rect.width());
    param.h = RoundToInt(rect.height());
}

void NativeLayout::UpdateIosParam(IosLayoutParam& param, std::int32_t type, std::int32_t id, std::int32_t parentId,
                                  bool fit, const Engine::Rect& rect) {
    param.id = id;
    param.parentId = parentId;
    param.type = type;
    param.fit = fit;
    param.x = rect.x();
    param.y = rect.y();
    param.w = rect.width();
    param.h = rect.height();
}

std::string NativeLayout::ToJson(const AndroidLayoutParam& param) { return SerializeParam(param); }

std::string NativeLayout::ToJson(const IosLayoutParam& param) { return SerializeParam(param); }

}  // namespace Brivel::UI
