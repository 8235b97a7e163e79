/*
 * Drives shop badges built from their template through Set and checks which parts show, what they
 * read and which palette colours they take. The fixture owns two badges for the length of a test,
 * one with a root for the rate bonus and one without. Tests set the same badge repeatedly, so a
 * part left on by an earlier Set shows up as a failure in a later check. The text builders are
 * also called directly, without a badge, for the extremes of their integer input.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/ui/parts/ShopBadgeItem.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/utility/graphics/PaletteColorProperty.h"
#include "engine/scene/GameObject.h"
#include "tests/app/ui/shop/ShopListFixture.h"

namespace ShopListTesting {
namespace {

using BadgeType = ShopBadgeItem::BadgeType;

class ShopBadgeItemTest : public ShopListFixture {
protected:
    ShopBadgeItemTest() {
        // The second argument decides whether the template gets a rate-bonus root; the two badges
        // differ in nothing else.
        withBonus = ShopBadgeItem::BuildTemplate(canvasRoot->transform(), true)->GetComponent<ShopBadgeItem>();
        plain = ShopBadgeItem::BuildTemplate(canvasRoot->transform(), false)->GetComponent<ShopBadgeItem>();
    }
    ~ShopBadgeItemTest() override {
        // This body runs before the base fixture's destructor, so the badges go while the canvas
        // root they hang under still exists.
        Engine::Object::DestroyImmediate(withBonus->gameObject());
        Engine::Object::DestroyImmediate(plain->gameObject());
    }
    // Resolves the id through the palette property, so the expectations follow the palette in use
    // instead of fixed colour values.
    static Engine::Color PaletteColor(const char* id) { return Tamsine::PaletteColorProperty{id}.Color(); }

    ShopBadgeItem* withBonus = nullptr;
    ShopBadgeItem* plain = nullptr;
};

// One row of the table: the first five fields are the input of Set, the last two the expected
// result. The rate bonus has no column, as the loop derives it from the type.
struct BadgeCase {
    pb::ShopBadgeType type;
    std::int32_t rate;
    std::int32_t spinCount;
    bool showDetail;
    bool isEmphasizeFree;
    // Empty: the common badge stays hidden.
    std::string text;
    // The expected ShownType; in the table None goes together with an empty text.
    BadgeType set;
};

// In detail, FIRST_DISCOUNT at 20 with 10 spins reads "初回10連 20%OFF", while DISCOUNT drops the
// "初回". A spin count of 1 or 0 adds no "連" part, so 99 with 1 spin is just "99%OFF". The last row
// passes a type by raw number, with a rate and count that would read as free on a discount, and
// still expects nothing to show.
TEST_F(ShopBadgeItemTest, EachBadgeTypeShowsItsTextInItsColourSet) {
    const BadgeCase cases[] = {
        {pb::LAST_DAY, 0, 0, false, true, "最終日", BadgeType::LastDay},
        {pb::LAST_DAY, 0, 0, true, false, "最終日", BadgeType::LastDay},
        // Below 100 a list cell only says there is a sale.
        {pb::FIRST_DISCOUNT, 20, 10, false, true, "割引あり", BadgeType::Sale},
        {pb::DISCOUNT, 99, 1, false, false, "割引あり", BadgeType::Sale},
        {pb::FIRST_DISCOUNT, 20, 10, true, false, "初回10連 20%OFF", BadgeType::Sale},
        {pb::DISCOUNT, 20, 10, true, true, "10連 20%OFF", BadgeType::Sale},
        {pb::DISCOUNT, 99, 1, true, false, "99%OFF", BadgeType::Sale},
        {pb::DISCOUNT, 50, 0, true, false, "50%OFF", BadgeType::Sale},
        // Free draws always read in full; only isEmphasizeFree gives them their own colours.
        {pb::FIRST_DISCOUNT, 100, 10, false, true, "初回10連 無料", BadgeType::SaleFree},
        {pb::FIRST_DISCOUNT, 100, 10, false, false, "初回10連 無料", BadgeType::Sale},
        {pb::DISCOUNT, 100, 1, true, true, "無料", BadgeType::SaleFree},
        {pb::DISCOUNT, 100, 1, true, false, "無料", BadgeType::Sale},
        // Rates past the ends read as the ends.
        {pb::DISCOUNT, 250, 2, true, true, "2連 無料", BadgeType::SaleFree},
        {pb::DISCOUNT, -30, 1, true, false, "0%OFF", BadgeType::Sale},
        {pb::DISCOUNT, -30, 1, false, false, "割引あり", BadgeType::Sale},
        {pb::R_FIXED, 0, 0, false, true, ShopBadgeItem::RFixedText, BadgeType::RFixed},
        {pb::R_FIXED, 0, 0, true, false, ShopBadgeItem::RFixedText, BadgeType::RFixed},
        {pb::SPIN_BONUS_UP, 15, 0, false, true, "", BadgeType::None},
        {pb::SHOP_BADGE_NONE, 0, 0, true, true, "", BadgeType::None},
        {pb::ENABLE_RENTAL, 0, 0, false, true, "", BadgeType::None},
        {static_cast<pb::ShopBadgeType>(77), 100, 10, true, true, "", BadgeType::None},
    };
    for (const BadgeCase& c : cases) {
        // For a number without an enum name protobuf returns an empty string, so such a row's
        // trace starts at the rate.
        SCOPED_TRACE(pb::ShopBadgeType_Name(c.type) + " rate " + std::to_string(c.rate) + " detail " +
                     std::to_string(c.showDetail) + " free " + std::to_string(c.isEmphasizeFree));
        // The same badge is set again and again, as a reused cell's badge is.
        withBonus->Set(BadgeOf(c.type, c.rate, c.spinCount), c.showDetail, c.isEmphasizeFree);
        EXPECT_EQ(Shown(withBonus->commonBadgeRoot), !c.text.empty());
        EXPECT_EQ(withBonus->ShownType(), c.set);
        // A hidden badge's text is not compared, since nobody sees what it still holds.
        if (!c.text.empty()) {
            EXPECT_EQ(withBonus->text->text(), c.text);
        }
        // Checked on all rows, so a bonus left over is caught too: the SHOP_BADGE_NONE row
        // directly follows the SPIN_BONUS_UP one.
        EXPECT_EQ(Shown(withBonus->rateBonusRoot), c.type == pb::SPIN_BONUS_UP);
    }
}

// The same free badge is set twice with only isEmphasizeFree changed, so the flag alone accounts
// for the new colours.
TEST_F(ShopBadgeItemTest, TheColourSetPaintsTheFillAndTheText) {
    withBonus->Set(BadgeOf(pb::DISCOUNT, 100, 10), false, true);
    EXPECT_EQ(withBonus->bg->color(), PaletteColor("Shop/BadgeSaleFree"));
    EXPECT_EQ(withBonus->text->color(), PaletteColor("Shop/BadgeSaleFreeText"));
    withBonus->Set(BadgeOf(pb::DISCOUNT, 100, 10), false, false);
    EXPECT_EQ(withBonus->bg->color(), PaletteColor("Shop/BadgeSale"));
    EXPECT_EQ(withBonus->text->color(), PaletteColor("White"));
    // If both ids gave one colour, the fill checks above would pass even without a change of set.
    EXPECT_NE(PaletteColor("Shop/BadgeSale"), PaletteColor("Shop/BadgeSaleFree"));
    withBonus->Set(BadgeOf(pb::LAST_DAY), false, true);
    EXPECT_EQ(withBonus->bg->color(), PaletteColor("Shop/BadgeLastDay"));
}

TEST_F(ShopBadgeItemTest, ASetMissingFromTheTemplateLeavesTheColoursAsTheyAre) {
    withBonus->colorPropertiesList.clear();
    // A colour set by hand shows whether Set painted over it: with the list empty, the badge must
    // still appear but keep this fill.
    withBonus->bg->SetColor({0.1f, 0.2f, 0.3f, 1});
    withBonus->Set(BadgeOf(pb::LAST_DAY), false, true);
    EXPECT_TRUE(Shown(withBonus->commonBadgeRoot));
    EXPECT_EQ(withBonus->bg->color(), Engine::Color(0.1f, 0.2f, 0.3f, 1));
}

// The rate counts tenths and is written with one decimal, even a zero: 15 reads x1.5, 20 reads
// x2.0 and 125 reads x12.5.
TEST_F(ShopBadgeItemTest, TheRateBonusShowsOnlyWhereTheTemplateHasItsRoot) {
    struct {
        std::int32_t rate;
        const char* text;
    } const rates[] = {{15, "BONUS x1.5"}, {20, "BONUS x2.0"}, {10, "BONUS x1.0"}, {125, "BONUS x12.5"}};
    for (const auto& r : rates) {
        withBonus->Set(BadgeOf(pb::SPIN_BONUS_UP, r.rate), false, true);
        EXPECT_TRUE(Shown(withBonus->rateBonusRoot));
        EXPECT_FALSE(Shown(withBonus->commonBadgeRoot));
        EXPECT_EQ(withBonus->rateBonusText->text(), r.text);
    }
    // A later badge of another type takes the bonus away.
    withBonus->Set(BadgeOf(pb::LAST_DAY), false, true);
    EXPECT_FALSE(Shown(withBonus->rateBonusRoot));

    // Without a bonus root the badge shows nothing at all; it does not fall back to the common
    // badge.
    plain->Set(BadgeOf(pb::SPIN_BONUS_UP, 15), false, true);
    EXPECT_FALSE(Shown(plain->commonBadgeRoot));
    EXPECT_EQ(plain->ShownType(), BadgeType::None);
}

// INT32_MAX is held to 100 and reads as free, INT32_MIN to 0. The bonus rate is not clamped:
// -2147483648 tenths give -214748364.8, a value whose sign cannot be flipped within 32 bits.
TEST(ShopBadgeDiscountText, HugeCountsAndRatesStayReadable) {
    EXPECT_EQ(ShopBadgeItem::DiscountText(BadgeOf(pb::FIRST_DISCOUNT, INT32_MAX, INT32_MAX), true, false),
              "初回2147483647連 無料");
    EXPECT_EQ(ShopBadgeItem::DiscountText(BadgeOf(pb::DISCOUNT, INT32_MIN, INT32_MIN), false, true), "0%OFF");
    EXPECT_EQ(ShopBadgeItem::RateBonusText(INT32_MIN), "BONUS x-214748364.8");
}

}  // namespace
}  // namespace ShopListTesting
