/*
 * Describes the app's own components to the engine's data templates, so that a document can name a
 * component type and fill its fields. Each registration gives a builder the type's name and, for
 * each field, a name, a data type, a lower and upper bound, a getter and a setter. Setters for
 * textures and sounds turn an entry name into an object through the template's resources, and the
 * getters turn the object back into its name. Register runs them all together with the render,
 * spring and content kinds.
 */
#include "app/asset/TemplateKinds.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "app/avatar/AvatarItemConfiguration.h"
#include "app/avatar/HidePart.h"
#include "app/avatar/MultiTexture.h"
#include "app/avatar/content/ContentTemplateKinds.h"
#include "app/avatar/spring/SpringTemplateKinds.h"
#include "app/room/RoomItemObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/MainThread.h"
#include "engine/render/RenderTemplateKinds.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/DataTemplateKinds.h"

namespace Tamsine {

namespace {

using Engine::DataFieldType;
using Resources = const Engine::DataTemplateResources&;

// Both int32 limits are exact in a double, which has 53 bits of precision. A value from
// -2147483648 to 2147483647 passes the setter's cast to int32 unchanged.
constexpr double MinInt32OfKinds = std::numeric_limits<std::int32_t>::min();
constexpr double MaxInt32OfKinds = std::numeric_limits<std::int32_t>::max();
// A preview starts within a day of the track; -1 says the template does not say.
constexpr double MaxPreviewSecondsOfKinds = 86400;

template <class From, class To>
std::vector<To> ConvertListOfKinds(const std::vector<From>& values) {
    // The vector's range constructor converts element by element, keeping order and count. Going
    // from double to float rounds: 0.1 is stored as the nearest float and reads back as about
    // 0.1000000015.
    return std::vector<To>(values.begin(), values.end());
}

std::optional<std::string> TextureNameOfKinds(const std::shared_ptr<Engine::Texture2D>& texture) {
    // No texture gives no value instead of an empty name. A name that is given leads back to the
    // same entry only while the texture is named after its entry.
    if (!texture) return std::nullopt;
    return texture->name();
}

// Lists of integers travel as int64 and are narrowed in the setter, so their bounds have to stay
// within int32. The upper bound of hideParts is one below Max, which leaves Max itself out of the
// range.
void RegisterAvatarItemConfiguration() {
    using T = AvatarItemConfiguration;
    Engine::DataKindBuilder<T>("AvatarItemConfiguration")
        .Field<std::int64_t>("itemCategory", DataFieldType::Int, MinInt32OfKinds, MaxInt32OfKinds,
                             [](const T& c) { return std::int64_t{c.itemCategory}; },
                             [](T& c, std::int64_t v, Resources) { c.itemCategory = static_cast<std::int32_t>(v); })
        .Field<std::vector<std::int64_t>>(
            "hideParts", DataFieldType::IntList, static_cast<int>(HidePart::None), static_cast<int>(HidePart::Max) - 1,
            [](const T& c) { return ConvertListOfKinds<std::int32_t, std::int64_t>(c.hideParts); },
            [](T& c, const std::vector<std::int64_t>& v, Resources) { c.hideParts = ConvertListOfKinds<std::int64_t, std::int32_t>(v); })
        .Field<std::vector<Engine::Color>>("srcColor", DataFieldType::ColorList, 0, 0, [](const T& c) { return c.srcColor; },
                                           [](T& c, const std::vector<Engine::Color>& v, Resources) { c.srcColor = v; })
        .Field<std::vector<Engine::Color>>("eyebrowColor", DataFieldType::ColorList, 0, 0,
                                           [](const T& c) { return c.eyebrowColor; },
                                           [](T& c, const std::vector<Engine::Color>& v, Resources) { c.eyebrowColor = v; })
        .Register();
}

void RegisterMultiTexture() {
    using T = MultiTexture;
    using Slot = std::shared_ptr<Engine::Texture2D> T::*;
    auto builder = Engine::DataKindBuilder<T>("MultiTexture");
    const std::pair<const char*, Slot> slots[] = {
        {"multiTex1", &T::multiTex1}, {"multiTex2", &T::multiTex2}, {"multiTex3", &T::multiTex3}, {"multiTexE", &T::multiTexE}};
    // The four slots differ only in name and member, so one pair of lambdas serves them all. Each
    // lambda copies its member pointer, because the table and the loop variables are gone once
    // this function returns. A lookup that finds no texture sets the slot to null.
    for (const auto& [name, slot] : slots)
        builder.Field<std::string>(name, DataFieldType::Texture, 0, 0, [slot = slot](const T& c) { return TextureNameOfKinds(c.*slot); },
                                   [slot = slot](T& c, const std::string& v, Resources r) { c.*slot = r.Texture(v); });
    builder
        .Field<Engine::Color>("ignoreColor", DataFieldType::Color, 0, 0, [](const T& c) { return c.ignoreColor; },
                              [](T& c, const Engine::Color& v, Resources) { c.ignoreColor = v; })
        .Register();
}

// The enum's bounds keep its setter's cast within None to Max - 1. Scales and the preview start
// are floats in the component but doubles in the template; near 86400 neighbouring floats lie
// 1/128 of a second apart, so a start time keeps better than hundredth-second precision.
void RegisterRoomItemObject() {
    using T = RoomItemObject;
    Engine::DataKindBuilder<T>("RoomItemObject")
        .Field<std::int64_t>("roomItemType", DataFieldType::Int, static_cast<int>(RoomItemType::None),
                             static_cast<int>(RoomItemType::Max) - 1,
                             [](const T& c) { return static_cast<std::int64_t>(c.roomItemType); },
                             [](T& c, std::int64_t v, Resources) { c.roomItemType = static_cast<RoomItemType>(v); })
        .Field<std::vector<Engine::Vector3>>("position", DataFieldType::Vector3List, -Engine::DataTemplateFormat::MaxPosition,
                                             Engine::DataTemplateFormat::MaxPosition, [](const T& c) { return c.position; },
                                             [](T& c, const std::vector<Engine::Vector3>& v, Resources) { c.position = v; })
        .Field<std::vector<double>>("scale", DataFieldType::FloatList, -Engine::DataTemplateFormat::MaxScale,
                                    Engine::DataTemplateFormat::MaxScale,
                                    [](const T& c) { return ConvertListOfKinds<float, double>(c.scale); },
                                    [](T& c, const std::vector<double>& v, Resources) { c.scale = ConvertListOfKinds<double, float>(v); })
        .Field<std::vector<Engine::Vector3>>("angle", DataFieldType::Vector3List, -Engine::DataTemplateFormat::MaxRotation,
                                             Engine::DataTemplateFormat::MaxRotation, [](const T& c) { return c.angle; },
                                             [](T& c, const std::vector<Engine::Vector3>& v, Resources) { c.angle = v; })
        .Field<std::string>("soundAsset", DataFieldType::Sound, 0, 0,
                            [](const T& c) -> std::optional<std::string> {
                                // The two returns differ in type, which is why this lambda spells
                                // out its return type.
                                if (!c.soundAsset) return std::nullopt;
                                return c.soundAsset->name();
                            },
                            [](T& c, const std::string& v, Resources r) { c.soundAsset = r.Sound(v); })
        .Field<double>("previewStartAtSeconds", DataFieldType::Float, -1, MaxPreviewSecondsOfKinds,
                       [](const T& c) { return double{c.previewStartAtSeconds}; },
                       [](T& c, double v, Resources) { c.previewStartAtSeconds = static_cast<float>(v); })
        .Register();
}

}  // namespace

// No flag is kept here: a second call runs every registration again, so each has to accept being
// repeated. A new component kind needs its call added here, before TemplateAsset::Install sets the
// decoder.
void TemplateKinds::Register() {
    ENGINE_ASSERT_MAIN_THREAD("TemplateKinds::Register");
    Engine::RenderTemplateKinds::Register();
    RegisterAvatarItemConfiguration();
    RegisterMultiTexture();
    RegisterRoomItemObject();
    SpringTemplateKinds::Register();
    ContentTemplateKinds::Register();
}

}  // namespace Tamsine
