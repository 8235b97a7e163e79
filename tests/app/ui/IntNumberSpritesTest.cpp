/*
 * Checks how a number is drawn as one sprite per digit plus a separate sign image, over a table of
 * values, digit limits and image counts. Each sprite is named after the character it stands for,
 * so the test can read the drawing back as a string and compare it with the table. Every case
 * builds its own images under a root object that the fixture destroys.
 */
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ui/widget/IntNumberSprites.h"
#include "engine/core/TestClock.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

namespace IntNumberSpritesTest {
namespace {

using Tamsine::UI::IntNumberSprites;

// Only the name matters here, since Shown reads it back; the texture is there to make a valid
// sprite.
std::shared_ptr<Engine::Sprite> NamedSprite(const std::string& name) {
    auto sprite = Engine::Sprite::Create(Engine::Texture2D::Create(4, 8), Engine::Rect(0, 0, 4, 8), {0.5f, 0.5f});
    sprite->SetName(name);
    return sprite;
}

struct NumberCase {
    const char* name;
    std::int32_t value;
    // The digits drawn are limited by this count, taken as at least one, and by the number of
    // images. 1234 with a count of 2 and four images gives "43..", and 56 with a count of 0 still
    // shows its units as "6..".
    std::int32_t maxDigitCount;
    int digitImages;
    // Without showSign the sign stays hidden even for -7. With it, zero counts as positive and
    // gets a plus, and 7 shows nothing once showPlus is off.
    bool showSign;
    bool showPlus;
    // One character per digit image, units first: the digit shown, '.' for hidden.
    std::string digits;
    // "+", "-" or "" (hidden).
    std::string sign;
};

class NumberTest : public ::testing::TestWithParam<NumberCase> {
protected:
    NumberTest() { root = Engine::GameObject::CreateUI("Number"); }
    ~NumberTest() override { Engine::Object::DestroyImmediate(root.Get()); }

    // The sprite is tested before its name is read, so an active image without a sprite also
    // counts as hidden.
    static std::string Shown(Engine::Image* image) {
        return image->gameObject()->activeSelf() && image->sprite() ? image->sprite()->name() : ".";
    }

    Engine::TestClock clock;
    Engine::ObjectRef<Engine::GameObject> root;
};

TEST_P(NumberTest, DrawsTheDigitsUnitsFirstAndTheSign) {
    const NumberCase& c = GetParam();
    auto* number = root->AddComponent<IntNumberSprites>();
    for (int d = 0; d < 10; ++d) number->numberSpriteArray[static_cast<std::size_t>(d)] = NamedSprite(std::to_string(d));
    std::vector<Engine::Image*> images;
    for (int i = 0; i < c.digitImages; ++i) {
        auto* image = Engine::GameObject::CreateUI("digit", root->transform())->AddComponent<Engine::Image>();
        images.push_back(image);
        // Images are added units first, so the first one shows the lowest digit and a number that
        // is too long loses its highest digits.
        number->digitObjects.emplace_back(image);
    }
    auto* sign = Engine::GameObject::CreateUI("sign", root->transform())->AddComponent<Engine::Image>();
    number->signImage = sign;
    number->plusSprite = NamedSprite("+");
    number->minusSprite = NamedSprite("-");
    number->maxDigitCount = c.maxDigitCount;
    number->isShowSign = c.showSign;
    number->isShowPlusSign = c.showPlus;
    // A longer number drawn first must leave nothing behind.
    number->SetValue(99999999);
    number->SetValue(c.value);

    std::string digits;
    for (Engine::Image* image : images) digits += Shown(image);
    EXPECT_EQ(digits, c.digits);
    EXPECT_EQ(Shown(sign) == "." ? "" : Shown(sign), c.sign);
    // Cutting digits affects the drawing only: 12345 shows as 2345 in four images, yet the value
    // reads back whole.
    EXPECT_EQ(number->Value(), c.value);
}

// INT_MIN is the hard case, because its magnitude 2147483648 does not fit in 32 signed bits and a
// plain negation would overflow. Units first it reads "8463847412", and four images show "8463".
INSTANTIATE_TEST_SUITE_P(
    Table, NumberTest,
    ::testing::Values(NumberCase{"NegativeWithSign", -1234, 4, 4, true, true, "4321", "-"},
                      NumberCase{"TooManyDigitsKeepsTheLowest", 12345, 4, 4, false, true, "5432", ""},
                      NumberCase{"ZeroShowsOneDigit", 0, 4, 4, true, true, "0...", "+"},
                      NumberCase{"InnerZeros", 1005, 4, 4, false, true, "5001", ""},
                      NumberCase{"PlusSignSwitchedOff", 7, 4, 4, true, false, "7...", ""},
                      NumberCase{"SignSwitchedOff", -7, 4, 4, false, true, "7...", ""},
                      NumberCase{"FewerImagesThanMaxDigits", 123456, 6, 3, false, true, "654", ""},
                      NumberCase{"MaxDigitsBelowImages", 1234, 2, 4, false, true, "43..", ""},
                      NumberCase{"MaxDigitsAtLeastOne", 56, 0, 3, false, true, "6..", ""},
                      NumberCase{"SmallestValue", INT_MIN, 4, 4, true, true, "8463", "-"},
                      NumberCase{"SmallestValueAllDigits", INT_MIN, 10, 10, false, true, "8463847412", ""},
                      NumberCase{"LargestValue", INT_MAX, 10, 10, false, true, "7463847412", ""}),
    [](const ::testing::TestParamInfo<NumberCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace IntNumberSpritesTest
