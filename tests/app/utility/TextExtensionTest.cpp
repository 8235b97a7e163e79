#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/utility/text/TextExtension.h"
#include "engine/core/Random.h"
#include "engine/core/TestClock.h"
#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FixedAdvanceTextMeasurer.h"
#include "engine/ui/Text.h"

namespace Tamsine {
namespace {

// Every character 10 pixels wide and every line 20 high.
class TextExtensionTest : public testing::Test {
protected:
    Engine::Text* MakeText(const std::string& content, float width = 1000) {
        Engine::Screen::SetResolution(1000, 1000);
        Engine::GameObject* canvas = Engine::GameObject::CreateUI("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        Engine::GameObject* go = Engine::GameObject::CreateUI("Label", canvas->transform());
        static_cast<Engine::RectTransform*>(go->transform())->SetSizeDelta({width, 200});
        auto* text = go->AddComponent<Engine::Text>();
        text->SetMeasurer(std::make_shared<Engine::FixedAdvanceTextMeasurer>(0.5f, 1.0f));
        text->SetFontSize(20);
        text->SetText(content);
        return text;
    }

    Engine::TestClock clock;
};

TEST_F(TextExtensionTest, KeepsTheLongestPrefixThatFitsTheWidth) {
    struct Case {
        const char* text;
        float dst;
        const char* suffix;
        const char* expected;
    } cases[] = {
        // Eight characters one too wide with a one-character suffix: six and the suffix.
        {"abcdefgh", 70, "\u2026", "abcdef\u2026"},
        // All but the last element may stay.
        {"abcdefg", 65, "", "abcdef"},
        {"ab", 15, "", "a"},
        // Nothing fits: the suffix alone.
        {"abcdefgh", 5, "...", "..."},
        // Already fitting texts stay.
        {"abc", 30, "...", "abc"},
        // Elements, not units: the emoji and the accented letter stay whole.
        {"a\U0001F600be\u0301cd", 50, "", "a\U0001F600be\u0301"},
    };
    for (std::uint32_t seed : {1u, 2u}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.text) + " seed " + std::to_string(seed));
            Engine::Random::InitState(static_cast<int>(seed));
            Engine::Text* text = MakeText(c.text);
            TextExtension::DecreaseTextWithinWidth(text, c.dst, c.suffix);
            EXPECT_EQ(text->text(), c.expected);
        }
    }
}

TEST_F(TextExtensionTest, KeepsTheLongestPrefixThatFitsTheHeight) {
    for (int seed : {7, 8}) {
        Engine::Random::InitState(seed);
        // Wrapped at 50 pixels: one word a line.
        Engine::Text* text = MakeText("aaaa bbbb cccc", 50);
        ASSERT_FLOAT_EQ(text->preferredHeight(), 60);
        TextExtension::DecreaseTextWithinHeight(text, 40, "\u2026");
        EXPECT_EQ(text->text(), "aaaa bbbb\u2026");
    }
    Engine::Text* empty = MakeText("");
    TextExtension::DecreaseTextWithinHeight(empty, 0, "...");
    EXPECT_EQ(empty->text(), "");
    TextExtension::DecreaseTextWithinHeight(nullptr, 0, "...");
}

}  // namespace
}  // namespace Tamsine
