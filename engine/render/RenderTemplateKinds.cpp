/*
 * Describes two render components to the data template system as tables of named fields, each with
 * a value type, a numeric range, a getter and a setter. A setter gets the field's value and the
 * template's resources, which the sprite setters use to look up the texture. Sprites cross this
 * border as a DataSprite: DataSpriteOf writes one from a live sprite, and SpriteOfTemplate builds
 * a new sprite from it. Register runs both table functions, on the main thread.
 */
#include "engine/render/RenderTemplateKinds.h"

#include <optional>
#include <string>

#include "engine/core/MainThread.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/DataTemplateKinds.h"

namespace Engine {

namespace {

// The whole texture as the sprite; none when the package has no such texture.
std::shared_ptr<Sprite> SpriteOfTemplate(const DataSprite& sprite, const DataTemplateResources& resources) {
    auto texture = resources.Texture(sprite.texture);
    // The sprite setters pass this null on to SetSprite, so a missing texture replaces whatever
    // sprite the component had.
    if (!texture) return nullptr;
    // The size is taken before std::move gives the texture away; written inside the call below,
    // where argument order is unspecified, it could read a pointer that is already empty.
    const Rect rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    return Sprite::Create(std::move(texture), rect, sprite.pivot, sprite.ppu);
}

// Carries the texture's name, the pivot and the pixels per unit, but no rectangle. A null sprite,
// or one without a texture, gives no value.
std::optional<DataSprite> DataSpriteOf(const std::shared_ptr<Sprite>& sprite) {
    if (!sprite || !sprite->texture()) return std::nullopt;
    return DataSprite{sprite->texture()->name(), sprite->normalizedPivot(), sprite->pixelsPerUnit()};
}

std::string KnownSortingLayer(const DataValue& value) {
    const auto& name = std::get<std::string>(value);
    // NameToID answers DefaultId for a name it does not know, so the id alone cannot tell
    // "Default" from a typo; comparing the name first settles that. An empty result means the name
    // is accepted.
    if (name == "Default" || SortingLayer::NameToID(name) != SortingLayer::DefaultId) return {};
    return "no sorting layer is named \"" + name.substr(0, 64) + "\"";
}

constexpr double MinOrderOfTemplate = Renderer::MinSortingOrder;
constexpr double MaxOrderOfTemplate = Renderer::MaxSortingOrder;

void RegisterSpriteRenderer() {
    using T = SpriteRenderer;
    using R = const DataTemplateResources&;
    // Integers arrive as 64 bits and the setters narrow them before the renderer sees them, so the
    // declared ranges matter: without them 4294967297 would reach SetSortingOrder as 1, and its
    // clamp could not tell.
    DataKindBuilder<T>("SpriteRenderer")
        .Field<DataSprite>("sprite", DataFieldType::Sprite, 0, 0, [](const T& c) { return DataSpriteOf(c.sprite()); },
                           [](T& c, const DataSprite& v, R r) { c.SetSprite(SpriteOfTemplate(v, r)); })
        .Field<Color>("color", DataFieldType::Color, 0, 0, [](const T& c) { return c.color(); },
                      [](T& c, const Color& v, R) { c.SetColor(v); })
        .Field<std::string>("sortingLayer", DataFieldType::LayerName, 0, 0, [](const T& c) { return c.sortingLayerName(); },
                            [](T& c, const std::string& v, R) { c.SetSortingLayerName(v); }, KnownSortingLayer)
        .Field<std::int64_t>("sortingOrder", DataFieldType::Int, MinOrderOfTemplate, MaxOrderOfTemplate,
                             [](const T& c) { return std::int64_t{c.sortingOrder()}; },
                             [](T& c, std::int64_t v, R) { c.SetSortingOrder(static_cast<int>(v)); })
        .Field<std::int64_t>("maskInteraction", DataFieldType::Int, 0, 2,
                             [](const T& c) { return static_cast<std::int64_t>(c.maskInteraction()); },
                             [](T& c, std::int64_t v, R) { c.SetMaskInteraction(static_cast<SpriteMaskInteraction>(v)); })
        .Field<bool>("flipX", DataFieldType::Bool, 0, 0, [](const T& c) { return c.flipX(); }, [](T& c, bool v, R) { c.SetFlipX(v); })
        .Field<bool>("flipY", DataFieldType::Bool, 0, 0, [](const T& c) { return c.flipY(); }, [](T& c, bool v, R) { c.SetFlipY(v); })
        .Field<bool>("enabled", DataFieldType::Bool, 0, 0, [](const T& c) { return c.enabled(); },
                     [](T& c, bool v, R) { c.SetEnabled(v); })
        .Register();
}

void RegisterSpriteMask() {
    using T = SpriteMask;
    using R = const DataTemplateResources&;
    // alphaCutoff passes through a float, so 0.1 written here reads back as about 0.1000000015.
    DataKindBuilder<T>("SpriteMask")
        .Field<DataSprite>("sprite", DataFieldType::Sprite, 0, 0, [](const T& c) { return DataSpriteOf(c.sprite()); },
                           [](T& c, const DataSprite& v, R r) { c.SetSprite(SpriteOfTemplate(v, r)); })
        .Field<double>("alphaCutoff", DataFieldType::Float, 0, 1, [](const T& c) { return double{c.alphaCutoff()}; },
                       [](T& c, double v, R) { c.SetAlphaCutoff(static_cast<float>(v)); })
        .Field<bool>("customRange", DataFieldType::Bool, 0, 0, [](const T& c) { return c.isCustomRangeActive(); },
                     [](T& c, bool v, R) { c.SetIsCustomRangeActive(v); })
        .Field<std::int64_t>("backOrder", DataFieldType::Int, MinOrderOfTemplate, MaxOrderOfTemplate,
                             [](const T& c) { return std::int64_t{c.backSortingOrder()}; },
                             [](T& c, std::int64_t v, R) { c.SetBackSortingOrder(static_cast<int>(v)); })
        .Field<std::int64_t>("frontOrder", DataFieldType::Int, MinOrderOfTemplate, MaxOrderOfTemplate,
                             [](const T& c) { return std::int64_t{c.frontSortingOrder()}; },
                             [](T& c, std::int64_t v, R) { c.SetFrontSortingOrder(static_cast<int>(v)); })
        .Register();
}

}  // namespace

void RenderTemplateKinds::Register() {
    ENGINE_ASSERT_MAIN_THREAD("RenderTemplateKinds::Register");
    RegisterSpriteRenderer();
    RegisterSpriteMask();
}

}  // namespace Engine
