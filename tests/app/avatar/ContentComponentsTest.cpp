/*
 * Tests the components that avatar items carry: the weighted draw of GlimmController, the colour
 * texts of GlimmColorTransFlag, and the way components are read from item templates. The template
 * tests wrap component JSON in a small document, read it, instantiate it and inspect the resulting
 * object, then capture that object and write it back to text. The template kinds are registered
 * once, before the first of these tests reads a document. Malformed fields have to fail during
 * reading.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/avatar/content/ContentTemplateKinds.h"
#include "app/avatar/content/GlimmColorTransFlag.h"
#include "app/avatar/content/GlimmController.h"
#include "app/avatar/content/GlimmItemOption.h"
#include "app/avatar/content/RightDirectionParam.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Random.h"
#include "engine/core/TestClock.h"
#include "engine/scene/DataTemplate.h"
#include "engine/scene/GameObject.h"

namespace ContentComponentsTesting {

using Engine::Color;

TEST(GlimmControllerTest, DrawsEachIndexByItsWeight) {
    // A fixed seed makes the draws repeat from run to run, so the tolerances below can't fail by
    // chance now and then.
    Engine::Random::InitState(58);
    const std::array<std::int32_t, 3> weights{0, 3, 1};
    std::array<int, 3> counts{};
    constexpr int Draws = 8000;
    // at() checks the index: a draw of -1 becomes a huge size_t and throws, instead of writing
    // outside the array.
    for (int i = 0; i < Draws; ++i) ++counts.at(static_cast<std::size_t>(GlimmController::getProbavilityIndex(weights)));
    EXPECT_EQ(counts[0], 0);
    // Weight 3 out of a total of 4 is 0.75. The tolerance of 0.03 is about six standard deviations
    // at 8000 draws.
    EXPECT_NEAR(static_cast<double>(counts[1]) / Draws, 0.75, 0.03);
    EXPECT_NEAR(static_cast<double>(counts[2]) / Draws, 0.25, 0.03);
}

TEST(GlimmControllerTest, HugeWeightsNeedNoMemoryOfTheirSize) {
    Engine::Random::InitState(7);
    constexpr std::int32_t Big = std::numeric_limits<std::int32_t>::max();
    // The three large weights add up to 6442450941, beyond 32 bits, so the total needs a wider
    // type. A table with one entry per unit of weight would be just as far out of reach.
    const std::vector<std::int32_t> weights{Big, 0, Big, Big};
    std::array<int, 4> counts{};
    for (int i = 0; i < 3000; ++i) ++counts.at(static_cast<std::size_t>(GlimmController::getProbavilityIndex(weights)));
    EXPECT_EQ(counts[1], 0);
    // Three equal weights share 3000 draws, about 1000 each.
    for (std::size_t i : {0u, 2u, 3u}) EXPECT_NEAR(counts[i], 1000, 120) << i;
    // With a single non-zero weight the result is certain, whatever the random number.
    const std::vector<std::int32_t> one{0, 0, 1'000'000'000};
    EXPECT_EQ(GlimmController::getProbavilityIndex(one), 2);
}

TEST(GlimmControllerTest, RefusesWeightsThatDescribeNoDraw) {
    // No weights, no positive weight, a negative weight even though the total is 4, and one weight
    // more than the limit.
    const std::vector<std::vector<std::int32_t>> cases = {
        {},
        {0, 0, 0},
        {3, -1, 2},
        std::vector<std::int32_t>(GlimmController::MaxWeights + 1, 1),
    };
    for (const auto& weights : cases) {
        SCOPED_TRACE(weights.size());
        try {
            // Written as try and catch because the test also looks at the exception's parameter
            // name. An exception of another type leaves the loop and fails the test.
            GlimmController::getProbavilityIndex(weights);
            ADD_FAILURE() << "accepted";
        } catch (const Engine::ArgumentException& e) {
            EXPECT_EQ(e.ParamName(), "probability");
        }
    }
    // Exactly MaxWeights entries must still be accepted, which pins the limit from the other side.
    const std::vector<std::int32_t> most(GlimmController::MaxWeights, 1);
    const std::int32_t index = GlimmController::getProbavilityIndex(most);
    EXPECT_GE(index, 0);
    EXPECT_LT(index, static_cast<std::int32_t>(GlimmController::MaxWeights));
}

void ExpectColor(const Color& actual, const Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-6f);
    EXPECT_NEAR(actual.g, expected.g, 1e-6f);
    EXPECT_NEAR(actual.b, expected.b, 1e-6f);
    EXPECT_NEAR(actual.a, expected.a, 1e-6f);
}

TEST(GlimmColorTransFlagTest, ColorSpecifyReadsEachTextAsAnHtmlColour) {
    Engine::TestClock clock;
    auto* node = Engine::GameObject::Create("item");
    auto* flag = node->AddComponent<GlimmColorTransFlag>();
    EXPECT_FALSE(flag->MultiColor());
    EXPECT_TRUE(flag->ColorSpecify().empty());
    EXPECT_EQ(flag->BlendTex3(), GlimmColorTransFlag::BlendTexture3::OUTLINE);

    // Each inner pair holds two texts, with or without a leading "#". Eight digits carry alpha, so
    // the final 80 is 128 / 255, and text that is no colour reads as transparent black instead of
    // throwing.
    flag->SetColorSpecify({{{"ff0000", "#00FF0080"}}, {{"red", "not a colour"}}, {{"#abc", ""}}});
    EXPECT_TRUE(flag->MultiColor());
    const auto colors = flag->ColorSpecify();
    ASSERT_EQ(colors.size(), 3u);
    ExpectColor(colors[0][0], {1, 0, 0, 1});
    ExpectColor(colors[0][1], {0, 1, 0, 128.0f / 255});
    // "#" goes in front of a name too, so a name reads as no colour.
    ExpectColor(colors[1][0], {0, 0, 0, 0});
    ExpectColor(colors[1][1], {0, 0, 0, 0});
    // In the three-digit form each digit is doubled: a becomes AA, which is 170 / 255.
    ExpectColor(colors[2][0], {0xAA / 255.0f, 0xBB / 255.0f, 0xCC / 255.0f, 1});
    ExpectColor(colors[2][1], {0, 0, 0, 0});
    Engine::Object::DestroyImmediate(node);
}

// The content kinds name no textures or sounds.
class NoResourcesOfContent final : public Engine::DataTemplateResources {
public:
    std::shared_ptr<Engine::Texture2D> Texture(const std::string&) const override { return nullptr; }
    std::shared_ptr<Engine::AudioClip> Sound(const std::string&) const override { return nullptr; }
};

class ContentTemplateKindsTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, ahead of the first test, so the kinds are known before any
    // document is read.
    static void SetUpTestSuite() { Tamsine::ContentTemplateKinds::Register(); }
    static std::string Document(const std::string& components) {
        // The text goes into the JSON array as it is, so callers can pass several components but
        // must put the commas between them.
        return R"({"template":1,"name":"C00001-A-001-dress01","root":{"name":"root","components":[)" + components + "]}}";
    }
    Engine::TestClock clock;
};

TEST_F(ContentTemplateKindsTest, ItemTemplatesCarryTheContentComponents) {
    const std::string text = Document(
        R"({"type":"RightDirectionParam","isRightDirection":true,"positionX":0.5,"positionY":-1,"rotationZ":30},)"
        R"({"type":"GlimmColorTransFlag","m_IsColorTrans":true,"m_IsHairAbsorb":true,"m_BlendTex3":2,)"
        R"("m_colorSpecify":["ff0000","#0000ff","00ff00","nothing"]},)"
        R"({"type":"GlimmItemOption","m_itemType":13,"m_hidePart":[4,13],"m_srcColor":["#FF000080"]},)"
        R"({"type":"GlimmController"})");
    auto document = std::make_shared<Engine::DataTemplateDocument>(Engine::DataTemplateReader::Read(text, nullptr));
    auto objectTemplate = Engine::DataTemplate::Make(document, std::make_shared<NoResourcesOfContent>());
    Engine::GameObject* root = objectTemplate.Instantiate();

    auto* direction = root->GetComponent<Brivel::ProjectRJ::RightDirectionParam>();
    ASSERT_NE(direction, nullptr);
    EXPECT_TRUE(direction->IsRightDirection());
    EXPECT_FLOAT_EQ(direction->PositionX(), 0.5f);
    EXPECT_FLOAT_EQ(direction->PositionY(), -1);
    EXPECT_FLOAT_EQ(direction->RotationZ(), 30);

    auto* flag = root->GetComponent<GlimmColorTransFlag>();
    ASSERT_NE(flag, nullptr);
    EXPECT_TRUE(flag->IsColorTrans());
    // The document says nothing about this flag, so it shows the default.
    EXPECT_FALSE(flag->IsBodyAbsorb());
    EXPECT_TRUE(flag->IsHairAbsorb());
    // 2 is the highest value accepted; the test below has 3 refused.
    EXPECT_EQ(flag->BlendTex3(), GlimmColorTransFlag::BlendTexture3::MAX);
    // The flat list of four texts is stored as two pairs. colorSpecify returns the texts as
    // written, "nothing" included, while ColorSpecify turns them into colours.
    ASSERT_EQ(flag->colorSpecify().size(), 2u);
    EXPECT_EQ(flag->colorSpecify()[1].Colors(), (std::vector<std::string>{"00ff00", "nothing"}));
    ExpectColor(flag->ColorSpecify()[0][1], {0, 0, 1, 1});

    auto* option = root->GetComponent<GlimmItemOption>();
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(option->itemType(), GlimmItemOption::ItemType::OUTER);
    // Item type and hide part are numbered separately: 13 is OUTER as a type but HAIR_F as a part.
    EXPECT_EQ(option->hidePart(),
              (std::vector<GlimmItemOption::HidePart>{GlimmItemOption::HidePart::HEAD, GlimmItemOption::HidePart::HAIR_F}));
    ASSERT_EQ(option->srcColor().size(), 1u);
    EXPECT_EQ(GlimmItemOption::itemPriority().at(GlimmItemOption::ItemType::OUTER), 7);
    // Not every type has a priority, so a lookup has to allow for a missing entry; at() would
    // throw for INNER.
    EXPECT_EQ(GlimmItemOption::itemPriority().count(GlimmItemOption::ItemType::INNER), 0u);
    EXPECT_NE(root->GetComponent<GlimmController>(), nullptr);

    // What is captured reads back the same.
    const auto captured = Engine::DataTemplateWriter::Capture(*root, "C00001-A-001-dress01");
    // Compares text with text: written, read and written again, the document must not change. A
    // field lost or altered in reading would show up as a difference.
    EXPECT_EQ(Engine::DataTemplateWriter::Write(Engine::DataTemplateReader::Read(
                  Engine::DataTemplateWriter::Write(captured), nullptr)),
              Engine::DataTemplateWriter::Write(captured));
    Engine::Object::DestroyImmediate(root);
}

TEST_F(ContentTemplateKindsTest, MalformedContentFieldsAreRefused) {
    // Each component breaks one rule: a colour without its partner, a number among the texts, a
    // blend value one past the last, an unknown item type, an unknown hide part, and a rotation
    // out of range.
    const char* cases[] = {
        R"({"type":"GlimmColorTransFlag","m_colorSpecify":["ff0000"]})",
        R"({"type":"GlimmColorTransFlag","m_colorSpecify":["ff0000",3]})",
        R"({"type":"GlimmColorTransFlag","m_BlendTex3":3})",
        R"({"type":"GlimmItemOption","m_itemType":17})",
        R"({"type":"GlimmItemOption","m_hidePart":[16]})",
        R"({"type":"RightDirectionParam","rotationZ":1e9})",
    };
    for (const char* component : cases) {
        SCOPED_TRACE(component);
        // The refusal has to come from reading alone; no template is made and no object
        // instantiated here.
        EXPECT_THROW(Engine::DataTemplateReader::Read(Document(component), nullptr), Engine::FormatException);
    }
    const std::string longText(Engine::DataTemplateFormat::MaxNameBytes + 1, 'f');
    // One byte over the limit is enough. The long text is the second of its pair, so the count is
    // even and only the length can be the reason.
    EXPECT_THROW(Engine::DataTemplateReader::Read(
                     Document(R"({"type":"GlimmColorTransFlag","m_colorSpecify":["ff0000",")" + longText + "\"]}"), nullptr),
                 Engine::FormatException);
}

}  // namespace ContentComponentsTesting
