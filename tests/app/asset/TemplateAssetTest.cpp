#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/asset/AssetAudioDecoder.h"
#include "app/asset/TemplateAsset.h"
#include "app/room/RoomItemObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/TestClock.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "framework/asset/ContentPackage.h"
#include "framework/asset/PackageWriter.h"
#include "framework/asset/TextAsset.h"
#include "tests/framework/asset/ContentTestFiles.h"
#include "tests/support/LogCapture.h"

namespace Tamsine {
namespace TemplateAssetTests {

using Brivel::Asset::ContentPackage;
using Brivel::Asset::PackageEntryKind;
using Brivel::Asset::PackageWriter;

std::vector<std::uint8_t> SilentWav() {
    std::vector<std::uint8_t> file = {'R', 'I', 'F', 'F', 40, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0,
                                      0x40, 0x1f, 0, 0, 0x80, 0x3e, 0, 0, 2, 0, 16, 0, 'd', 'a', 't', 'a', 4, 0, 0, 0, 0, 0, 0, 0};
    return file;
}

std::string RoomTemplate(const std::string& name, const std::string& texture, const std::string& sound) {
    return R"({"template":1,"name":")" + name + R"(","root":{"name":"r","components":[{"type":"RoomItemObject","roomItemType":5,)"
           R"("soundAsset":")" + sound + R"("}],"children":[{"name":"FrontTop","components":[{"type":"SpriteRenderer",)"
           R"("sprite":{"texture":")" + texture + R"("}}]}]}})";
}

class TemplateAssetTest : public testing::Test {
protected:
    void SetUp() override {
        TemplateAsset::Install();
        AssetAudioDecoder::Install();
    }
    void TearDown() override {
        for (auto& package : ContentPackage::GetAllLoadedAssetBundles()) package->Unload(true);
    }

    std::shared_ptr<ContentPackage> Open(const std::string& templateText, PackageEntryKind templateKind = PackageEntryKind::Template) {
        PackageWriter writer;
        writer.Add("r00001-r-001-music01", templateKind, AssetTesting::Bytes(templateText));
        writer.Add("wall", PackageEntryKind::Texture, AssetTesting::Png(4, 2, 10, 20, 30));
        writer.Add("huge", PackageEntryKind::Texture, AssetTesting::Png(2049, 1, 10, 20, 30));
        writer.Add("bell", PackageEntryKind::Audio, SilentWav());
        writer.Add("notes", PackageEntryKind::Text, AssetTesting::Bytes("hello"));
        auto opening = ContentPackage::LoadFromMemoryAsync(writer.Write());
        EXPECT_TRUE(clock.PumpUntil([&] { return opening.isDone(); }));
        return opening.result();
    }
    template <class T>
    std::shared_ptr<T> Load(ContentPackage& package, const std::string& entry) {
        auto request = package.LoadAssetAsync<T>(entry);
        EXPECT_TRUE(clock.PumpUntil([&] { return request.isDone(); }));
        return request.result();
    }

    Engine::TestClock clock;
};

TEST_F(TemplateAssetTest, ATemplateEntryLoadsWithTheTexturesAndSoundsOfItsPackage) {
    auto package = Open(RoomTemplate("R00001-R-001-music01", "wall", "bell"));
    ASSERT_TRUE(package);
    auto asset = Load<TemplateAsset>(*package, "r00001-r-001-music01");
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->name(), "r00001-r-001-music01");
    EXPECT_EQ(asset->id(), "R00001-R-001-music01");

    Engine::GameObject* first = asset->Instantiate();
    Engine::GameObject* second = asset->Instantiate();
    EXPECT_EQ(first->name(), "R00001-R-001-music01");
    auto* renderer = first->transform()->GetChild(0)->gameObject()->GetComponent<Engine::SpriteRenderer>();
    ASSERT_TRUE(renderer && renderer->sprite());
    // The package's own texture object, shared by every instance.
    auto texture = Load<Engine::Texture2D>(*package, "wall");
    EXPECT_EQ(renderer->sprite()->texture(), texture.get());
    EXPECT_EQ(second->transform()->GetChild(0)->gameObject()->GetComponent<Engine::SpriteRenderer>()->sprite()->texture(),
              texture.get());
    auto* room = first->GetComponent<RoomItemObject>();
    ASSERT_TRUE(room && room->SoundAsset());
    EXPECT_EQ(room->SoundAsset()->name(), "bell");
    Engine::Object::DestroyImmediate(first);
    Engine::Object::DestroyImmediate(second);
}

TEST_F(TemplateAssetTest, OtherPairingsAndRefusedDocumentsYieldNone) {
    Engine::Testing::LogCapture log;
    auto good = Open(RoomTemplate("R00001-R-001-music01", "wall", "bell"));
    EXPECT_EQ(Load<Brivel::Asset::TextAsset>(*good, "r00001-r-001-music01"), nullptr);
    EXPECT_EQ(Load<TemplateAsset>(*good, "notes"), nullptr);
    EXPECT_EQ(Load<TemplateAsset>(*good, "wall"), nullptr);
    good->Unload(true);

    auto asText = Open(RoomTemplate("R00001-R-001-music01", "wall", "bell"), PackageEntryKind::Text);
    EXPECT_EQ(Load<TemplateAsset>(*asText, "r00001-r-001-music01"), nullptr);
    asText->Unload(true);

    const struct {
        const char* name;
        std::string text;
    } refused[] = {
        {"another name", RoomTemplate("R00001-R-001-music02", "wall", "bell")},
        {"a text entry as texture", RoomTemplate("R00001-R-001-music01", "notes", "bell")},
        {"a texture as sound", RoomTemplate("R00001-R-001-music01", "wall", "wall")},
        {"a missing texture", RoomTemplate("R00001-R-001-music01", "door", "bell")},
        {"a texture too large", RoomTemplate("R00001-R-001-music01", "huge", "bell")},
        {"not a template", "{}"},
    };
    for (const auto& [what, text] : refused) {
        auto package = Open(text);
        ASSERT_TRUE(package) << what;
        EXPECT_EQ(Load<TemplateAsset>(*package, "r00001-r-001-music01"), nullptr) << what;
        package->Unload(true);
    }
}

TEST(TemplateAssetNameTest, TheDocumentIsNamedAfterItsEntryCaseAside) {
    EXPECT_EQ(TemplateAsset::CheckName("C00001-A-001-hair01", "c00001-a-001-hair01"), "");
    EXPECT_NE(TemplateAsset::CheckName("C00001-A-001-hair01", "c00001-a-001-hair02"), "");
    EXPECT_NE(TemplateAsset::CheckName("C00001-a-001-hair01", "C00001-A-001-hair01"), "");
}

}  // namespace TemplateAssetTests
}  // namespace Tamsine
