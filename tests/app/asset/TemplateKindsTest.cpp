/*
 * Tests how the app's and the engine's component kinds are read from template JSON, built into
 * game objects, captured back and written out. The kinds must be registered before a document is
 * read, which the fixture does once for its tests. Build reads a text, makes a template with a set
 * of resources and keeps the instance for TearDown. The tests compare a built tree with its
 * document, check defaults and ranges, and pin the exact text the writer produces.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "app/asset/TemplateKinds.h"
#include "app/avatar/AvatarItemConfiguration.h"
#include "app/avatar/MultiTexture.h"
#include "app/room/RoomItemObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Exceptions.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/DataTemplate.h"
#include "engine/scene/DataTemplateKinds.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

using namespace Engine;

namespace TemplateKindsTests {

// Every field of every kind away from its default, in registration order.
constexpr const char* everyKind = R"({"template":1,"name":"C00001-A-001-hair01","root":{"name":"C00001-A-001-hair01",
 "components":[
  {"type":"AvatarItemConfiguration","itemCategory":1,"hideParts":[13,4],"srcColor":["#EDEDED","#CCCCCC80"],"eyebrowColor":["#6E4123"]},
  {"type":"MultiTexture","multiTex1":"wall","multiTex2":"wall","multiTex3":"wall","multiTexE":"wall","ignoreColor":"#102030"},
  {"type":"RoomItemObject","roomItemType":5,"position":[[0,0,0],[1,2,3]],"scale":[1,0.5],"angle":[[0,0,45]],"soundAsset":"bell","previewStartAtSeconds":12.5}],
 "children":[
  {"name":"b_hair","position":[0,7.4,0],"rotation":[0,0,90],"scale":[1,-1,1],"children":[
   {"name":"hairF1","layer":"UI","components":[{"type":"SpriteRenderer","sprite":{"texture":"wall","pivot":[0.5,0],"ppu":50},
    "color":"#FF000080","sortingLayer":"Default","sortingOrder":-12,"maskInteraction":2,"flipX":true,"flipY":true,"enabled":false}]}]},
  {"name":"mask","active":false,"components":[{"type":"SpriteMask","sprite":{"texture":"wall","pivot":[0.5,0.5],"ppu":100},
   "alphaCutoff":0.5,"customRange":true,"backOrder":-5,"frontOrder":5}]}]}})";

// The package's objects: the 4×2 texture "wall" and the sound "bell".
class ResourcesOfKinds final : public DataTemplateResources {
public:
    // The objects carry the names of their entries because a capture sees only the built tree and
    // has to recover "wall" and "bell" from it. The size of 4×2 matters as well, since pivots are
    // checked in pixels.
    ResourcesOfKinds() {
        wall_ = Texture2D::Create(4, 2);
        wall_->SetName("wall");
        bell_ = AudioClip::Create("bell", 1, 8000, std::vector<float>(80, 0.0f));
    }
    std::shared_ptr<Texture2D> Texture(const std::string& entry) const override { return entry == "wall" ? wall_ : nullptr; }
    std::shared_ptr<AudioClip> Sound(const std::string& entry) const override { return entry == "bell" ? bell_ : nullptr; }

private:
    std::shared_ptr<Texture2D> wall_;
    std::shared_ptr<AudioClip> bell_;
};

class TemplateKindsTest : public ::testing::Test {
public:
    static void SetUpTestSuite() { Tamsine::TemplateKinds::Register(); }

protected:
    // Records the instance so that TearDown destroys it; a test must not destroy it as well.
    // Leaving out the resources gives those with "wall" and "bell", and a text that is refused
    // throws before anything is recorded.
    GameObject* Build(const std::string& text, std::shared_ptr<const DataTemplateResources> resources = nullptr) {
        auto document = std::make_shared<DataTemplateDocument>(DataTemplateReader::Read(text, nullptr));
        auto made = DataTemplate::Make(document, resources ? resources : std::make_shared<ResourcesOfKinds>());
        GameObject* root = made.Instantiate();
        built_.push_back(root);
        return root;
    }
    void TearDown() override {
        for (auto* root : built_) Object::DestroyImmediate(root);
    }
    std::vector<GameObject*> built_;
};

TEST_F(TemplateKindsTest, EveryKindRoundTripsThroughABuild) {
    const auto read = DataTemplateReader::Read(everyKind, nullptr);
    GameObject* root = Build(everyKind);
    // Capture is given the document's name and works out the rest from the components. A field
    // that is dropped while building or capturing falls back to its default and so differs from
    // the document.
    const auto captured = DataTemplateWriter::Capture(*root, read.name);
    // Comparing the written texts first gives a readable difference on failure; the comparison of
    // the documents then covers what the text might not show.
    EXPECT_EQ(DataTemplateWriter::Write(captured), DataTemplateWriter::Write(read));
    EXPECT_TRUE(captured == read);
}

TEST_F(TemplateKindsTest, BuildAppliesTheFieldsToTheComponents) {
    GameObject* root = Build(everyKind);
    EXPECT_EQ(root->name(), "C00001-A-001-hair01");
    auto* configuration = root->GetComponent<Tamsine::AvatarItemConfiguration>();
    ASSERT_NE(configuration, nullptr);
    EXPECT_EQ(configuration->hideParts, (std::vector<std::int32_t>{13, 4}));
    auto* room = root->GetComponent<Tamsine::RoomItemObject>();
    ASSERT_NE(room, nullptr);
    ASSERT_NE(room->SoundAsset(), nullptr);
    EXPECT_EQ(room->SoundAsset()->name(), "bell");
    // The renderer sits two levels below the room item and is disabled, so the list must search
    // the whole tree and include disabled components. The SpriteMask is not counted.
    EXPECT_EQ(room->SpriteRenderers().size(), 1u);

    Transform* hair = root->transform()->GetChild(0);
    EXPECT_EQ(hair->localPosition(), Vector3(0, 7.4f, 0));
    auto* renderer = hair->GetChild(0)->gameObject()->GetComponent<SpriteRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(renderer->sprite(), nullptr);
    EXPECT_EQ(renderer->sprite()->pixelsPerUnit(), 50.0f);
    // The document gives the pivot as a fraction, the sprite in pixels: 0.5 of the width 4 is 2,
    // and 0 of the height 2 is 0.
    EXPECT_EQ(renderer->sprite()->pivot(), Vector2(2, 0));
    EXPECT_EQ(renderer->sortingOrder(), -12);
    EXPECT_EQ(renderer->maskInteraction(), SpriteMaskInteraction::VisibleOutsideMask);
    EXPECT_FALSE(renderer->enabled());
    // The document names the layer "UI", which the engine holds as number 5.
    EXPECT_EQ(hair->GetChild(0)->gameObject()->layer(), 5);

    GameObject* mask = root->transform()->GetChild(1)->gameObject();
    EXPECT_FALSE(mask->activeSelf());
    EXPECT_EQ(mask->GetComponent<SpriteMask>()->frontSortingOrder(), 5);
}

TEST_F(TemplateKindsTest, AbsentKeysKeepTheDefaultsAndMissingObjectsStayEmpty) {
    // Knows no entry at all, so every lookup fails. The build must then leave sprite and sound
    // empty instead of throwing.
    class NoObjects final : public DataTemplateResources {
        std::shared_ptr<Texture2D> Texture(const std::string&) const override { return nullptr; }
        std::shared_ptr<AudioClip> Sound(const std::string&) const override { return nullptr; }
    };
    GameObject* root = Build(
        R"({"template":1,"name":"Bare","root":{"name":"x","components":[{"type":"SpriteRenderer","sprite":{"texture":"wall"}},
           {"type":"SpriteMask"},{"type":"MultiTexture"},{"type":"RoomItemObject","soundAsset":"bell"}]}})",
        std::make_shared<NoObjects>());
    // The root object takes the document's name, not the "x" of its own node.
    EXPECT_EQ(root->name(), "Bare");
    auto* renderer = root->GetComponent<SpriteRenderer>();
    EXPECT_EQ(renderer->sprite(), nullptr);
    EXPECT_EQ(renderer->color(), Color::white());
    EXPECT_TRUE(renderer->enabled());
    EXPECT_FLOAT_EQ(root->GetComponent<SpriteMask>()->alphaCutoff(), 0.2f);
    EXPECT_EQ(root->GetComponent<Tamsine::MultiTexture>()->ignoreColor, Color(0, 0, 0, 1));
    // The default is negative, so it cannot be confused with a preview that starts at 0 seconds.
    EXPECT_EQ(root->GetComponent<Tamsine::RoomItemObject>()->previewStartAtSeconds, -1.0f);
    EXPECT_EQ(root->GetComponent<Tamsine::RoomItemObject>()->SoundAsset(), nullptr);
}

TEST_F(TemplateKindsTest, TheAppsFieldsRefuseValuesOutOfTheirRange) {
    // Several values lie one step past what is allowed: everyKind uses roomItemType 5 and
    // maskInteraction 2, while 6 and 3 are refused here. A sorting order of 32768 is one more than
    // a signed 16-bit number holds.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"type":"AvatarItemConfiguration","hideParts":[15]})", "out of range"},
        {R"({"type":"RoomItemObject","roomItemType":6})", "out of range"},
        {R"({"type":"RoomItemObject","scale":[101]})", "out of range"},
        {R"({"type":"SpriteRenderer","maskInteraction":3})", "out of range"},
        {R"({"type":"SpriteRenderer","sortingOrder":32768})", "out of range"},
        {R"({"type":"SpriteRenderer","sortingLayer":"Nowhere"})", "no sorting layer"},
        {R"({"type":"SpriteMask","alphaCutoff":1.5})", "out of range"},
        {R"({"type":"SpriteRenderer","sprite":{"texture":"wall","ppu":0}})", "out of range"},
    };
    for (const auto& [component, refusal] : cases) {
        const std::string text = std::string(R"({"template":1,"name":"a","root":{"name":"a","components":[)") + component + "]}}";
        // Caught by hand because the message is checked too: a refusal for some other reason, such
        // as a JSON mistake in the row, must not pass. Other exception types are not caught and
        // fail the test.
        try {
            DataTemplateReader::Read(text, nullptr);
            ADD_FAILURE() << component << " was accepted";
        } catch (const FormatException& e) {
            EXPECT_NE(e.Message().find(refusal), std::string::npos) << e.Message();
        }
    }
}

TEST_F(TemplateKindsTest, TheWriterGivesTheSameBytesAndLeavesDefaultsOut) {
    const auto document = DataTemplateReader::Read(everyKind, nullptr);
    const auto written = DataTemplateWriter::Write(document);
    // Compares written text with written text, since everyKind is laid out by hand and would not
    // match the writer's spacing.
    EXPECT_EQ(DataTemplateWriter::Write(DataTemplateReader::Read(written, nullptr)), written);

    DataTemplateDocument bare;
    bare.name = "Bare";
    bare.root.name = "Bare";
    bare.root.children.push_back({});
    bare.root.children[0].name = "child";
    bare.root.children[0].position = Vector3(0.1f, 0, 0);
    // Spells out the layout: one space of indent per level and a newline at the end. The float
    // 0.1f is written as 0.1, not with the digits it has as a double; a position is written with
    // all three numbers, while rotation, scale and the other untouched fields are left out.
    EXPECT_EQ(DataTemplateWriter::Write(bare),
              "{\n \"template\": 1,\n \"name\": \"Bare\",\n \"root\": {\n  \"name\": \"Bare\",\n  \"children\": [\n   {\n"
              "    \"name\": \"child\",\n    \"position\": [\n     0.1,\n     0,\n     0\n    ]\n   }\n  ]\n }\n}\n");
}

// Stands outside the fixture and so registers the kinds itself, which lets it run alone.
// Registering the same pairs again is allowed; a second type under a taken name throws and leaves
// the first in place.
TEST(DataTemplateKindsTest, ANameStaysWithItsFirstType) {
    Tamsine::TemplateKinds::Register();
    const auto* kind = DataTemplateKinds::Find("SpriteRenderer");
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->type, std::type_index(typeid(SpriteRenderer)));
    EXPECT_EQ(DataTemplateKinds::Find(std::type_index(typeid(SpriteMask)))->name, "SpriteMask");
    EXPECT_NO_THROW(Tamsine::TemplateKinds::Register());
    // Creating the builder claims nothing yet; the conflict arises in Register, which must refuse
    // before it changes the table.
    DataKindBuilder<SpriteMask> impostor("SpriteRenderer");
    EXPECT_THROW(impostor.Register(), InvalidOperationException);
    EXPECT_EQ(DataTemplateKinds::Find("SpriteRenderer")->type, std::type_index(typeid(SpriteRenderer)));
}

}  // namespace TemplateKindsTests
