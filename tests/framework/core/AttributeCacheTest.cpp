#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/EnumInfo.h"
#include "engine/core/Exceptions.h"
#include "framework/core/AttributeCache.h"
#include "framework/core/EnumExtension.h"

namespace Brivel {
namespace {

// Declared out of value order on purpose: members carry sorting orders, not their own values.
enum class Layer : std::int32_t { Debug = 100, Scene = 0, Back = 10, Middle = 11, Front = 12, Curtain = 13, System = 14 };
ENGINE_ENUM(Layer, Debug, Scene, Back, Middle, Front, Curtain, System)
BRIVEL_ENUM_ATTRIBUTES(Layer,
    {Debug, IntAttribute(30000)},
    {Scene, IntAttribute(0)},
    {Back, IntAttribute(100)},
    {Middle, IntAttribute(200)},
    {Front, IntAttribute(200)})

enum class Scene : std::int32_t { Unknown = 0, Title = 1, Home = 10, Extra = 11 };
ENGINE_ENUM(Scene, Unknown, Title, Home, Extra)
// Written in another order than declared; the cache still walks Title before Home.
BRIVEL_ENUM_ATTRIBUTES(Scene,
    {Home, StringAttribute("10_Home")},
    {Extra, StringAttribute("")},
    {Title, StringAttribute("01_Title")})

enum class Bare : std::int32_t { One = 1, Two = 2 };
ENGINE_ENUM(Bare, One, Two)
BRIVEL_ENUM_ATTRIBUTES(Bare)

enum class Torso : std::uint8_t { A = 1, B = 2, C = 200 };
ENGINE_ENUM(Torso, A, B, C)
BRIVEL_ENUM_ATTRIBUTES(Torso, {A, StringAttribute("細身")}, {C, StringAttribute("がっしり")})

enum class Twice : std::int32_t { X = 1 };
ENGINE_ENUM(Twice, X)
BRIVEL_ENUM_ATTRIBUTES(Twice, {X, IntAttribute(1)}, {X, IntAttribute(2)})

enum class Alias : std::int32_t { First = 1, Same = 1 };
ENGINE_ENUM(Alias, First, Same)
BRIVEL_ENUM_ATTRIBUTES(Alias, {First, IntAttribute(1)}, {Same, IntAttribute(2)})

enum class Stray : std::int32_t { Known = 1 };
ENGINE_ENUM(Stray, Known)
constexpr auto BrivelEnumAttributes(Stray*) {
    return AttributeTable<Stray>({{Stray::Known, IntAttribute(1)}, {static_cast<Stray>(5), IntAttribute(5)}});
}

// Without ENGINE_ENUM the table's own order counts.
enum class Plain : std::int32_t { P = 1, Q = 2 };
BRIVEL_ENUM_ATTRIBUTES(Plain, {Q, IntAttribute(7)}, {P, IntAttribute(7)})

struct Holder {
    enum class Inner : std::int32_t { In = 3 };
    BRIVEL_ENUM_ATTRIBUTES_IN_CLASS(Inner, {In, IntAttribute(33)})
};

// The declaration is a constant table.
static_assert(BrivelEnumAttributes(static_cast<Layer*>(nullptr)).size() == 5);
static_assert(BrivelEnumAttributes(static_cast<Layer*>(nullptr))[2].attribute.intValue() == 100);
static_assert(IntAttribute(4).Value() == 4 && StringAttribute("x").Value() == "x");

TEST(AttributeCacheTest, LooksUpTheAttachedValueOfEachMember) {
    const AttributeCache<Layer, std::int32_t> orders;
    EXPECT_EQ(orders[Layer::Scene], 0);
    EXPECT_EQ(orders[Layer::Back], 100);
    EXPECT_EQ(orders[Layer::Debug], 30000);
    try {
        orders[Layer::System];
        ADD_FAILURE() << "a member without a value was found";
    } catch (const Engine::KeyNotFoundException& e) {
        EXPECT_NE(e.Message().find("System"), std::string::npos);
    }

    const AttributeCache<Holder::Inner, std::int32_t> inner;
    EXPECT_EQ(inner[Holder::Inner::In], 33);
    const AttributeCache<Torso, std::string> labels;
    EXPECT_EQ(labels[Torso::C], "がっしり");
    EXPECT_THROW(labels[Torso::B], Engine::KeyNotFoundException);
}

TEST(AttributeCacheTest, ReverseLookupFindsTheFirstDeclaredMemberWithTheValue) {
    const AttributeCache<Layer, std::int32_t> orders;
    Layer layer = Layer::Debug;
    EXPECT_TRUE(orders.TryGetKey(200, layer));
    EXPECT_EQ(layer, Layer::Middle);
    EXPECT_FALSE(orders.TryGetKey(300, layer));
    EXPECT_EQ(layer, Layer::Scene);  // the member of value 0

    const AttributeCache<Scene, std::string> names;
    Scene scene = Scene::Extra;
    const struct {
        const char* text;
        bool found;
        Scene scene;
    } cases[] = {
        {"10_Home", true, Scene::Home},
        {"10_home", false, Scene::Unknown},
        {"10_Home ", false, Scene::Unknown},
        {"", true, Scene::Extra},
        {"01_Title", true, Scene::Title},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(names.TryGetKey(c.text, scene), c.found);
        EXPECT_EQ(scene, c.scene);
    }
    EXPECT_EQ(names[Scene::Extra], "");
    EXPECT_THROW(names[Scene::Unknown], Engine::KeyNotFoundException);

    const AttributeCache<Plain, std::int32_t> plain;
    Plain p = Plain::P;
    EXPECT_TRUE(plain.TryGetKey(7, p));
    EXPECT_EQ(p, Plain::Q);
}

TEST(AttributeCacheTest, ATableWithoutValuesGivesAnEmptyCache) {
    const AttributeCache<Bare, std::int32_t> cache;
    EXPECT_THROW(cache[Bare::One], Engine::KeyNotFoundException);
    Bare key = Bare::Two;
    EXPECT_FALSE(cache.TryGetKey(1, key));
    EXPECT_EQ(key, static_cast<Bare>(0));  // 0 even though no member is declared with it
}

TEST(AttributeCacheTest, BadDeclarationsFailTheBuild) {
    EXPECT_THROW((AttributeCache<Layer, std::string>()), Engine::InvalidCastException);
    EXPECT_THROW((AttributeCache<Scene, std::int32_t>()), Engine::InvalidCastException);
    EXPECT_THROW((AttributeCache<Twice, std::int32_t>()), Engine::ArgumentException);
    EXPECT_THROW((AttributeCache<Alias, std::int32_t>()), Engine::ArgumentException);
    EXPECT_THROW((AttributeCache<Stray, std::int32_t>()), Engine::ArgumentException);
}

// ---------------------------------------------------------------------------------------------

enum class Signed : std::int8_t { Minus = -1, Zero = 0, Plus = 1, Also = 1 };
ENGINE_ENUM(Signed, Minus, Zero, Also, Plus)

TEST(EnumExtensionTest, ListsMembersInAscendingUnsignedOrder) {
    EXPECT_EQ(EnumExtension::ToEnumerable<Layer>(),
              (std::vector<Layer>{Layer::Scene, Layer::Back, Layer::Middle, Layer::Front, Layer::Curtain, Layer::System,
                                  Layer::Debug}));
    // -1 is the largest unsigned value; the two names of 1 stand next to each other.
    const auto members = EnumExtension::ToEnumerable<Signed>();
    EXPECT_EQ(members, (std::vector<Signed>{Signed::Zero, Signed::Also, Signed::Plus, Signed::Minus}));
}

TEST(EnumExtensionTest, APredicateFiltersLazily) {
    int calls = 0;
    auto nonZero = EnumExtension::ToEnumerable<Layer>([&](Layer l) {
        ++calls;
        return l != Layer::Scene;
    });
    EXPECT_EQ(calls, 0);
    std::vector<Layer> read(nonZero.begin(), nonZero.end());
    EXPECT_GT(calls, 0);
    EXPECT_EQ(read, (std::vector<Layer>{Layer::Back, Layer::Middle, Layer::Front, Layer::Curtain, Layer::System,
                                        Layer::Debug}));
}

}  // namespace
}  // namespace Brivel
