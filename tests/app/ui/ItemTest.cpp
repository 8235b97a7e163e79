/*
 * Tests an item tile by looking at its parts: what Setup shows and hides, how option flags switch
 * parts on, and which handler a tap or a wish change reaches. The fixture registers the templates,
 * replaces the icon loader and the skin colour lookup with its own lambdas, and makes one tile.
 * Tests mostly call Setup first, then SetOptions, then SetFunctions, because Setup clears the
 * options and sets the item id that the handlers report. Ids collected in the fixture's vectors
 * show which callback ran, for which item and how often.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UiKitFixture.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/parts/Item.h"
#include "app/ui/parts/PartsTemplates.h"
#include "app/ui/widget/AvatarThumb.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Factories.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/ui/Image.h"

namespace ItemTest {
namespace {

using Tamsine::Item;
using Tamsine::ItemShow;

class ItemTileTest : public UiKitTest::UiKitFixture {
protected:
    ItemTileTest() {
        // Must come before NewTile, which loads the tile by its registered path.
        Tamsine::UI::PartsTemplates::Register();
        // The loader is static and its lambda captures this fixture, so the destructor has to
        // replace it; otherwise a later load would write into a destroyed vector.
        Tamsine::UI::ExImage::SetLoadMethod(
            nullptr, nullptr,
            [this](Tamsine::IconType, Tamsine::IconSize, const std::string& id, const std::string&) {
                iconLoads.push_back(id);
                // A stream that never emits leaves the load pending, so tests see which ids were
                // asked for and no picture ever arrives.
                return Engine::Rx::Never<std::shared_ptr<Engine::Sprite>>();
            });
        // Puts the skin number into the red channel so that a test can tell which skin was looked
        // up: 7 gives 0.07.
        Item::SetBodyColorMethod([](std::int32_t skinNo) { return Engine::Color(skinNo / 100.0f, 0.5f, 0.25f, 1); });
        rarity = std::make_shared<Tamsine::RaritySpriteHolder>();
        auto texture = Engine::Texture2D::Create(4, 4);
        picture = Engine::Sprite::Create(texture, Engine::Rect(0, 0, 4, 4), {0.5f, 0.5f});
        // SR has a picture and a colour, R a colour alone, and other rarities have no entry; the
        // rarity test needs one of each kind.
        rarity->raritySpriteDatas = {{pb::ItemRarity_Enum_SR, picture, {1, 0.8f, 0, 1}},
                                     {pb::ItemRarity_Enum_R, nullptr, {1, 0, 0, 1}}};
        tile = NewTile();
    }
    ~ItemTileTest() override {
        Tamsine::UI::ExImage::SetLoadMethod(nullptr, nullptr, Tamsine::UI::ExImage::LoadDelegate());
        Item::SetBodyColorMethod(nullptr);
    }

    Item* NewTile() {
        Item* made = Engine::Template<Item>::Load(Tamsine::UI::PartsTemplates::PathOf("Item")).Instantiate(
            canvasRoot->transform());
        // The tile needs the rarity table before its first Setup, which looks the rarity up there.
        made->raritySprites = rarity;
        return made;
    }

    void SetupDress(const std::string& id = "dress_01", pb::ItemRarity_Enum r = pb::ItemRarity_Enum_SR) {
        tile->Setup(id, pb::DRESS, r, [this](const std::string& selected) { selects.push_back(selected); },
                    Tamsine::Size::X120);
    }

    // Looks only at the part's own switch and not at its parents, so a part inside a hidden area
    // can still count as shown. A missing part counts as hidden.
    static bool Shown(const Engine::Component* part) { return part && part->gameObject()->activeSelf(); }
    static bool Shown(const Engine::GameObject* part) { return part && part->activeSelf(); }

    std::vector<std::string> iconLoads, selects, deletes, wishes;
    std::shared_ptr<Tamsine::RaritySpriteHolder> rarity;
    std::shared_ptr<Engine::Sprite> picture;
    Item* tile = nullptr;
};

TEST_F(ItemTileTest, SetupShowsTheThumbnailAndRarityAndHidesEveryOptionalPart) {
    // Set before Setup on purpose, to show that Setup drops options left over from an earlier
    // item.
    tile->SetOptions(ItemShow::Bg | ItemShow::Count | ItemShow::Delete);
    SetupDress();
    EXPECT_EQ(static_cast<Engine::RectTransform*>(tile->transform())->sizeDelta(), Engine::Vector2(120, 120));
    EXPECT_EQ(iconLoads, (std::vector<std::string>{"dress_01"}));
    EXPECT_TRUE(Shown(tile->thumb.Get()));
    EXPECT_FALSE(Shown(tile->color.Get()));
    EXPECT_EQ(tile->Content(), ItemShow::None);
    for (const Engine::Component* part : {static_cast<Engine::Component*>(tile->bg.Get()), static_cast<Engine::Component*>(tile->count.Get()),
                                          static_cast<Engine::Component*>(tile->delete_.Get()), static_cast<Engine::Component*>(tile->frame.Get())})
        EXPECT_FALSE(Shown(part)) << part->gameObject()->name();

    // No item id: no thumbnail and no load, but the rarity still shows.
    tile->Setup("", pb::DRESS, pb::ItemRarity_Enum_SR, nullptr);
    EXPECT_FALSE(Shown(tile->thumb.Get()));
    // Still the single load from the first Setup.
    EXPECT_EQ(iconLoads.size(), 1u);
    EXPECT_TRUE(Shown(tile->rarityImage.Get()));
}

// A picture goes to the frame and a colour without a picture goes to the outline, never both at
// once. With no entry both stay hidden and their colour is white.
TEST_F(ItemTileTest, RarityShowsTheFramePictureOrTheOutlineColourOrNeither) {
    struct Case {
        const char* name;
        pb::ItemRarity_Enum rarity;
        bool frame, outline;
        Engine::Color colour;
    };
    const Case cases[] = {{"picture", pb::ItemRarity_Enum_SR, true, false, {1, 0.8f, 0, 1}},
                          {"colourOnly", pb::ItemRarity_Enum_R, false, true, {1, 0, 0, 1}},
                          {"noEntry", pb::ItemRarity_Enum_N, false, false, Engine::Color::white()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetupDress("dress_01", c.rarity);
        EXPECT_EQ(Shown(tile->rarityImage.Get()), c.frame);
        EXPECT_EQ(Shown(tile->rarityExImage.Get()), c.outline);
        EXPECT_EQ(tile->rarityImage->sprite(), c.frame ? picture : nullptr);
        // Both images carry the colour, including the one that is hidden in this case.
        EXPECT_EQ(tile->rarityImage->color(), c.colour);
        EXPECT_EQ(tile->rarityExImage->StrokeColor(), c.colour);
    }
}

TEST_F(ItemTileTest, CountTexts) {
    SetupDress();
    tile->SetOptions(ItemShow::Count);
    struct Case {
        int count;
        bool showZero;
        const char* text;
    };
    // Without showZero the text is empty for -2 as well as for 0, so the flag decides about
    // negative counts too.
    for (const Case& c : {Case{0, false, ""}, Case{0, true, "x0"}, Case{-2, true, "x-2"}, Case{-2, false, ""},
                          Case{12, false, "x12"}}) {
        tile->SetCount(c.count, c.showZero);
        EXPECT_EQ(tile->count->text(), c.text) << c.count << " " << c.showZero;
    }
    // The Count flag decides whether the text part shows, and SetCount only fills it.
    EXPECT_TRUE(Shown(tile->count.Get()));
    tile->RemoveOptions(ItemShow::Count);
    EXPECT_FALSE(Shown(tile->count.Get()));
}

// No option is set here: the texts alone decide whether the label area shows. The spacer separates
// two labels, so one label on its own leaves it off.
TEST_F(ItemTileTest, LabelsShowTheirAreaAndTheSpacerOnlyForTwo) {
    SetupDress();
    struct Case {
        const char* first;
        const char* second;
        bool root, spacer;
    };
    for (const Case& c : {Case{"", "", false, false}, Case{"Top", "", true, false}, Case{"", "Bottom", true, false},
                          Case{"Top", "Bottom", true, true}}) {
        SCOPED_TRACE(std::string(c.first) + "|" + c.second);
        tile->SetLabels(c.first, c.second);
        EXPECT_EQ(Shown(tile->labelRoot.Get()), c.root);
        EXPECT_EQ(Shown(tile->labelSpace.Get()), c.spacer);
        EXPECT_EQ(tile->label1->text(), c.first);
        EXPECT_EQ(tile->label2->text(), c.second);
    }
}

TEST_F(ItemTileTest, OptionsAddRemoveAndTest) {
    SetupDress();
    tile->SetOptions(ItemShow::Bg);
    EXPECT_TRUE(tile->HasOption(ItemShow::Bg));
    // A combined mask needs all of its flags, and Count is still missing.
    EXPECT_FALSE(tile->HasOption(ItemShow::Bg | ItemShow::Count));
    tile->AddOptions(ItemShow::Count | ItemShow::Rented);
    EXPECT_TRUE(tile->HasOption(ItemShow::Bg | ItemShow::Count));
    EXPECT_TRUE(Shown(tile->rentedIcon.Get()));
    // Disable was never set, and removing it must leave the other flags as they are.
    tile->RemoveOptions(ItemShow::Bg | ItemShow::Disable);
    EXPECT_EQ(tile->Content(), ItemShow::Count | ItemShow::Rented);
    EXPECT_FALSE(Shown(tile->bg.Get()));
    // An empty mask asks for nothing, so it holds whatever the options are.
    EXPECT_TRUE(tile->HasOption(ItemShow::None));
}

TEST_F(ItemTileTest, ASkinLoadsNoIconAndShowsItsSwatch) {
    tile->Setup("25_07", pb::SKIN, pb::ItemRarity_Enum_N, [](const std::string&) {});
    EXPECT_TRUE(iconLoads.empty());
    // For a skin, Bg, Count and WishIcon are dropped from the request and Label alone gets
    // through, as the check on Content below shows.
    tile->SetOptions(ItemShow::Bg | ItemShow::Count | ItemShow::WishIcon | ItemShow::Label);
    tile->SetColor(7);
    EXPECT_EQ(tile->Content(), ItemShow::Label);
    EXPECT_FALSE(Shown(tile->thumb.Get()));
    EXPECT_TRUE(Shown(tile->color.Get()));
    EXPECT_EQ(tile->color->color(), Engine::Color(0.07f, 0.5f, 0.25f, 1));
}

TEST_F(ItemTileTest, AvatarIconsFillTheSlotsThereAre) {
    SetupDress();
    std::vector<std::shared_ptr<Engine::Texture>> textures;
    // One texture more than the tile has slots; the third must be left out without trouble.
    for (int i = 0; i < 3; ++i) textures.push_back(Engine::Texture2D::Create(2, 2));
    tile->SetAvatarIcons(&textures);
    ASSERT_EQ(tile->avatarIcons.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(Shown(tile->avatarIcons[i].Get()));
        EXPECT_EQ(tile->avatarIcons[i]->thumbImage()->texture(), textures[i].get());
    }
    // A null list hides all the slots again.
    tile->SetAvatarIcons(nullptr);
    for (const auto& icon : tile->avatarIcons) EXPECT_FALSE(Shown(icon.Get()));
    // The single icon shows only under its flag.
    tile->SetAvatarIcon(textures[0]);
    EXPECT_FALSE(Shown(tile->avatarIcon.Get()));
    tile->AddOptions(ItemShow::AvatarIcon);
    EXPECT_TRUE(Shown(tile->avatarIcon.Get()));
}

TEST_F(ItemTileTest, TapsReachTheirHandlersWithTheCurrentItem) {
    SetupDress("dress_01");
    tile->SetOptions(ItemShow::Delete);
    tile->SetFunctions(nullptr, nullptr, [this](const std::string& id) { deletes.push_back(id); });
    UiKitTest::Click(tile->btnMain.Get());
    // The tile is reused for a second item. Setup has cleared the options, so the delete flag is
    // set again before the tap.
    SetupDress("dress_02");
    tile->SetOptions(ItemShow::Delete);
    tile->SetFunctions(nullptr, nullptr, [this](const std::string& id) { deletes.push_back(id); });
    clock.AdvanceSeconds(0.5);
    UiKitTest::Click(tile->delete_.Get());
    // The delete tap must not reach the select handler as well, and it must report the second
    // item's id, not the first one's.
    EXPECT_EQ(selects, (std::vector<std::string>{"dress_01"}));
    EXPECT_EQ(deletes, (std::vector<std::string>{"dress_02"}));

    // Without a tap handler the tap button goes for good.
    tile->Setup("dress_03", pb::DRESS, pb::ItemRarity_Enum_R, nullptr);
    EXPECT_EQ(tile->btnMain.Get(), nullptr);
}

TEST_F(ItemTileTest, ARecycledTileReportsItsNewItemsWishStateOnceAndSetWishToggleIsSilent) {
    Engine::Rx::ReactiveProperty<bool> firstWished(true), secondWished(false);
    auto onWish = [this](const std::string& id, bool on) { wishes.push_back(id + (on ? ":on" : ":off")); };
    SetupDress("dress_01");
    tile->SetOptions(ItemShow::WishToggle);
    // A reactive property hands its current value to a new subscriber, so binding a true flag is
    // enough to turn the toggle on and give the first report.
    tile->SetFunctions(&firstWished, onWish, nullptr);
    EXPECT_TRUE(tile->wishToggle->isOn());
    EXPECT_EQ(wishes, (std::vector<std::string>{"dress_01:on"}));

    wishes.clear();
    SetupDress("dress_02");
    tile->SetOptions(ItemShow::WishToggle);
    tile->SetFunctions(&secondWished, onWish, nullptr);
    EXPECT_FALSE(tile->wishToggle->isOn());
    EXPECT_EQ(wishes, (std::vector<std::string>{"dress_02:off"}));
    // The earlier item's flag no longer drives the tile.
    firstWished.SetValue(false);
    // The step through false is needed: the property already holds true, and setting an equal
    // value notifies nobody. If the old binding were still alive, the toggle would end up on.
    firstWished.SetValue(true);
    EXPECT_FALSE(tile->wishToggle->isOn());

    wishes.clear();
    tile->SetWishToggle(true);
    EXPECT_TRUE(tile->wishToggle->isOn());
    EXPECT_TRUE(wishes.empty());
    secondWished.SetValue(true);  // the bound flag changes: the toggle follows through its setter
    // The toggle is already on after SetWishToggle, so the change to true reports nothing. Only
    // this change to false flips it, which is why a single entry is expected.
    secondWished.SetValue(false);
    EXPECT_EQ(wishes, (std::vector<std::string>{"dress_02:off"}));
}

TEST_F(ItemTileTest, TheWishMarkShowsOnlyWithoutAWishHandler) {
    Engine::Rx::ReactiveProperty<bool> wished(true);
    SetupDress();
    // Both wish flags are set, so the presence of a handler alone decides which of the two parts
    // shows.
    tile->SetOptions(ItemShow::WishIcon | ItemShow::WishToggle);
    tile->SetFunctions(&wished, nullptr, nullptr);
    EXPECT_TRUE(Shown(tile->wishIcon.Get()));
    EXPECT_FALSE(Shown(tile->wishToggle.Get()));
    EXPECT_FALSE(tile->wishToggle->interactable());
    wished.SetValue(false);
    EXPECT_FALSE(Shown(tile->wishIcon.Get()));
    // The toggle appears although the flag is false by now: its value sets the toggle's state, not
    // whether it is visible.
    tile->SetFunctions(&wished, [](const std::string&, bool) {}, nullptr);
    EXPECT_TRUE(Shown(tile->wishToggle.Get()));
    EXPECT_TRUE(tile->wishToggle->interactable());
}

TEST_F(ItemTileTest, AHandlerMayDestroyTheTileItWasCalledFrom) {
    // The reference turns false once the object is destroyed, so it can be tested after the tile
    // is gone.
    Engine::ObjectRef<Engine::GameObject> owner(tile->gameObject());
    std::string seen;
    tile->Setup("dress_09", pb::DRESS, pb::ItemRarity_Enum_R, [&](const std::string& id) {
        Engine::Object::Destroy(owner.Get());
        // The id is read after the destroy call, so it must stay valid until the handler returns.
        seen = id;
    });
    UiKitTest::Click(tile->btnMain.Get());
    // Destroy takes effect only when the frame moves on, so the reference is checked after this
    // step.
    clock.Advance();
    EXPECT_EQ(seen, "dress_09");
    EXPECT_FALSE(owner);
}

TEST_F(ItemTileTest, TheAmountFormShowsTheCount) {
    pb::ItemIdAndAmount info;
    info.set_item_id("hair_04");
    info.set_category(pb::HAIR);
    info.set_rarity(pb::ItemRarity_Enum_R);
    info.set_amount(3);
    tile->Setup(info, [](const std::string&) {});
    // This form of Setup turns the Count option on itself, while the form with a separate id and
    // rarity leaves no option set.
    EXPECT_EQ(tile->Content(), ItemShow::Count);
    EXPECT_EQ(tile->count->text(), "x3");
    EXPECT_EQ(tile->IconSize(), Tamsine::IconSize::S);
    EXPECT_EQ(iconLoads, (std::vector<std::string>{"hair_04"}));
    // Size None keeps the template's size.
    EXPECT_EQ(static_cast<Engine::RectTransform*>(tile->transform())->sizeDelta(), Engine::Vector2(120, 120));
}

}  // namespace
}  // namespace ItemTest
