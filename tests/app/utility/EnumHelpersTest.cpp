/*
 * Checks order-free comparison of enum lists and the behaviour of EnumerationType, a base for
 * classes whose values are static objects. Color and Size are two small subclasses with
 * overlapping ids, which separates the rules for equality, order and enumeration.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/utility/text/EnumExtenstion.h"
#include "app/utility/text/EnumerationType.h"
#include "engine/core/Exceptions.h"

namespace Tamsine {
namespace {

enum class Letter : std::int32_t { A = 1, B = 2, C = -3 };

TEST(EnumExtenstionTest, AnyOrderEqualsComparesCountsNotOrder) {
    using V = std::vector<Letter>;
    // Lists match when each value occurs equally often in both. {A, A, B} and {A, B, B} have the
    // same length and the same distinct values, yet differ.
    const struct {
        V first;
        V second;
        bool equal;
    } cases[] = {
        {{Letter::A, Letter::B, Letter::B}, {Letter::B, Letter::A, Letter::B}, true},
        {{Letter::A, Letter::B}, {Letter::A, Letter::B, Letter::B}, false},
        {{}, {}, true},
        {{Letter::C, Letter::A}, {Letter::A, Letter::C}, true},
        {{Letter::A, Letter::A, Letter::B}, {Letter::A, Letter::B, Letter::B}, false},
        {{Letter::A}, {}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EnumExtenstion::AnyOrderEquals(c.first, c.second), c.equal);
        // The arguments are swapped to show that the result does not depend on which list comes
        // first.
        EXPECT_EQ(EnumExtenstion::AnyOrderEquals(c.second, c.first), c.equal);
    }
    EXPECT_TRUE(EnumExtenstion::AnyOrderEquals({Letter::B, Letter::A}, {Letter::A, Letter::B}));
}

class Color : public EnumerationType {
public:
    static const Color Red;
    static const Color Blue;
    // GetAll<Color>() yields these values in the order given here.
    static std::vector<const EnumerationType*> DeclaredValues() { return {&Red, &Blue}; }

private:
    Color(int id, std::string name) : EnumerationType(id, std::move(name)) {}
};
const Color Color::Red{1, "Red"};
const Color Color::Blue{2, "Blue"};

class Size : public EnumerationType {
public:
    static const Size Small;
    // Lists a Color among the sizes on purpose, so that GetAll<Size>() meets a value it cannot
    // cast.
    static std::vector<const EnumerationType*> DeclaredValues() { return {&Small, &Color::Red}; }
    static Size Make(int id, std::string name) { return Size(id, std::move(name)); }

private:
    Size(int id, std::string name) : EnumerationType(id, std::move(name)) {}
};
const Size Size::Small{1, "Small"};

TEST(EnumerationTypeTest, EqualityNeedsTheSameClassAndIdWhileOrderLooksAtIdsOnly) {
    // A second object with the id of Small: equality ignores the name, while the hash differs
    // because it follows the object.
    const Size alsoOne = Size::Make(1, "One");
    EXPECT_TRUE(Size::Small.Equals(&alsoOne));
    EXPECT_FALSE(Size::Small.Equals(&Color::Red));
    EXPECT_FALSE(Size::Small.Equals(nullptr));
    // Both ids are 1, so the order calls them equal although Equals does not.
    EXPECT_EQ(Size::Small.CompareTo(Color::Red), 0);
    EXPECT_LT(Color::Red.CompareTo(Color::Blue), 0);
    EXPECT_GT(Color::Blue.CompareTo(Color::Red), 0);
    EXPECT_NE(Size::Small.GetHashCode(), alsoOne.GetHashCode());  // identity, not Id
    EXPECT_EQ(Color::Blue.ToString(), "Blue");
    EXPECT_EQ(Color::Blue.Id(), 2);
}

TEST(EnumerationTypeTest, GetAllGivesTheDeclaredValuesAndStopsAtAStranger) {
    std::vector<std::string> names;
    for (const Color* c : EnumerationType::GetAll<Color>()) names.push_back(c->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Red", "Blue"}));

    auto sizes = EnumerationType::GetAll<Size>();
    auto it = sizes.begin();
    EXPECT_EQ((*it)->Name(), "Small");
    ++it;
    // The cast happens on dereference: stepping onto the foreign value is fine, reading it throws.
    EXPECT_THROW(*it, Engine::InvalidCastException);
}

}  // namespace
}  // namespace Tamsine
