/*
 * Checks how palettes are read from JSON, loaded by name from a resource folder, and pushed into
 * components that follow one entry. The parsing tests share one JSON text and compare colours
 * within a small tolerance. The store tests make a palette active, change its entries and count
 * what reaches an Image through a synchroniser. The active palette is shared state that ends with
 * the TestClock, so the clock is created first in those tests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <memory>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/Resources.h"
#include "engine/core/TestClock.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/ColorPalette.h"
#include "engine/ui/ColorPaletteStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/PaletteSynchronizer.h"
#include "tests/support/LogCapture.h"

namespace Engine {
namespace {

// Mixes the accepted spellings: hex with six or eight digits, and arrays of three or four numbers.
// The keys of "header" are out of time order on purpose, and "plain" leaves out mode, times and
// alphas to exercise the defaults.
constexpr const char* DefaultJson = R"({
  "name": "Default",
  "colors": { "text": "#336699", "fill": "#FF000080", "shadow": [0, 0, 0, 0.5], "white": [1, 1, 1] },
  "gradients": {
    "header": { "mode": "Fixed",
                "colors": [ { "color": "#0000ff", "time": 1 }, { "color": "#FF0000", "time": 0 } ],
                "alphas": [ { "alpha": 0.5, "time": 0 } ] },
    "plain": { "colors": [ { "color": [0, 1, 0] } ] }
  }
})";

// The ASSERT guards the dereferences below, but it returns only from this helper; the calling test
// carries on after a failure.
void ExpectColor(std::optional<Color> actual, Color expected) {
    ASSERT_TRUE(actual.has_value());
    EXPECT_NEAR(actual->r, expected.r, 1e-6f);
    EXPECT_NEAR(actual->g, expected.g, 1e-6f);
    EXPECT_NEAR(actual->b, expected.b, 1e-6f);
    EXPECT_NEAR(actual->a, expected.a, 1e-6f);
}

TEST(ColorPaletteTest, ReadsColoursAndGradients) {
    const auto palette = ColorPalette::FromJson(DefaultJson);
    EXPECT_EQ(palette->name(), "Default");
    // 0x33, 0x66 and 0x99 are 51, 102 and 153, so the channels are 0.2, 0.4 and 0.6. Alpha is 1
    // when the text gives none.
    ExpectColor(palette->GetColor("text"), {0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1});
    // 0x80 is 128 of 255, about 0.502, which the tolerance keeps apart from 0.5.
    ExpectColor(palette->GetColor("fill"), {1, 0, 0, 128 / 255.0f});
    ExpectColor(palette->GetColor("shadow"), {0, 0, 0, 0.5f});
    ExpectColor(palette->GetColor("white"), {1, 1, 1, 1});
    EXPECT_FALSE(palette->GetColor("header")) << "a gradient is no colour";
    EXPECT_FALSE(palette->GetColor("missing"));

    const auto header = palette->GetGradient("header");
    ASSERT_TRUE(header);
    EXPECT_EQ(header->mode(), GradientMode::Fixed);
    ASSERT_EQ(header->colorKeys().size(), 2u);
    // The JSON lists the key at time 1 first, so a 0 here shows that the keys were sorted.
    EXPECT_EQ(header->colorKeys()[0].time, 0.0f);
    // In Fixed mode a time between two keys takes the later key's colour: blue at 0.5, where
    // blending red and blue would give (0.5, 0, 0.5). The single alpha key holds for the whole
    // range.
    ExpectColor(header->Evaluate(0.5f), {0, 0, 1, 0.5f});
    ExpectColor(palette->GetGradient("plain")->Evaluate(0.3f), {0, 1, 0, 1});
    // Colours and gradients share one list of ids, sorted by name and not in file order.
    EXPECT_EQ(palette->Ids(), (std::vector<std::string>{"fill", "header", "plain", "shadow", "text", "white"}));
}

TEST(ColorPaletteTest, RefusesWhatIsNoPalette) {
    // Each text breaks one rule: valid JSON, an object at the top, a name, hex length and digits,
    // array length and element type, at least one colour key, a known mode, a colour in each key,
    // and no id shared by a colour and a gradient.
    const char* bad[] = {
        "not json",
        "[]",
        R"({"colors": {}})",
        R"({"name": "x", "colors": {"a": "#12345"}})",
        R"({"name": "x", "colors": {"a": "#GG0000"}})",
        R"({"name": "x", "colors": {"a": [1, 2]}})",
        R"({"name": "x", "colors": {"a": [1, "2", 3]}})",
        R"({"name": "x", "gradients": {"g": {"colors": []}}})",
        R"({"name": "x", "gradients": {"g": {"mode": "Smooth", "colors": [{"color": "#000000"}]}}})",
        R"({"name": "x", "gradients": {"g": {"colors": [{"time": 0}]}}})",
        R"({"name": "x", "colors": {"a": "#000000"}, "gradients": {"a": {"colors": [{"color": "#000000"}]}}})",
    };
    for (const char* json : bad) {
        SCOPED_TRACE(json);
        EXPECT_THROW(ColorPalette::FromJson(json), FormatException);
    }
}

TEST(ColorPaletteTest, LoadsPaletteResources) {
    TestClock clock;
    // The process id keeps test processes that run at the same time out of each other's folder.
    const auto root = std::filesystem::temp_directory_path() / ("palette-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Palette");
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // anything loads it.
    std::ofstream(root / "Palette" / "Default.json") << DefaultJson;
    std::ofstream(root / "Palette" / "Broken.json") << "{";
    Resources::SetRoot(root);
    Testing::LogCapture log;
    EXPECT_TRUE(ColorPalette::Load("Default"));
    EXPECT_FALSE(ColorPalette::Load("Broken"));
    EXPECT_FALSE(ColorPalette::Load("Missing"));
    EXPECT_FALSE(ColorPaletteStore::SetActivePalette("Missing"));
    // One warning each for the broken file, the missing file and the refused activation; loading
    // "Default" adds none.
    EXPECT_EQ(log.Count(LogType::Warning), 3u);
    EXPECT_TRUE(ColorPaletteStore::SetActivePalette("Default"));
    EXPECT_EQ(ColorPaletteStore::ActivePalette()->name(), "Default");
    // The root outlives this test, so it is reset before the folder it points to is deleted.
    Resources::SetRoot({});
    std::filesystem::remove_all(root);
}

// Follows an Image's colour, counting what is pushed in.
class ImageColorSynchronizer : public ColorSynchronizer {
public:
    Color GetValue() const override { return image()->color(); }
    void SetValue(const Color& value) override {
        ++pushes;
        image()->SetColor(value);
    }
    bool EqualsToCurrentValue(const Color& value) const override { return image()->color().Equals(value); }
    int pushes = 0;

private:
    Image* image() const { return gameObject()->GetComponent<Image>(); }
};

TEST(ColorPaletteStoreTest, PushesTheActivePaletteIntoSynchronisers) {
    TestClock clock;
    auto first = ColorPalette::FromJson(DefaultJson);
    auto second = std::make_shared<ColorPalette>("Night");
    second->SetColor("text", Color::black());

    GameObject* go = GameObject::CreateUI("Label");
    auto* image = go->AddComponent<Image>();
    auto* sync = go->AddComponent<ImageColorSynchronizer>();
    sync->SetPaletteId("text");
    EXPECT_EQ(sync->pushes, 0) << "no palette yet";

    ColorPaletteStore::SetActivePalette(first);
    ExpectColor(image->color(), *first->GetColor("text"));
    // Activating a palette pushes at once; no frame has to pass.
    EXPECT_EQ(sync->pushes, 1);
    // The entry changes; a change to another entry or to the same value pushes nothing.
    first->SetColor("text", Color::red());
    first->SetColor("fill", Color::blue());
    first->SetColor("text", Color::red());
    ExpectColor(image->color(), Color::red());
    EXPECT_EQ(sync->pushes, 2);

    ColorPaletteStore::SetActivePalette(second);
    ExpectColor(image->color(), Color::black());
    EXPECT_EQ(sync->pushes, 3);
    // The old palette is no longer followed.
    first->SetColor("text", Color::green());
    EXPECT_EQ(sync->pushes, 3);

    // A value already there is not pushed again; a disabled synchroniser is left alone until enabled.
    image->SetColor(Color::white());
    // The Image was set to white directly, so the entry's change from black to white finds an
    // equal value and the push is skipped.
    second->SetColor("text", Color::white());
    EXPECT_EQ(sync->pushes, 3) << "the value was already there";
    sync->SetEnabled(false);
    second->SetColor("text", Color::cyan());
    ExpectColor(image->color(), Color::white());
    sync->SetEnabled(true);
    // Enabling reads the entry again, which makes up for the change missed while disabled.
    ExpectColor(image->color(), Color::cyan());

    // An entry the active palette lacks leaves the colour as it is.
    sync->SetPaletteId("missing");
    ColorPaletteStore::SetActivePalette(first);
    // In this palette "text" is green by now, so a synchroniser still following its former id
    // would show here.
    ExpectColor(image->color(), Color::cyan());
    EXPECT_FALSE(ColorPaletteStore::GetColor("missing"));
}

// The inner block destroys the clock before the last check, which shows that the active palette
// goes with it.
TEST(ColorPaletteStoreTest, ObservesGradientsAndForgetsThePaletteAtShutdown) {
    {
        TestClock clock;
        ColorPaletteStore::SetActivePalette(ColorPalette::FromJson(DefaultJson));
        std::vector<GradientMode> seen;
        auto subscription = ColorPaletteStore::ObserveGradient("header").Subscribe(
            [&](const Gradient& g) { seen.push_back(g.mode()); });
        Gradient blend;
        ColorPaletteStore::ActivePalette()->SetGradient("header", blend);
        // Subscribing delivers the current gradient straight away, hence Fixed first; the
        // default-constructed gradient then brings Blend.
        EXPECT_EQ(seen, (std::vector<GradientMode>{GradientMode::Fixed, GradientMode::Blend}));
        subscription.Dispose();
    }
    EXPECT_FALSE(ColorPaletteStore::ActivePalette());
}

}  // namespace
}  // namespace Engine
