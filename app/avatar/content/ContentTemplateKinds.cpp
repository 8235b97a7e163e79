/*
 * Describes four content components to the engine's template system, so that templates can name
 * them and fill their fields. Each Register function builds one kind under a text name and gives
 * each field a name, a type, limits and a getter and setter pair; the setters ignore the resources
 * argument, as no field here refers to one. Values cross this border in a few plain types, so
 * enums travel as 64-bit integers, floats as doubles and colour pairs as one flat text list. The
 * names are what template data must match, whatever the C++ members are called.
 */
#include "app/avatar/content/ContentTemplateKinds.h"

#include <cstdint>
#include <string>
#include <vector>

#include "app/avatar/content/GlimmColorTransFlag.h"
#include "app/avatar/content/GlimmController.h"
#include "app/avatar/content/GlimmItemOption.h"
#include "app/avatar/content/RightDirectionParam.h"
#include "engine/core/MainThread.h"
#include "engine/scene/DataTemplateKinds.h"

namespace Tamsine {
namespace {

using Engine::DataFieldType;
using Resources = const Engine::DataTemplateResources&;

// Positions and turns of a variant stay within what a template may place.
constexpr double MaxOffsetOfContentKinds = 10000;
constexpr double MaxTurnOfContentKinds = 360;
// Each specified item holds this many colour texts.
constexpr std::size_t ColorsPerItemOfContentKinds = 2;

// Adds a bool field from a pair of member function pointers. The limits are 0 and 0, as a bool has
// no range to state.
template <class T, class Get, class Set>
void BoolOfContentKinds(Engine::DataKindBuilder<T>& builder, const char* name, Get get, Set set) {
    builder.template Field<bool>(name, DataFieldType::Bool, 0, 0, [get](const T& c) { return (c.*get)(); },
                                 [set](T& c, bool v, Resources) { (c.*set)(v); });
}

template <class T, class Get, class Set>
void FloatOfContentKinds(Engine::DataKindBuilder<T>& builder, const char* name, double limit, Get get, Set set) {
    builder.template Field<double>(name, DataFieldType::Float, -limit, limit,
                                   [get](const T& c) { return double{(c.*get)()}; },
                                   [set](T& c, double v, Resources) { (c.*set)(static_cast<float>(v)); });
}

void RegisterRightDirectionParam() {
    using T = Brivel::ProjectRJ::RightDirectionParam;
    Engine::DataKindBuilder<T> builder("RightDirectionParam");
    BoolOfContentKinds(builder, "isRightDirection", &T::IsRightDirection, &T::SetIsRightDirection);
    FloatOfContentKinds(builder, "positionX", MaxOffsetOfContentKinds, &T::PositionX, &T::SetPositionX);
    FloatOfContentKinds(builder, "positionY", MaxOffsetOfContentKinds, &T::PositionY, &T::SetPositionY);
    FloatOfContentKinds(builder, "rotationZ", MaxTurnOfContentKinds, &T::RotationZ, &T::SetRotationZ);
    builder.Register();
}

// Joins the items' texts in order and keeps no mark of where an item ends. ColorItems restores the
// same items only if each holds exactly two texts: items of three and one would come back as two
// and two.
std::vector<std::string> FlatColorTexts(const GlimmColorTransFlag& flag) {
    std::vector<std::string> texts;
    for (const auto& item : flag.colorSpecify()) texts.insert(texts.end(), item.colors.begin(), item.colors.end());
    return texts;
}

// The inverse of FlatColorTexts: texts 0 and 1 make item 0, texts 2 and 3 item 1. The loop
// condition keeps i + 1 inside the list, so of five texts the last is dropped and an empty list
// gives no items.
std::vector<GlimmColorTransFlag::Item> ColorItems(const std::vector<std::string>& texts) {
    std::vector<GlimmColorTransFlag::Item> items;
    for (std::size_t i = 0; i + ColorsPerItemOfContentKinds <= texts.size(); i += ColorsPerItemOfContentKinds)
        items.push_back({{texts[i], texts[i + 1]}});
    return items;
}

void RegisterGlimmColorTransFlag() {
    using T = GlimmColorTransFlag;
    Engine::DataKindBuilder<T> builder("GlimmColorTransFlag");
    BoolOfContentKinds(builder, "m_IsColorTrans", &T::IsColorTrans, &T::SetIsColorTrans);
    BoolOfContentKinds(builder, "m_IsBodyAbsorb", &T::IsBodyAbsorb, &T::SetIsBodyAbsorb);
    BoolOfContentKinds(builder, "m_IsHairAbsorb", &T::IsHairAbsorb, &T::SetIsHairAbsorb);
    BoolOfContentKinds(builder, "m_IsHairSrcExt", &T::IsHairSrcExt, &T::SetIsHairSrcExt);
    builder
        .Field<std::vector<std::string>>(
            "m_colorSpecify", DataFieldType::TextList, 0, 0, [](const T& c) { return FlatColorTexts(c); },
            [](T& c, const std::vector<std::string>& v, Resources) { c.SetColorSpecify(ColorItems(v)); },
            [](const Engine::DataValue& value) -> std::string {
                // The check gives an empty text for a list of even length, the empty list
                // included, and the message for an odd length or for a value that holds no text
                // list. It keeps ColorItems from silently dropping a last unpaired text.
                const auto* texts = std::get_if<std::vector<std::string>>(&value);
                if (texts && texts->size() % ColorsPerItemOfContentKinds == 0) return {};
                return "holds two colour texts per item";
            })
        .Field<std::int64_t>("m_BlendTex3", DataFieldType::Int, static_cast<int>(T::BlendTexture3::NONE),
                             static_cast<int>(T::BlendTexture3::MAX),
                             [](const T& c) { return static_cast<std::int64_t>(c.BlendTex3()); },
                             [](T& c, std::int64_t v, Resources) { c.SetBlendTex3(static_cast<T::BlendTexture3>(v)); })
        .Register();
}

// The enum limits are the None and MAX enumerators themselves, so a type or part added before MAX
// widens the accepted range without a change here.
void RegisterGlimmItemOption() {
    using T = GlimmItemOption;
    Engine::DataKindBuilder<T>("GlimmItemOption")
        .Field<std::int64_t>("m_itemType", DataFieldType::Int, static_cast<int>(T::ItemType::None),
                             static_cast<int>(T::ItemType::MAX),
                             [](const T& c) { return static_cast<std::int64_t>(c.itemType()); },
                             [](T& c, std::int64_t v, Resources) { c.SetItemType(static_cast<T::ItemType>(v)); })
        .Field<std::vector<std::int64_t>>(
            "m_hidePart", DataFieldType::IntList, static_cast<int>(T::HidePart::None), static_cast<int>(T::HidePart::MAX),
            [](const T& c) {
                std::vector<std::int64_t> parts;
                for (T::HidePart part : c.hidePart()) parts.push_back(static_cast<std::int64_t>(part));
                return parts;
            },
            [](T& c, const std::vector<std::int64_t>& v, Resources) {
                // The list is converted element by element, keeping order and duplicates, and
                // replaces the component's former list as a whole.
                std::vector<T::HidePart> parts;
                for (std::int64_t part : v) parts.push_back(static_cast<T::HidePart>(part));
                c.SetHidePart(std::move(parts));
            })
        .Field<std::vector<Engine::Color>>("m_srcColor", DataFieldType::ColorList, 0, 0,
                                           [](const T& c) { return c.srcColor(); },
                                           [](T& c, const std::vector<Engine::Color>& v, Resources) { c.SetSrcColor(v); })
        .Register();
}

// Only the name is registered: the component has no fields to describe.
void RegisterGlimmController() { Engine::DataKindBuilder<GlimmController>("GlimmController").Register(); }

}  // namespace

void ContentTemplateKinds::Register() {
    ENGINE_ASSERT_MAIN_THREAD("ContentTemplateKinds::Register");
    RegisterRightDirectionParam();
    RegisterGlimmColorTransFlag();
    RegisterGlimmItemOption();
    RegisterGlimmController();
}

}  // namespace Tamsine
