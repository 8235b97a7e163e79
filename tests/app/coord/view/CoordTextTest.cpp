// The text maker and its colour, size and alignment panels as the finish presenter opens them:
// the hashtag watcher and the field's limits over the loopback native field, set-up from a
// decoration or new, the shown colours of the styles, the option buttons and keyboard, and
// pictures of each panel read back by OCR.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/config/CoordTextColorConfiguration.h"
#include "app/coord/DecoItem.h"
#include "app/coord/Define.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordScreenTemplates.h"
#include "app/ui/coord/CoordText.h"
#include "app/ui/coord/CoordTextColorList.h"
#include "app/ui/parts/LabelTabSelector.h"
#include "app/ui/userlist/HashTagRowCells.h"
#include "app/ui/userlist/UserListHashTagItem.h"
#include "app/ui/userlist/UserListRows.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/widget/SpriteHolders.h"
#include "app/ui/widget/UIFlip.h"
#include "engine/core/Regex.h"
#include "engine/core/Utf16.h"
#include "engine/platform/LoopbackNativeInput.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ColorPaletteStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "engine/window/CanvasDrawSource.h"
#include "framework/input/NativeEditText.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/support/screen/ScreenText.h"

namespace CoordTextTest {
namespace {

using Engine::Color;
using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::Coord::DecoItem;
using Tamsine::Coord::DecoType;
using Tamsine::Coord::TextSize;
using Tamsine::UI::CoordText;
using Tamsine::UI::CoordTextColor;
using Tamsine::UI::CoordTextOption;
using HAlign = Brivel::Input::NativeEditText::HAlign;
using Texts = std::vector<std::string>;

// All four channels are zero, which is also what a DecoItem's colours hold when a test leaves them
// unset; the style cases rely on that match.
constexpr Color Clear{0, 0, 0, 0};
constexpr Color White{1, 1, 1, 1};
constexpr Color Black{0, 0, 0, 1};

// The count is of whole units as written, not of UTF-16 units or bytes: Repeat("😀", 25) has 25
// characters but 50 UTF-16 units, which is what the limit cases count in.
std::string Repeat(const std::string& unit, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += unit;
    return text;
}

// The maker opened on the Middle layer, over the loopback native field unless `drawn` (then the
// fallback field, which the UI draws itself).
class TextMakerFixture : public UiKitTest::UiKitFixture {
protected:
    // The native class registration, the palette and the screen templates are all in place before
    // a derived fixture or a test opens a layer. With `drawn` set, registrations stays empty, and
    // that is what leaves the maker with its fallback field.
    explicit TextMakerFixture(bool drawn = false) {
        if (!drawn) registrations = native->Register();
        Engine::ColorPaletteStore::SetActivePalette("Default");
        Tamsine::UI::CoordScreenTemplates::Register();
    }

    // The screens go before the native side they talk to.
    ~TextMakerFixture() override {
        // Subscriptions end first because many callbacks hold references to a test body's local
        // variables, which are already gone when this destructor runs. An event sent while the
        // layers are torn down would otherwise write through them.
        subscriptions.Dispose();
        if (layers) layers->Dispose();
        layers.reset();
        if (canvasRoot) Engine::Object::Destroy(canvasRoot.Get());
        // The members outlive the destructor's body, so the native side still exists while this
        // last frame finishes the teardown.
        clock.Advance();
    }

    // Opens the maker, lets 0.3 seconds pass and then starts recording. The subscriptions come
    // before any call to Setup, so the "#" that a new hashtag sends during set-up lands in `tags`.
    // The result is null when the layer gave no maker, which is why the tests assert on it before
    // going on.
    CoordText* OpenMaker() {
        maker = Keep(Await(layers->AddFirstAsync<CoordText>(LayerType::Middle, SubLayerType::CoordText)));
        clock.AdvanceSeconds(0.3);
        if (maker) {
            subscriptions.Add(maker->HashTagTextChangedObservable().Subscribe([this](const std::string& text) { tags.push_back(text); }));
            subscriptions.Add(maker->AddTextObs().Subscribe([this](const Tamsine::UI::CoordTextParams& p) { created.push_back(p); }));
        }
        return maker;
    }

    // Reads through `maker`, so it may be called only after OpenMaker has succeeded.
    Brivel::Input::NativeEditText* Field() const { return maker->stampTextField.Get(); }
    // The loopback keeps its fields by receiver name. The lookup can give null, so tests assert on
    // it before reading the field's text or visibility.
    const Engine::Platform::LoopbackNativeInput::Instance* NativeField() const {
        return native->Find(Field()->ReceiverName());
    }
    // The user's edit makes the field's whole text `text`.
    void Replace(const std::string& text) {
        // A failed ASSERT here leaves only this helper, not the calling test; the test goes on and
        // its own expectations fail as well.
        ASSERT_TRUE(native->Replace(Field()->ReceiverName(), text));
        clock.Advance();
    }
    // Unlike Replace, this adds to the text already there: typing 49 letters and then "bc" works
    // on 51 letters, not on 2.
    void Type(const std::string& text) {
        ASSERT_TRUE(native->Type(Field()->ReceiverName(), text));
        clock.Advance();
    }

    // Declared before `registrations`, and members are destroyed in reverse order, so the
    // registrations are released while this object is still alive.
    std::shared_ptr<Engine::Platform::LoopbackNativeInput> native = Engine::Platform::LoopbackNativeInput::Create();
    std::vector<Engine::Platform::AndroidClassRegistration> registrations;
    // Null until OpenMaker has run.
    CoordText* maker = nullptr;
    // Each text the maker sent out as a hashtag, in order. Tests clear it after set-up so that
    // they can compare the whole list with what a single edit sent.
    Texts tags;
    std::vector<Tamsine::UI::CoordTextParams> created;
    Engine::CompositeDisposable subscriptions;
};

class CoordTextTest : public TextMakerFixture {};

// ---- the hashtag watcher

struct WatcherCase {
    // Used as the test's name by the generator below, and gtest accepts only unique names made of
    // letters, digits and underscores.
    const char* name;
    // The field's whole text after the user's edit, not the characters added by it.
    std::string typed;
    // Expected in three places: the maker's text, the platform field, and the one tag sent out.
    std::string field;
};

const WatcherCase WatcherCases[] = {
    {"Valid", "#ootd", "#ootd"},
    {"HashRestoredWhenDeleted", "", "#"},
    {"HashRestoredWhenNotFirst", "ootd", "#"},
    {"SpaceRemoved", "#coord today", "#coordtoday"},
    {"IdeographicSpaceRemoved", "#ゆめ\u3000かわ", "#ゆめかわ"},
    {"TabAndLineBreaksRemoved", "#a\tb\nc\r\nd", "#abcd"},
    {"RunsOfBlanksRemoved", "#a \u3000\t b ", "#ab"},
    {"OnlyBlanksAfterHash", "#  ", "#"},
    {"KanaKept", "#夏コーデ", "#夏コーデ"},
};

class HashTagWatcherTest : public TextMakerFixture, public ::testing::WithParamInterface<WatcherCase> {};

// Comparing the whole list of tags, not just the last one, shows that the text before repair never
// goes out: for "#coord today" the list is exactly {"#coordtoday"}. It also shows that the
// watcher's own rewrite of the field doesn't send the tag a second time.
TEST_P(HashTagWatcherTest, TheFieldHoldsAValidTagAndOnlyValidTagsGoOut) {
    ASSERT_NE(OpenMaker(), nullptr);
    maker->Setup(nullptr, true);
    clock.Advance();
    ASSERT_EQ(tags, Texts{"#"}) << "the new tag's own \"#\"";
    tags.clear();
    Replace(GetParam().typed);
    EXPECT_EQ(maker->Text(), GetParam().field);
    ASSERT_NE(NativeField(), nullptr);
    EXPECT_EQ(NativeField()->text, GetParam().field) << "the platform field shows the replacement";
    EXPECT_EQ(tags, Texts{GetParam().field});
}

// Texts is only the prefix of the generated test names here; it has nothing to do with the vector
// alias of the same name.
INSTANTIATE_TEST_SUITE_P(Texts, HashTagWatcherTest, ::testing::ValuesIn(WatcherCases),
                         [](const ::testing::TestParamInfo<WatcherCase>& info) { return std::string(info.param.name); });

// IsMatch looks for a blank anywhere in the text, so one blank between "#a" and "b" is enough. The
// no-break space is included, although it is easily taken for an ordinary character.
TEST_F(CoordTextTest, TheBlankPatternMatchesEveryKindOfWhiteSpace) {
    for (const char* blank : {" ", "\u3000", "\t", "\n", "\r", "\u00a0"})
        EXPECT_TRUE(Tamsine::Coord::Define::SingleLineRegex().IsMatch(std::string("#a") + blank + "b")) << blank;
    EXPECT_FALSE(Tamsine::Coord::Define::SingleLineRegex().IsMatch("#ゆめかわ_2024"));
    // No value means that there is nothing to replace, which differs from a replacement equal to
    // the text.
    EXPECT_EQ(CoordText::HashTagReplacement("#ok"), std::nullopt);
}

// Covers both ways for the watcher to be off: never started, because the stamp is a plain text,
// and stopped by deactivating the object. Activating the object again doesn't restart it.
TEST_F(CoordTextTest, APlainTextIsNotWatchedAndTheWatcherStopsWhenTheMakerIsDeactivated) {
    ASSERT_NE(OpenMaker(), nullptr);
    maker->Setup(nullptr, false);
    Replace("a b");
    EXPECT_EQ(maker->Text(), "a b");
    EXPECT_TRUE(tags.empty());

    maker->Setup(nullptr, true);
    EXPECT_TRUE(maker->IsHashTagWatcherRunning());
    maker->gameObject()->SetActive(false);
    EXPECT_FALSE(maker->IsHashTagWatcherRunning());
    maker->gameObject()->SetActive(true);
    // Drops what the hashtag set-up sent, so the list can show that nothing follows.
    tags.clear();
    // The text breaks both rules, with no leading "#" and a space inside, so a watcher still
    // running would have turned it into "#".
    maker->SetText("no hash");
    EXPECT_EQ(maker->Text(), "no hash") << "stopped for good, not only while inactive";
    EXPECT_TRUE(tags.empty());
}

// ---- the field's limit

struct LimitCase {
    const char* name;
    bool hashTag;
    std::string typed;
    // What must remain both after a native edit and after SetText with the same text.
    std::string kept;
};

// The limit counts UTF-16 units. Each "あ" takes one, so 51 are cut to 50. Each "😀" takes two, so
// 26 of them make 52 units and 25 stay. After 49 letters, "😀" would end at unit 51; cutting at 50
// would leave half a pair, so the whole character goes and 49 units remain. With a hashtag, 26
// blossoms make 1 + 52 units, and 1 + 50 are kept.
const LimitCase LimitCases[] = {
    {"FiftyPlain", false, Repeat("a", 50), Repeat("a", 50)},
    {"FiftyFirstPlainRefused", false, Repeat("あ", 51), Repeat("あ", 50)},
    {"HashAndFifty", true, "#" + Repeat("a", 50), "#" + Repeat("a", 50)},
    {"HashAndFiftyFirstRefused", true, "#" + Repeat("タ", 51), "#" + Repeat("タ", 50)},
    {"NonBmpCountsTwo", false, Repeat("😀", 25), Repeat("😀", 25)},
    {"NonBmpPastTheLimit", false, Repeat("😀", 26), Repeat("😀", 25)},
    {"APairNeverSplit", false, Repeat("a", 49) + "😀", Repeat("a", 49)},
    {"HashTagNonBmp", true, "#" + Repeat("🌸", 26), "#" + Repeat("🌸", 25)},
};

class LimitTest : public TextMakerFixture, public ::testing::WithParamInterface<LimitCase> {};

// The extra unit for a hashtag pays for its "#", so the user has 50 units to fill either way. Each
// case goes through the native edit and then through SetText, since both have to cut the text at
// the same place.
TEST_P(LimitTest, TheFieldKeepsFiftyUnitsAndAHashTagOneMore) {
    const LimitCase& c = GetParam();
    ASSERT_NE(OpenMaker(), nullptr);
    maker->Setup(nullptr, c.hashTag);
    EXPECT_EQ(Field()->CharacterLimit(), c.hashTag ? 51 : 50);
    Replace(c.typed);
    EXPECT_EQ(maker->Text(), c.kept);
    // An upper bound rather than an exact length, because keeping a pair whole can leave the text
    // one unit short, as in the case that ends at 49.
    EXPECT_LE(Engine::Length16(maker->Text()), c.hashTag ? 51 : 50);
    // Setting it as typed gives the same.
    maker->SetText(c.typed);
    EXPECT_EQ(maker->Text(), c.kept);
}

INSTANTIATE_TEST_SUITE_P(Texts, LimitTest, ::testing::ValuesIn(LimitCases),
                         [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

// An insertion too long for the space left is cut, not refused as a whole: after 49 letters, "bc"
// still brings in its "b" as the 50th and loses only the "c". At 50, "d" changes nothing.
TEST_F(CoordTextTest, TypingAtTheLimitIsRefused) {
    ASSERT_NE(OpenMaker(), nullptr);
    maker->Setup(nullptr, false);
    Type(Repeat("a", 49));
    Type("bc");
    EXPECT_EQ(maker->Text(), Repeat("a", 49) + "b");
    Type("d");
    EXPECT_EQ(maker->Text(), Repeat("a", 49) + "b");
}

// ---- set-up

DecoItem Balloon(const std::string& key, bool flip) {
    // The size, alignment and text colour all differ from those of a new stamp (LL against S,
    // Right against Center, dark blue against white), so a test can tell that Setup took them from
    // the item. The key is not checked here, which lets a test pass an unknown one.
    DecoItem item;
    item.DecoType = DecoType::Balloon;
    item.BalloonKey = key;
    item.Value = "ふきだし";
    item.TextColor = {0.1f, 0.2f, 0.3f, 1};
    item.TextBgColor = Clear;
    item.TextSize = TextSize::LL;
    item.TextAlign = HAlign::Right;
    item.IsFlip = flip;
    return item;
}

// Looks at the object's own switch and not at its parents'. A null component reads as inactive, so
// a false result doesn't tell a missing part from a hidden one.
bool Active(const Engine::Component* component) { return component && component->gameObject()->activeSelf(); }

// Sets up one maker three times, as a text, a hashtag and a text again, so it also shows that each
// set-up replaces the state left by the one before.
TEST_F(CoordTextTest, ANewStampStartsEmptyWhiteWithoutBalloonPartsAndAHashTagWithItsList) {
    ASSERT_NE(OpenMaker(), nullptr);
    maker->Setup(nullptr, false);
    EXPECT_EQ(maker->Text(), "");
    EXPECT_FALSE(maker->IsHashTagListRootActive());
    EXPECT_FALSE(Active(maker->sizeSelectBtn.Get()));
    EXPECT_FALSE(Active(maker->alignSelectBtn.Get()));
    EXPECT_TRUE(Active(maker->colorSelectBtn.Get()));
    EXPECT_FALSE(Active(maker->balloonImage.Get()));
    // With no item to copy from, these are the values the maker chooses by itself.
    auto params = maker->GetCoordTextParams();
    EXPECT_EQ(params.DecoType, DecoType::Text);
    EXPECT_EQ(params.TextType, 0);
    EXPECT_EQ(params.TextColor, White);
    EXPECT_EQ(params.TextBgColor, Clear);
    EXPECT_EQ(params.TextSize, TextSize::S);
    EXPECT_EQ(params.TextAlign, HAlign::Center);
    EXPECT_TRUE(params.BalloonKey.empty());

    maker->Setup(nullptr, true);
    EXPECT_EQ(maker->Text(), "#");
    EXPECT_TRUE(maker->IsHashTagListRootActive());
    EXPECT_FALSE(Active(maker->sizeSelectBtn.Get()));
    EXPECT_EQ(maker->GetCoordTextParams().DecoType, DecoType::HashTag);
    maker->SetHashTagListRootActive(false);
    EXPECT_FALSE(maker->IsHashTagListRootActive());

    maker->Setup(nullptr, false);
    // The request to show the list is ignored, not remembered or refused with an error, since the
    // stamp is a plain text at this point.
    maker->SetHashTagListRootActive(true);
    EXPECT_FALSE(maker->IsHashTagListRootActive()) << "only a hashtag has suggestions";
}

TEST_F(CoordTextTest, ABalloonShowsItsPictureUnderTheFieldAndItsSizeAndAlignment) {
    ASSERT_NE(OpenMaker(), nullptr);
    const auto holder = maker->balloonSpriteHolder;
    ASSERT_NE(holder, nullptr);
    // The expected places and sizes below are worked out from this entry, so the test holds for
    // whatever numbers the balloon data has.
    const Tamsine::BalloonData* data = holder->Get("manga_01");
    ASSERT_NE(data, nullptr);
    auto* image = static_cast<Engine::RectTransform*>(maker->balloonImage->transform());
    // Both places must be read before the first Setup, because Setup moves the picture and the
    // frame.
    const Engine::Vector2 imageHome = image->anchoredPosition();
    const Engine::Vector2 frameHome = maker->frameRect->anchoredPosition();

    const DecoItem balloon = Balloon("manga_01", true);
    maker->Setup(&balloon, false);
    EXPECT_TRUE(Active(maker->sizeSelectBtn.Get()));
    EXPECT_TRUE(Active(maker->alignSelectBtn.Get()));
    EXPECT_TRUE(Active(maker->balloonImage.Get()));
    EXPECT_EQ(maker->balloonImage->sprite(), data->Sprite);
    ASSERT_NE(data->Sprite, nullptr);
    EXPECT_EQ(image->sizeDelta(), (Engine::Vector2{data->Sprite->rect().width(), data->Sprite->rect().height()}))
        << "drawn at the picture's size, as on the finish screen";
    // Picture and frame move in opposite directions by the same offset. With a TextPosition of
    // (10, 4), the picture goes to its home minus (10, 4) and the frame to its home plus (10, 4).
    EXPECT_EQ(image->anchoredPosition(), imageHome - data->TextPosition);
    EXPECT_EQ(maker->frameRect->anchoredPosition(), frameHome + data->TextPosition);
    // The frame is 12 wider than the text area and just as high, while the field itself has
    // exactly the text area's size: an area of 200 by 100 gives a frame of 212 by 100.
    EXPECT_EQ(maker->frameRect->sizeDelta(), (Engine::Vector2{data->TextRectSize.x + 12, data->TextRectSize.y}));
    EXPECT_EQ(static_cast<Engine::RectTransform*>(Field()->transform())->sizeDelta(), data->TextRectSize);
    EXPECT_TRUE(maker->balloonFlip->Horizontal());
    // The font size belonging to LL; the create button's test has the one for M, 36.
    EXPECT_EQ(Field()->FontSize(), 60);
    EXPECT_EQ(Field()->HorizontalAlign(), HAlign::Right);
    EXPECT_EQ(maker->Text(), "ふきだし");
    const auto params = maker->GetCoordTextParams();
    EXPECT_EQ(params.DecoType, DecoType::Balloon);
    EXPECT_EQ(params.BalloonKey, "manga_01");
    EXPECT_TRUE(params.IsFlip);
    EXPECT_EQ(params.TextColor, (Color{0.1f, 0.2f, 0.3f, 1}));

    // Set up again, the places start from the template's, not from the last balloon's.
    maker->Setup(&balloon, false);
    EXPECT_EQ(image->anchoredPosition(), imageHome - data->TextPosition);
    // Key and flip are left unset, so if either were still there after the next Setup it could
    // only come from the balloon before.
    const DecoItem plain = [] {
        DecoItem item;
        item.DecoType = DecoType::Text;
        item.Value = "plain";
        return item;
    }();
    maker->Setup(&plain, false);
    EXPECT_FALSE(Active(maker->balloonImage.Get()));
    EXPECT_FALSE(Active(maker->sizeSelectBtn.Get()));
    EXPECT_TRUE(maker->GetCoordTextParams().BalloonKey.empty());
    EXPECT_FALSE(maker->GetCoordTextParams().IsFlip);
}

// The balloon's buttons follow the item's type, not whether its picture was found. The key is
// handed back as it came, so opening a stamp whose key has no data doesn't lose it.
TEST_F(CoordTextTest, AnUnknownBalloonKeyKeepsTheKeyAndDrawsNoPicture) {
    ASSERT_NE(OpenMaker(), nullptr);
    const DecoItem balloon = Balloon("no_such_balloon", false);
    maker->Setup(&balloon, false);
    EXPECT_TRUE(Active(maker->sizeSelectBtn.Get()));
    EXPECT_EQ(maker->balloonImage->sprite(), nullptr);
    EXPECT_EQ(maker->GetCoordTextParams().BalloonKey, "no_such_balloon");
}

// ---- suggestions

CoordText::Rows Suggestions() {
    using namespace Tamsine::UI;
    // Two headings with one tag under each, giving the four rows and two tag cells that the test
    // counts. The 12 of the first tag is what the picture test looks for as "12件".
    return {std::make_shared<HeaderItem::Data>(1, "キャンペーン中"),
            std::make_shared<UserListHashTagItemData>(2, 10, "夏コーデ", 12, true, TagDataType::Campaign, false),
            std::make_shared<HeaderItem::Data>(3, "履歴"),
            std::make_shared<UserListHashTagItemData>(4, 11, "ゆめかわ", 3, true, TagDataType::History, false)};
}

TEST_F(CoordTextTest, TheSuggestionRowsAreDrawnFromTheTopAndEveryTagCellMayDeleteACampaign) {
    // Hashtag cells made here start not allowed to delete a campaign, so the maker's own grant shows.
    using Tamsine::UI::UserListHashTagItem;
    // The real template has to be registered before it can be looked up, and its replacement has
    // to be in place before the maker builds any cell.
    Tamsine::UI::RegisterHashTagRowCellTemplates();
    // Holding the shared source keeps the real builder alive after the registry entry is replaced;
    // both the wrapper and Restore use it.
    const auto real = Engine::Templates::Find(UserListHashTagItem::TemplatePath);
    ASSERT_NE(real, nullptr);
    // The wrapper builds the real cell and then only clears the flag. The null checks let a
    // builder that gives no object or no such cell pass through unchanged.
    Engine::Templates::Register(UserListHashTagItem::TemplatePath, [real](Engine::Transform* parent) {
        Engine::GameObject* root = real->builder(parent);
        if (auto* cell = root ? root->GetComponent<UserListHashTagItem>() : nullptr) cell->CanDeleteCampaign = false;
        return root;
    });
    // A destructor puts the real template back even when an ASSERT leaves the test early. Without
    // it, tests run later in the same process would get cells with the flag cleared.
    struct Restore {
        std::shared_ptr<const Engine::Detail::TemplateSource> real;
        ~Restore() { Engine::Templates::Register(UserListHashTagItem::TemplatePath, real->builder); }
    } restore{real};
    ASSERT_NE(OpenMaker(), nullptr);
    maker->Setup(nullptr, true);
    maker->UpdateList(Suggestions());
    // The list needs some frames before its cells match the new rows, and the same holds for the
    // empty list further down.
    clock.AdvanceFrames(3);
    const auto cells = maker->hashTagListView->ActiveCells();
    ASSERT_EQ(cells.size(), 4u);
    // Hides the fixture's member of the same name inside this test. The count matters because
    // heading cells fail the cast and are skipped: with no tag cells at all, the loop would check
    // nothing and still pass.
    int tags = 0;
    for (auto* cell : cells)
        if (auto* tag = dynamic_cast<Tamsine::UI::UserListHashTagItem*>(cell)) {
            ++tags;
            EXPECT_TRUE(tag->CanDeleteCampaign);
        }
    EXPECT_EQ(tags, 2);
    EXPECT_EQ(maker->ListRows().size(), 4u);
    maker->UpdateList({});
    clock.AdvanceFrames(3);
    EXPECT_TRUE(maker->hashTagListView->ActiveCells().empty());
}

// ---- colours

struct StyleCase {
    // The style's number, cast to TextStampType when the item is made.
    std::int32_t type;
    Color font;
    Color box;
};

// Keeps two things apart: the colours the field shows and the colours the maker stores and hands
// over. A stored colour of all zeros means "use the style's", so style 3 shows white on black
// while the parameters still say transparent.
TEST_F(CoordTextTest, ATransparentBlackTextShowsItsStylesColoursWhileTheStoredOnesStay) {
    ASSERT_NE(OpenMaker(), nullptr);
    for (const StyleCase& c : {StyleCase{0, White, Clear}, StyleCase{1, Black, Clear}, StyleCase{2, Black, White},
                               StyleCase{3, White, Black}, StyleCase{7, Black, White}}) {
        // The colours stay unset on purpose, since zeros in both are what bring in the style's
        // colours.
        DecoItem item;
        item.DecoType = DecoType::Text;
        item.TextStampType = static_cast<Tamsine::TextStampType>(c.type);
        item.Value = "style";
        maker->Setup(&item, false);
        EXPECT_EQ(Field()->FontColor(), c.font) << c.type;
        EXPECT_EQ(Field()->BackGroundColor(), c.box) << c.type;
        EXPECT_EQ(maker->SelectedTextColor(), Clear) << c.type;
        EXPECT_EQ(maker->SelectedTextBgColor(), Clear) << c.type;
        EXPECT_EQ(maker->GetCoordTextParams().TextType, c.type);
        EXPECT_EQ(maker->GetCoordTextParams().TextColor, Clear);
    }
    // A colour of its own shows as it is, whatever the style.
    maker->ChangeTextColor({1, 0, 0, 1}, {0, 0, 1, 0.5f}, 3);
    // Style 3 by itself would show white on black, so red on half-clear blue proves that the given
    // colours win.
    EXPECT_EQ(Field()->FontColor(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(Field()->BackGroundColor(), (Color{0, 0, 1, 0.5f}));
    // Just above the limit is a colour of its own.
    maker->ChangeTextColor({0, 0, 0, 2e-5f}, Clear, 3);
    // Black with an alpha of 0.00002 can't be told from transparent by eye, yet it counts as a
    // chosen colour and style 3's white is not used.
    EXPECT_EQ(Field()->FontColor(), (Color{0, 0, 0, 2e-5f}));
}

// ---- buttons, frames, keyboard

TEST_F(CoordTextTest, TheCreateButtonHandsOverWhatTheMakerHoldsUnlessDisabled) {
    ASSERT_NE(OpenMaker(), nullptr);
    const DecoItem balloon = Balloon("simple_01", false);
    maker->Setup(&balloon, false);
    Replace("できた");
    maker->SetTextSize(TextSize::M);
    maker->PressCreate();
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].Text, "できた");
    EXPECT_EQ(created[0].TextSize, TextSize::M);
    EXPECT_EQ(created[0].BalloonKey, "simple_01");
    EXPECT_EQ(Field()->FontSize(), 36);

    // There are two separate switches, and either one alone stops the press. Interactable is
    // turned back on before enabled is turned off, so the press after that is stopped by enabled
    // alone. The count moves to 2 only when both are on again.
    maker->SetTextCreateInteractable(false);
    EXPECT_FALSE(maker->IsCreateInteractable());
    maker->PressCreate();
    maker->SetTextCreateInteractable(true);
    maker->SetTextCreateEnabled(false);
    EXPECT_FALSE(maker->IsCreateEnabled());
    maker->PressCreate();
    EXPECT_EQ(created.size(), 1u);
    maker->SetTextCreateEnabled(true);
    maker->PressCreate();
    EXPECT_EQ(created.size(), 2u);
}

TEST_F(CoordTextTest, EachOptionButtonHidesTheOtherFramesAndFlipsItsOwn) {
    ASSERT_NE(OpenMaker(), nullptr);
    // First comes whether the colour frame is now shown. The second value is false for the plain
    // text here and true for the balloon.
    std::vector<std::pair<bool, bool>> colors;
    std::vector<bool> sizes, aligns;
    subscriptions.Add(maker->OnColorSelectObs().Subscribe([&](const std::pair<bool, bool>& v) { colors.push_back(v); }));
    subscriptions.Add(maker->OnSizeSelectObs().Subscribe([&](const bool& v) { sizes.push_back(v); }));
    subscriptions.Add(maker->OnAlignSelectObs().Subscribe([&](const bool& v) { aligns.push_back(v); }));
    // An empty name stands for no frame shown, also before any set-up.
    EXPECT_EQ(maker->ShownOptionFrame(), "");

    maker->Setup(nullptr, false);
    maker->PressColor();
    EXPECT_EQ(maker->ShownOptionFrame(), "color");
    maker->PressColor();
    EXPECT_EQ(maker->ShownOptionFrame(), "");
    EXPECT_EQ(colors, (std::vector<std::pair<bool, bool>>{{true, false}, {false, false}}));
    maker->PressSize();
    EXPECT_TRUE(sizes.empty()) << "hidden for a plain text";

    const DecoItem balloon = Balloon("simple_01", false);
    maker->Setup(&balloon, false);
    maker->PressColor();
    maker->PressSize();
    EXPECT_EQ(maker->ShownOptionFrame(), "size");
    maker->PressAlign();
    EXPECT_EQ(maker->ShownOptionFrame(), "align");
    maker->ResetColorOptionSelectFrame();
    EXPECT_EQ(maker->ShownOptionFrame(), "");
    // The last colour event is still the one that opened the frame, although the size button has
    // closed it since. A frame closed by another button, or by the reset, sends nothing; only a
    // press on its own button does. That is also why `sizes` and `aligns` hold a single true.
    EXPECT_EQ(colors.back(), (std::pair<bool, bool>{true, true}));
    EXPECT_EQ(sizes, (std::vector<bool>{true}));
    EXPECT_EQ(aligns, (std::vector<bool>{true}));
}

TEST_F(CoordTextTest, TheFieldIsFocusedWhenMadeAndTheInputAreaFollowsTheKeyboardUnlessIgnored) {
    // Set before the maker opens, because the expected heights come from it: 0.4 of 2668 is
    // 1067.2, reported as the whole number 1067.
    Engine::Screen::SetResolution(1500, 2668);
    clock.Advance();
    ASSERT_NE(OpenMaker(), nullptr);
    std::vector<float> heights;
    int opened = 0;
    subscriptions.Add(maker->OnKeyboardHeightChangedObs().Subscribe([&](const float& h) { heights.push_back(h); }));
    subscriptions.Add(maker->OnKeyboardOpenObs().Subscribe([&](Engine::Rx::Unit) { ++opened; }));
    maker->Setup(nullptr, false);
    // The native field is made, focused and answered by the keyboard over the following frames,
    // not inside Setup.
    clock.AdvanceFrames(3);
    ASSERT_TRUE(Field()->IsNativeUiCreated());
    EXPECT_TRUE(maker->IsEditTextFocused());
    ASSERT_FALSE(heights.empty());
    // The on-screen keyboard's 0.4 of 2668 pixels, on a canvas of two pixels a unit.
    EXPECT_FLOAT_EQ(heights.back(), 1067);
    EXPECT_GE(opened, 1);
    ASSERT_FLOAT_EQ(maker->GetComponentInParent<Engine::Canvas>()->scaleFactor(), 2.0f);
    const float home = 0;
    EXPECT_FLOAT_EQ(maker->BottomHeight(), 1067);
    // The bottom height is kept in pixels, while the rectangle is in canvas units: 1067 pixels at
    // a scale of 2 raise the lower edge by 533.5.
    EXPECT_FLOAT_EQ(maker->textInputRect->offsetMin().y, home + 1067 / 2.0f);

    // While this scope is open, height reports still reach subscribers but no longer move the
    // input area, so 400 is sent on and the bottom stays at 1067.
    Engine::Disposable ignore = maker->IgnoreKeyboardHeightObsScope();
    EXPECT_TRUE(maker->IsIgnoreKeyboardHeightObs());
    maker->ReportKeyboardHeight(400);
    EXPECT_FLOAT_EQ(heights.back(), 400) << "reported all the same";
    EXPECT_FLOAT_EQ(maker->BottomHeight(), 1067);
    ignore.Dispose();
    maker->ReportKeyboardHeight(0);
    EXPECT_FLOAT_EQ(maker->textInputRect->offsetMin().y, home);
    // A negative height is held at 0.
    maker->ChangeBottomHeight(-5);
    EXPECT_FLOAT_EQ(maker->BottomHeight(), 0);
}

TEST_F(CoordTextTest, AHiddenFieldComesBackFocusedAndAScopeLeftOpenEndsWithTheMaker) {
    ASSERT_NE(OpenMaker(), nullptr);
    maker->Setup(nullptr, false);
    clock.AdvanceFrames(3);
    Engine::Disposable hide = maker->GetHideTextFieldScope();
    EXPECT_FALSE(maker->IsEditTextShown());
    ASSERT_NE(NativeField(), nullptr);
    EXPECT_FALSE(NativeField()->shown);
    // Focus is taken away while the field is hidden, so having it afterwards can only come from
    // closing the scope.
    maker->SetEditTextFocus(false);
    hide.Dispose();
    EXPECT_TRUE(maker->IsEditTextShown());
    EXPECT_TRUE(NativeField()->shown);
    EXPECT_TRUE(maker->IsEditTextFocused());
    // Focus has to be the last call to the platform, following the one that shows the field again.
    EXPECT_EQ(native->Calls().back().method, "focus");

    // This scope deliberately outlives the maker it came from.
    Engine::Disposable left = maker->GetHideTextFieldScope();
    Await(layers->RemoveAsync(true, LayerType::Middle, {SubLayerType::CoordText}));
    clock.Advance();
    // Removing the maker makes calls of its own; they are cleared so that the empty list speaks
    // only for the late Dispose.
    native->ClearCalls();
    left.Dispose();
    EXPECT_TRUE(native->Calls().empty()) << "nothing reaches the field after the maker is gone";
}

// ---- the colour panel

class ColorPanelTest : public TextMakerFixture {
protected:
    // Opens the panel during construction, where gtest's ASSERT macros can't be used, so each test
    // starts by asserting that the panel is there.
    ColorPanelTest() {
        panel = Keep(Await(layers->AddFirstAsync<CoordTextColor>(LayerType::Middle, SubLayerType::CoordTextColor)));
        clock.AdvanceSeconds(0.3);
        config = Tamsine::CoordTextColorConfiguration::Load();
    }
    // Gives the colours in cell order: basic, then pastel, with transparent in front for the
    // background. The same colour therefore sits one place later in the background list: white is
    // cell 0 for the text and cell 1 for the background.
    std::vector<Color> Expected(bool background) const {
        std::vector<Color> colors;
        if (background) colors.push_back(Clear);
        for (const Color& c : config->BasicColors()) colors.push_back(c);
        for (const Color& c : config->PastelColors()) colors.push_back(c);
        return colors;
    }
    CoordTextColor* panel = nullptr;
    std::shared_ptr<const Tamsine::CoordTextColorConfiguration> config;
};

TEST_F(ColorPanelTest, BothListsComeFromTheConfigurationAndTheBackgroundsStartsTransparent) {
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(panel->TextColors(), Expected(false));
    EXPECT_EQ(panel->BgColors(), Expected(true));
    EXPECT_EQ(panel->TextColorRp(), White) << "the first cell, white";
    EXPECT_EQ(panel->TextBgColorRp(), Clear);
    EXPECT_EQ(panel->textColorList->basicColorRoot->childCount(), config->BasicColors().size());
    // The transparent cell sits under the basic colours' root, hence one child more than the
    // configuration has.
    EXPECT_EQ(panel->textBgColorList->basicColorRoot->childCount(), config->BasicColors().size() + 1);
    EXPECT_EQ(panel->textColorList->pastelColorRoot->childCount(), config->PastelColors().size());
    // White and transparent draw their own pictures, every other colour tints the colour picture.
    const auto& bg = panel->textBgColorList->Cells();
    // Guards the fixed indexes below, which expect transparent, white and black as the first three
    // cells.
    ASSERT_GE(bg.size(), 4u);
    EXPECT_TRUE(bg[0]->noneImage->activeSelf());
    EXPECT_FALSE(bg[0]->colorImage->gameObject()->activeSelf());
    EXPECT_TRUE(bg[1]->whiteImage->activeSelf());
    EXPECT_FALSE(bg[1]->colorImage->gameObject()->activeSelf());
    EXPECT_TRUE(bg[2]->colorImage->gameObject()->activeSelf());
    EXPECT_EQ(bg[2]->colorImage->color(), Black);
    EXPECT_FALSE(bg[2]->whiteImage->activeSelf());
    EXPECT_TRUE(bg[0]->IsSelected());
}

TEST_F(ColorPanelTest, SetUpSelectsByColourAndAnUnknownColourKeepsTheSelection) {
    ASSERT_NE(panel, nullptr);
    // The text list has no transparent cell in front, so the configuration's index 3 is also the
    // cell's index.
    const Color red = config->BasicColors().at(3);
    panel->Setup(red, White, false);
    EXPECT_EQ(panel->TextColorRp(), red);
    EXPECT_EQ(panel->TextBgColorRp(), White);
    EXPECT_TRUE(panel->textColorList->Cells()[3]->IsSelected());
    EXPECT_FALSE(panel->textColorList->Cells()[0]->IsSelected()) << "one frame at a time";
    // Within the tolerance is the same colour; a colour no cell has changes nothing.
    panel->Setup({red.r + 1e-6f, red.g, red.b, red.a}, {0.123f, 0.456f, 0.789f, 1}, false);
    EXPECT_EQ(panel->TextColorRp(), red);
    EXPECT_EQ(panel->TextBgColorRp(), White);
    EXPECT_FALSE(panel->IsTabHidden());
    panel->Setup(red, White, true);
    EXPECT_TRUE(panel->IsTabHidden()) << "a balloon has no background";
}

TEST_F(ColorPanelTest, AnyColourSelectedGivesEachListsSelectionThenEveryChange) {
    ASSERT_NE(panel, nullptr);
    int count = 0;
    subscriptions.Add(panel->AnyColorSelectedObs().Subscribe([&](Engine::Rx::Unit) { ++count; }));
    // Subscribing delivers two events at once, one for the selection each list already has, so the
    // counts below start from 2.
    EXPECT_EQ(count, 2);
    panel->TapTextColor(4);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(panel->TextColorRp(), config->BasicColors().at(4));
    EXPECT_TRUE(panel->textColorList->Cells()[4]->IsSelected());
    EXPECT_FALSE(panel->textColorList->Cells()[0]->IsSelected());
    panel->TapBgColor(12);
    EXPECT_EQ(count, 3) << "the background list is not shown";
    // Taps on the background list count only while its tab is open, so the tab is switched before
    // trying the same cell again.
    panel->TapTab(CoordTextColor::TabType::TextBgColor);
    panel->TapBgColor(0);
    EXPECT_EQ(count, 3) << "already selected: no change";
    panel->TapBgColor(12);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(panel->TextBgColorRp(), Expected(true).at(12));
    // Index 999 has no cell and is ignored, leaving the count at 4. The Setup after it moves both
    // lists, the text from cell 4 to white and the background from cell 12 to transparent, which
    // adds two and gives 6.
    panel->TapBgColor(999);
    panel->Setup(White, Clear, false);
    EXPECT_EQ(count, 6);
}

// Exactly one list is active at a time, and the text colours are the one shown at the start.
TEST_F(ColorPanelTest, TheTabsSwitchTheListShown) {
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->tab->TabItems().size(), 2u);
    EXPECT_TRUE(panel->textColorList->gameObject()->activeSelf());
    EXPECT_FALSE(panel->textBgColorList->gameObject()->activeSelf());
    panel->TapTab(CoordTextColor::TabType::TextBgColor);
    EXPECT_EQ(panel->CurrentTab(), CoordTextColor::TabType::TextBgColor);
    EXPECT_FALSE(panel->textColorList->gameObject()->activeSelf());
    EXPECT_TRUE(panel->textBgColorList->gameObject()->activeSelf());
    EXPECT_GT(panel->RootScreenHeight(), 0);
}

// Runs on the base fixture because ColorPanelTest would already have opened a panel before the
// inset is set. The inset is cut to whole pixels, not rounded: 34.7 adds 34 to the layout's own
// 20, making 54 and not 55.
TEST_F(TextMakerFixture, TheColourListsGrowByTheBottomInsetInWholePixels) {
    Tamsine::AbstractSubLayer::SetStaticMethod(nullptr, {0, 34.7f, 0, 0});
    auto* panel = Keep(Await(layers->AddFirstAsync<CoordTextColor>(LayerType::Middle, SubLayerType::CoordTextColor)));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->textColorList->verticalLayoutGroup->padding().bottom, 20 + 34);
    EXPECT_EQ(panel->textBgColorList->verticalLayoutGroup->padding().bottom, 20 + 34);
}

// ---- the size and alignment panels

struct OptionCase {
    SubLayerType kind;
    CoordTextOption::OptionType type;
    const char* title;
    // Also gives the test its edges: the last valid index is one less, and the number itself is
    // the first invalid index.
    std::size_t buttons;
};

TEST_F(CoordTextTest, TheOptionPanelsCheckOneButtonAndReportTaps) {
    for (const OptionCase& c : {OptionCase{SubLayerType::CoordTextSize, CoordTextOption::OptionType::TextSize, "サイズ", 4},
                                OptionCase{SubLayerType::CoordTextAlign, CoordTextOption::OptionType::TextAlign, "配置", 3}}) {
        auto* panel = Keep(Await(layers->AddFirstAsync<CoordTextOption>(LayerType::Middle, c.kind)));
        ASSERT_NE(panel, nullptr);
        // Lets the panel finish opening before its buttons are counted and tapped.
        clock.AdvanceSeconds(0.3);
        std::vector<std::pair<CoordTextOption::OptionType, std::int32_t>> taps;
        Engine::Disposable sub = panel->SelectedObs().Subscribe(
            [&](const std::pair<CoordTextOption::OptionType, std::int32_t>& v) { taps.push_back(v); });
        EXPECT_EQ(panel->buttonList.size(), c.buttons);
        // Setup marks button 1 without reporting it, as the list of taps below has no entry for
        // it.
        panel->Setup(c.type, 1);
        EXPECT_EQ(panel->Title(), c.title);
        EXPECT_EQ(panel->CheckedIndex(), 1);
        panel->Tap(static_cast<std::int32_t>(c.buttons) - 1);
        EXPECT_EQ(panel->CheckedIndex(), static_cast<std::int32_t>(c.buttons) - 1);
        panel->Tap(0);
        // One past the last button, for example index 4 of the size panel's 0 to 3. It neither
        // moves the check mark nor is reported, so button 0 stays checked.
        panel->Tap(static_cast<std::int32_t>(c.buttons));
        EXPECT_EQ(panel->CheckedIndex(), 0);
        EXPECT_EQ(taps, (std::vector<std::pair<CoordTextOption::OptionType, std::int32_t>>{
                            {c.type, static_cast<std::int32_t>(c.buttons) - 1}, {c.type, 0}}));
        EXPECT_GT(panel->RootScreenHeight(), 0);
        // The callback holds a reference to `taps`, a variable of this round of the loop, so it is
        // ended before the panel is removed.
        sub.Dispose();
        Await(layers->RemoveAsync(true, LayerType::Middle, {c.kind}));
    }
}

// ---- pictures

class TextMakerPictureTest : public TextMakerFixture {
protected:
    // Asks for the field that the UI draws itself, since typed text can be read from a rendered
    // picture only if the renderer draws it.
    TextMakerPictureTest() : TextMakerFixture(true) {}
    void SetUp() override {
        // Skipping in SetUp keeps the test body from running, so machines without the OCR data
        // report a skip and not a failure.
        if (!ScreenText::Available()) GTEST_SKIP() << "tesseract with Japanese data is not installed";
        Engine::CameraRenderer::Install();
        Engine::CanvasDrawSource::Install();
    }
    // gtest calls this after a skip too, so it can run when SetUp never installed the renderer.
    void TearDown() override { Engine::CameraRenderer::Install(false); }

    // Waits ten frames for pending layout and animation, renders once and saves the result. The
    // name becomes part of the file name, so two pictures with the same name would overwrite each
    // other.
    std::filesystem::path Shot(const std::string& name) {
        clock.AdvanceFrames(10);
        Engine::CameraRenderer::RenderFrame();
        const auto file = ScreenText::PictureFolder() / ("coord_text_" + name + ".png");
        // EXPECT is used because ASSERT can't stand in a function that returns a value; the path
        // is returned even if writing failed.
        EXPECT_TRUE(Engine::Screenshot::WritePng(file.string()));
        return file;
    }
};

TEST_F(TextMakerPictureTest, TheMakerDrawsTheTypedTextAndEachPanelItsLabels) {
    ASSERT_NE(OpenMaker(), nullptr);
    const DecoItem balloon = Balloon("simple_01", false);
    maker->Setup(&balloon, false);
    maker->SetTextSize(TextSize::M);
    // Transparent colours with style 2 show black text on a white box, which gives the OCR a clear
    // contrast to read.
    maker->ChangeTextColor(Clear, Clear, 2);
    maker->SetText("ゆめかわ");
    EXPECT_TRUE(ScreenText::Shows(Shot("typed"), {"完了", "ゆめかわ", "大きさ", "揃え"}));

    // The panel joins the maker on the same layer and doesn't replace it, so the maker's text and
    // its button are looked for in the picture as well.
    auto* colors = Keep(Await(layers->AddAsync<CoordTextColor>(LayerType::Middle, SubLayerType::CoordTextColor)));
    ASSERT_NE(colors, nullptr);
    colors->Setup(White, Clear, false);
    EXPECT_TRUE(ScreenText::Shows(Shot("color"), {"テキスト", "ゆめかわ", "完了"}));
    colors->TapTab(CoordTextColor::TabType::TextBgColor);
    EXPECT_TRUE(ScreenText::Shows(Shot("color_background"), {"背景", "ゆめかわ"}));
    // Each panel is taken away before the next opens, so that its labels can't be read in a later
    // picture.
    Await(layers->RemoveAsync(true, LayerType::Middle, {SubLayerType::CoordTextColor}));

    auto* size = Keep(Await(layers->AddAsync<CoordTextOption>(LayerType::Middle, SubLayerType::CoordTextSize)));
    ASSERT_NE(size, nullptr);
    size->Setup(CoordTextOption::OptionType::TextSize, 0);
    EXPECT_TRUE(ScreenText::Shows(Shot("size"), {"サイズ", "LL"}));
    Await(layers->RemoveAsync(true, LayerType::Middle, {SubLayerType::CoordTextSize}));
    // Turns the balloon into a new hashtag, because the suggestion list is shown for a hashtag
    // only.
    maker->Setup(nullptr, true);
    maker->UpdateList(Suggestions());
    EXPECT_TRUE(ScreenText::Shows(Shot("hashtag"), {"キャンペーン中", "夏コーデ", "12件", "履歴"}));

    auto* align = Keep(Await(layers->AddAsync<CoordTextOption>(LayerType::Middle, SubLayerType::CoordTextAlign)));
    ASSERT_NE(align, nullptr);
    align->Setup(CoordTextOption::OptionType::TextAlign, 1);
    EXPECT_TRUE(ScreenText::Shows(Shot("align"), {"配置", "中央"}));
}

}  // namespace
}  // namespace CoordTextTest
