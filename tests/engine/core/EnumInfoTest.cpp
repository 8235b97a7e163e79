/*
 * Checks the name tables that ENGINE_ENUM and ENGINE_ENUM_IN_CLASS attach to an enum. The macros
 * list the members, and the Enums functions use that table to go from value to name and back,
 * partly at compile time. An enum without a table is included to show what is left then: no
 * reflection, and its number as text.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/EnumInfo.h"

namespace Demo {

// The values follow neither the order of the table nor each other without a gap, so the tests can
// tell table order from value order, and 2 is a value without a name.
enum class Shade : std::int32_t { Dark = -1, None = 0, Light = 3, Bright = 4 };
ENGINE_ENUM(Shade, None, Light, Dark, Bright)  // declaration order of the table is kept

struct Holder {
    // 200 doesn't fit a signed byte, so a wrong sign would show.
    enum class Kind : std::uint8_t { A = 1, B = 200 };
    ENGINE_ENUM_IN_CLASS(Kind, A, B)
};

enum class Unlisted { X };

}  // namespace Demo

using namespace Engine;

// These fail the build rather than a test, and they require the lookup functions to work in
// constant expressions.
static_assert(ReflectedEnum<Demo::Shade>);
static_assert(ReflectedEnum<Demo::Holder::Kind>);
static_assert(!ReflectedEnum<Demo::Unlisted>);
static_assert(Enums::TypeName<Demo::Shade>() == "Shade");
static_assert(Enums::Parse<Demo::Holder::Kind>("B") == Demo::Holder::Kind::B);

TEST(EnumInfoTest, MembersInDeclarationOrderWithNamesAndValues) {
    auto members = Enums::Members<Demo::Shade>();
    ASSERT_EQ(members.size(), 4u);
    EXPECT_EQ(members[0].name, "None");
    EXPECT_EQ(members[2].name, "Dark");
    EXPECT_EQ(members[2].value, Demo::Shade::Dark);
    EXPECT_EQ(Enums::TypeName<Demo::Holder::Kind>(), "Kind");
}

TEST(EnumInfoTest, ToStringGivesTheNameOrTheDecimalNumber) {
    struct Case {
        std::string text;
        std::string expected;
    } cases[] = {
        {Enums::ToString(Demo::Shade::Light), "Light"},
        {Enums::ToString(Demo::Shade::Dark), "Dark"},
        {Enums::ToString(static_cast<Demo::Shade>(7)), "7"},
        {Enums::ToString(static_cast<Demo::Shade>(-12)), "-12"},
        {Enums::ToString(static_cast<Demo::Holder::Kind>(250)), "250"},  // unsigned, not a char
        {Enums::ToString(Demo::Unlisted::X), "0"},                      // no table at all
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST(EnumInfoTest, ParseAndIsDefined) {
    EXPECT_EQ(Enums::Parse<Demo::Shade>("Bright"), Demo::Shade::Bright);
    EXPECT_FALSE(Enums::Parse<Demo::Shade>("bright").has_value());  // exact names only
    EXPECT_TRUE(Enums::IsDefined(Demo::Shade::None));
    EXPECT_FALSE(Enums::IsDefined(static_cast<Demo::Shade>(2)));
}
