/*
 * Checks how a TextProvider turns keys, arguments, dates and time spans into text, and how the two
 * label classes use it. TableLocalize stands at the bottom with a small table of formats, a fixed
 * culture and a font stream; the provider reads from it, and the labels reach the provider through
 * static setters. The format table tests the provider alone, while the label tests check when a
 * text is built: at wake-up, on each set call and again when a new font arrives. LabelFixture
 * keeps its root inactive so that a test can choose the moment of waking.
 */
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/localize/ILocalizeProvider.h"
#include "app/ui/widget/ExText.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/widget/TextProvider.h"
#include "engine/core/CultureInfo.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/GameObject.h"
#include "engine/text/FontAsset.h"

namespace TextProviderTest {
namespace {

using Tamsine::UI::ExText;
using Tamsine::UI::ExTmpText;
using Tamsine::UI::SpanArguments;
using Tamsine::UI::TextArguments;
using Tamsine::UI::TextProvider;
using Tamsine::UI::TimeArguments;
using Keys = std::optional<std::vector<std::string>>;

// Texts from a table, in Japanese.
class TableLocalize final : public Tamsine::ILocalizeProvider {
public:
    // Tests push a new font through `fonts` to play a change of language.
    Engine::Rx::Observable<std::shared_ptr<Engine::FontAsset>> RefreshFontObservable() override { return fonts; }
    std::string Get(std::string_view key) const override {
        const auto found = texts.find(std::string(key));
        // A missing key gives an empty text, not an error, and the "MissingKey" case relies on
        // that.
        return found == texts.end() ? std::string() : found->second;
    }
    // The culture decides the names and separators: the weekday in "date" comes out as 金 and 12345
    // as 12,345.
    const Engine::CultureInfo* GetCulture() const override { return &Engine::CultureInfo::GetCultureInfo("ja-JP"); }
    std::shared_ptr<Engine::FontAsset> GetTmpFontAsset() const override { return font; }

    // The table can be changed, so a test can swap a text while a label is showing it. Some
    // entries are formats for a date or a span, others are composites that take the results.
    std::map<std::string, std::string> texts{
        {"count", "{0}件"},
        {"price", "{0:N0}コイン"},
        {"pair", "{0}と{1}"},
        {"first", "はじめ"},
        {"second", "おわり"},
        {"braces", "{0}"},
        {"bad", "{1}"},
        {"date", "yyyy/M/d (ddd) HH:mm"},
        {"day", "M月d日"},
        {"range", "{0}〜{1}"},
        {"clock", "HH:mm:ss"},
        {"left", "残り{0}"},
    };
    Engine::Rx::Subject<std::shared_ptr<Engine::FontAsset>> fonts;
    // Null until a test sets it, so most label tests run without a font from the language.
    std::shared_ptr<Engine::FontAsset> font;
};

Engine::DateTime At(int year, int month, int day, int hour, int minute, int second) {
    return Engine::DateTime(year, month, day, hour, minute, second);
}

struct FormatCase {
    const char* name;
    std::string id;
    // Empty braces in a table row mean no key list at all, which differs from a list that is
    // present but empty; the two optionals below work the same way.
    Keys keys;
    TextArguments args;
    std::optional<TimeArguments> timeArgs;
    std::optional<SpanArguments> spanArgs;
    std::string text;
};

class FormatTest : public ::testing::TestWithParam<FormatCase> {
protected:
    TableLocalize localize;
    // Built from `localize`, so it has to be declared after it.
    TextProvider provider{localize};
};

TEST_P(FormatTest, BuildsTheText) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(provider.Format(c.id, c.keys, c.args, c.timeArgs, c.spanArgs), c.text);
}

// With no id, the first date or span is shown by its own format: 3725 s is 1 h 2 min 5 s, so
// "01:02:05". With an id, the formatted pieces fill the placeholders, as 90 minutes do in
// "残り01:30:00". Dates take the place of plain arguments, so the 9 in "DatesWinOverArguments" never
// appears. In a key list the same arguments serve every key, which turns "braces" and "left" with
// 1 into "1残り1".
INSTANTIATE_TEST_SUITE_P(
    Table, FormatTest,
    ::testing::Values(
        FormatCase{"KeyWithArgument", "count", {}, {std::int64_t{3}}, {}, {}, "3件"},
        FormatCase{"NumberFormatInTheCulture", "price", {}, {12345.0}, {}, {}, "12,345コイン"},
        FormatCase{"TextArguments", "pair", {}, {std::string("犬"), std::string("猫")}, {}, {}, "犬と猫"},
        FormatCase{"NoArgumentsLeavesPlaceholders", "braces", {}, {}, {}, {}, "{0}"},
        FormatCase{"MissingKey", "nothing", {}, {}, {}, {}, ""},
        FormatCase{"KeyListSkipsEmptyKeys", "", Keys{{"first", "", "second"}}, {}, {}, {}, "はじめおわり"},
        FormatCase{"KeyListThenArguments", "", Keys{{"braces", "left"}}, {std::int64_t{1}}, {}, {}, "1残り1"},
        FormatCase{"NoIdNoKeys", "", {}, {std::int64_t{1}}, {}, {}, ""},
        FormatCase{"FirstDateOnly", "", {}, {}, TimeArguments{{At(2026, 1, 2, 3, 4, 5), "date"}, {At(2027, 1, 1, 0, 0, 0), "day"}},
                   {}, "2026/1/2 (金) 03:04"},
        FormatCase{"DatesIntoTheComposite", "range", {}, {},
                   TimeArguments{{At(2026, 3, 1, 0, 0, 0), "day"}, {At(2026, 3, 31, 0, 0, 0), "day"}}, {}, "3月1日〜3月31日"},
        FormatCase{"DatesWinOverArguments", "count", {}, {std::int64_t{9}}, TimeArguments{{At(2026, 5, 5, 0, 0, 0), "day"}},
                   {}, "5月5日件"},
        FormatCase{"SpanAddedToZero", "", {}, {}, {}, SpanArguments{{Engine::TimeSpan::FromSeconds(3725), "clock"}}, "01:02:05"},
        FormatCase{"SpansIntoTheComposite", "left", {}, {}, {},
                   SpanArguments{{Engine::TimeSpan::FromMinutes(90), "clock"}}, "残り01:30:00"}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

TEST(TextProviderErrorTest, AFormatThatDoesNotFitItsArgumentsIsTheCallersError) {
    TableLocalize localize;
    TextProvider provider(localize);
    // "{1}" asks for a second argument and there is only one; "range" below has two places for a
    // single date. Both throw instead of leaving a gap.
    EXPECT_THROW(provider.Format("bad", {}, {std::int64_t{1}}, {}, {}), Engine::FormatException);
    EXPECT_THROW(provider.Format("range", {}, {}, TimeArguments{{At(2026, 1, 1, 0, 0, 0), "day"}}, {}),
                 Engine::FormatException);
}

// --- the labels

class LabelFixture : public ::testing::Test {
protected:
    LabelFixture() {
        provider = std::make_shared<TextProvider>(localize);
        // The provider is static on each label class, so it is set before any label is made.
        ExTmpText::SetProvider(provider);
        ExText::SetLoadMethod(provider);
        root = Engine::GameObject::CreateUI("Labels");
        // Labels made under an inactive root do not wake, which lets a test set them up first.
        root->SetActive(false);
    }
    ~LabelFixture() override {
        // The labels go first, while the provider and the font stream they use still exist; only
        // then are the static pointers cleared, so that no later test inherits them.
        Engine::Object::DestroyImmediate(root.Get());
        ExTmpText::SetProvider(nullptr);
        ExText::SetLoadMethod(nullptr);
    }
    template <class T>
    T* Make() {
        return Engine::GameObject::CreateUI("L", root->transform())->AddComponent<T>();
    }

    // Declared first, so the engine's clock is there before the other members and is torn down
    // after them.
    Engine::TestClock clock;
    TableLocalize localize;
    std::shared_ptr<TextProvider> provider;
    Engine::ObjectRef<Engine::GameObject> root;
};

using LabelTest = LabelFixture;

TEST_F(LabelTest, TheEditorTextStaysUntilATextIsSet) {
    auto* label = Make<ExTmpText>();
    // The qualified call sets the plain text without going through the label's own SetText, so no
    // request is recorded and waking has nothing to build from.
    label->Engine::Text::SetText("editor");
    root->SetActive(true);
    EXPECT_EQ(label->text(), "editor");
    label->SetText("count", {std::int64_t{2}});
    EXPECT_EQ(label->text(), "2件");
}

TEST_F(LabelTest, TheEditorKeyIsShownAtWakeUp) {
    auto* tmp = Make<ExTmpText>();
    // SetKey is called while the label sleeps; the text is looked up when the root is activated.
    tmp->SetKey("first");
    auto* plain = Make<ExText>();
    plain->SetKey("second");
    root->SetActive(true);
    EXPECT_EQ(tmp->text(), "はじめ");
    EXPECT_EQ(plain->text(), "おわり");
}

TEST_F(LabelTest, EachSetFormRecordsItsOwnFields) {
    root->SetActive(true);
    auto* label = Make<ExTmpText>();
    label->SetText(std::vector<std::string>{"first", "second"}, {});
    label->SetText("count", {std::int64_t{1}});
    // A key list stays beside a key: the key wins.
    EXPECT_TRUE(label->request().currentKeys.has_value());
    EXPECT_EQ(label->text(), "1件");
    label->SetDateText(TimeArguments{{At(2026, 5, 5, 0, 0, 0), "day"}});
    // Setting dates clears the key and the arguments, so "count" cannot act as the composite for
    // the date.
    EXPECT_EQ(label->request().currentKey, "");
    EXPECT_TRUE(label->request().currentArgs.empty());
    EXPECT_EQ(label->text(), "5月5日");
    label->SetTimeSpanText("left", SpanArguments{{Engine::TimeSpan::FromSeconds(59), "clock"}});
    // Dates and spans replace each other, and a plain key with arguments drops the spans in turn.
    // A field left over would win over the new arguments.
    EXPECT_FALSE(label->request().timeArgs.has_value());
    EXPECT_EQ(label->text(), "残り00:00:59");
    label->SetText("pair", {std::string("a"), std::string("b")});
    EXPECT_FALSE(label->request().spanArgs.has_value());
    EXPECT_EQ(label->text(), "aとb");
}

TEST_F(LabelTest, ABadFormatThrowsAndKeepsTheText) {
    root->SetActive(true);
    auto* tmp = Make<ExTmpText>();
    auto* plain = Make<ExText>();
    tmp->SetText("count", {std::int64_t{4}});
    plain->SetText("count", {std::int64_t{4}});
    EXPECT_THROW(tmp->SetText("bad", {std::int64_t{1}}), Engine::FormatException);
    EXPECT_THROW(plain->SetText("bad", {std::int64_t{1}}), Engine::FormatException);
    // The exception reaches the caller and the label goes on showing the last text that could be
    // built.
    EXPECT_EQ(tmp->text(), "4件");
    EXPECT_EQ(plain->text(), "4件");
}

TEST_F(LabelTest, TheRichLabelFollowsTheLanguagesFont) {
    // Set before the label wakes, because the label takes the current font at that moment without
    // waiting for the stream.
    localize.font = Engine::FontAsset::LoadResource("Noto Sans");
    ASSERT_NE(localize.font, nullptr);
    auto* label = Make<ExTmpText>();
    label->SetText("count", {std::int64_t{1}});
    root->SetActive(true);
    EXPECT_EQ(label->font(), localize.font->font());

    auto next = Engine::FontAsset::LoadResource("Noto Sans CJK JP");
    ASSERT_NE(next, nullptr);
    localize.texts["count"] = "{0} items";
    // One emission does both jobs: it swaps the font and builds the text again from the recorded
    // key and argument, so the changed table entry gives "1 items".
    localize.fonts.OnNext(next);
    EXPECT_EQ(label->font(), next->font());
    EXPECT_EQ(label->text(), "1 items");

    Engine::Object::DestroyImmediate(label->gameObject());
    // A destroyed label has let go of the stream.
    localize.fonts.OnNext(localize.font);
    // This was the only label in the test, so no observer may remain on the stream after it is
    // destroyed.
    EXPECT_FALSE(localize.fonts.HasObservers());
}

}  // namespace
}  // namespace TextProviderTest
