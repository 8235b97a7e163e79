/*
 * Checks how a template entry of a content package becomes a TemplateAsset with the textures and
 * sounds it names. Each test writes a package in memory with Open, loads the entry while pumping
 * frames, and looks at the instances it makes. Decoded textures are shared through
 * TemplateTextureCache, which outlives a single package, so several tests unload a package and
 * open the same bytes again. Refused documents yield a null asset, while the package itself still
 * opens.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/asset/AssetAudioDecoder.h"
#include "app/asset/TemplateAsset.h"
#include "app/asset/TemplateTextureCache.h"
#include "app/room/RoomItemObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/TestClock.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/tasks/ThreadPool.h"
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

// The arguments are pasted into the JSON without escaping, so they must not contain quotes or
// backslashes. Texture and sound are names of entries in the same package, and the sprite sits on
// the root's first child, where WallOf looks for it.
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
        // Some tests leave a package open; unloading it here keeps it from showing up among the
        // loaded packages of the next test.
        for (auto& package : ContentPackage::GetAllLoadedAssetBundles()) package->Unload(true);
    }

    // The entry name is fixed and lower-case while the document carries its own name, which lets a
    // test make the two disagree. Changing wallRed changes the bytes of "wall" but not its name,
    // as the cache test needs.
    std::shared_ptr<ContentPackage> Open(const std::string& templateText, PackageEntryKind templateKind = PackageEntryKind::Template,
                                         std::uint8_t wallRed = 10) {
        PackageWriter writer;
        writer.Add("r00001-r-001-music01", templateKind, AssetTesting::Bytes(templateText));
        writer.Add("wall", PackageEntryKind::Texture, AssetTesting::Png(4, 2, wallRed, 20, 30));
        // This and the next entry lie on either side of the size limit: a template using the
        // texture 2048 wide loads, one using 2049 is refused.
        writer.Add("wide", PackageEntryKind::Texture, AssetTesting::Png(2048, 1, 10, 20, 30));
        writer.Add("huge", PackageEntryKind::Texture, AssetTesting::Png(2049, 1, 10, 20, 30));
        writer.Add("bell", PackageEntryKind::Audio, SilentWav());
        writer.Add("notes", PackageEntryKind::Text, AssetTesting::Bytes("hello"));
        auto opening = ContentPackage::LoadFromMemoryAsync(writer.Write());
        EXPECT_TRUE(clock.PumpUntil([&] { return opening.isDone(); }));
        return opening.result();
    }
    // Returns null when the entry cannot be loaded as T, which the refusal tests rely on. The load
    // needs pumped frames because the asset is made on the main thread after the worker has
    // decoded.
    template <class T>
    std::shared_ptr<T> Load(ContentPackage& package, const std::string& entry) {
        auto request = package.LoadAssetAsync<T>(entry);
        EXPECT_TRUE(clock.PumpUntil([&] { return request.isDone(); }));
        return request.result();
    }

    static Engine::Color32 FirstPixel(const Engine::Texture2D* texture) { return texture->GetPixels32().front(); }
    // The texture of an instance's one sprite.
    static Engine::Texture2D* WallOf(Engine::GameObject* instance) {
        // Null when there is no renderer or sprite, so a test has to check the result before it
        // reads pixels.
        auto* renderer = instance->transform()->GetChild(0)->gameObject()->GetComponent<Engine::SpriteRenderer>();
        return renderer && renderer->sprite() ? renderer->sprite()->texture() : nullptr;
    }

    Engine::TestClock clock;
};

TEST_F(TemplateAssetTest, ATemplateEntryLoadsWithTheTexturesAndSoundsOfItsPackage) {
    auto package = Open(RoomTemplate("R00001-R-001-music01", "wall", "bell"));
    ASSERT_TRUE(package);
    auto asset = Load<TemplateAsset>(*package, "r00001-r-001-music01");
    ASSERT_TRUE(asset);
    // The asset is named after its entry, in lower case, whereas id and the instances take the
    // spelling of the document.
    EXPECT_EQ(asset->name(), "r00001-r-001-music01");
    EXPECT_EQ(asset->id(), "R00001-R-001-music01");

    Engine::GameObject* first = asset->Instantiate();
    Engine::GameObject* second = asset->Instantiate();
    EXPECT_EQ(first->name(), "R00001-R-001-music01");
    // One texture object, shared by every instance.
    Engine::Texture2D* texture = WallOf(first);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->name(), "wall");
    EXPECT_EQ(FirstPixel(texture), Engine::Color32(10, 20, 30, 255));
    EXPECT_EQ(WallOf(second), texture);
    auto* room = first->GetComponent<RoomItemObject>();
    ASSERT_TRUE(room && room->SoundAsset());
    EXPECT_EQ(room->SoundAsset()->name(), "bell");
    // Instances belong to the test, so they are destroyed here, before TearDown unloads the
    // package and its objects.
    Engine::Object::DestroyImmediate(first);
    Engine::Object::DestroyImmediate(second);
}

TEST_F(TemplateAssetTest, OtherPairingsAndRefusedDocumentsYieldNone) {
    Engine::Testing::LogCapture log;
    auto good = Open(RoomTemplate("R00001-R-001-music01", "wall", "bell"));
    // The kind of the entry and the requested type must both fit: a template is not readable as
    // text, nor a text or texture as a template. Below, the very same document stored as a text
    // entry is refused too.
    EXPECT_EQ(Load<Brivel::Asset::TextAsset>(*good, "r00001-r-001-music01"), nullptr);
    EXPECT_EQ(Load<TemplateAsset>(*good, "notes"), nullptr);
    EXPECT_EQ(Load<TemplateAsset>(*good, "wall"), nullptr);
    good->Unload(true);

    auto asText = Open(RoomTemplate("R00001-R-001-music01", "wall", "bell"), PackageEntryKind::Text);
    EXPECT_EQ(Load<TemplateAsset>(*asText, "r00001-r-001-music01"), nullptr);
    asText->Unload(true);

    // Each row breaks one thing in a document that loads otherwise, so a null can be put down to
    // that one fault. In the first row the document says music02 while its entry says music01.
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
    // The counterpart to the "huge" row: without it, a limit set too low would go unnoticed.
    auto wide = Open(RoomTemplate("R00001-R-001-music01", "wide", "bell"));
    EXPECT_TRUE(Load<TemplateAsset>(*wide, "r00001-r-001-music01")) << "a texture 2048 wide";
    wide->Unload(true);
    for (const auto& [what, text] : refused) {
        auto package = Open(text);
        ASSERT_TRUE(package) << what;
        EXPECT_EQ(Load<TemplateAsset>(*package, "r00001-r-001-music01"), nullptr) << what;
        package->Unload(true);
    }
}

TEST_F(TemplateAssetTest, AnotherLoadOfTheSameBytesReusesTheDecodedTextureAndChangedBytesDecodeAgain) {
    const std::string text = RoomTemplate("R00001-R-001-music01", "wall", "bell");
    auto firstPackage = Open(text);
    auto first = Load<TemplateAsset>(*firstPackage, "r00001-r-001-music01");
    ASSERT_TRUE(first);
    // False keeps the objects already loaded, so `first` can still be instantiated after its
    // package is gone.
    firstPackage->Unload(false);
    Engine::GameObject* shown = first->Instantiate();
    Engine::Texture2D* texture = WallOf(shown);
    ASSERT_NE(texture, nullptr);
    // The key is made from the entry name and the encoded bytes, so the PNG here must be built
    // with the same values as in Open.
    EXPECT_TRUE(TemplateTextureCache::Shared().Holds(TemplateTextureKey("wall", AssetTesting::Png(4, 2, 10, 20, 30))));

    // A package opened again, as a room built for the next picture loads its items.
    auto againPackage = Open(text);
    auto again = Load<TemplateAsset>(*againPackage, "r00001-r-001-music01");
    ASSERT_TRUE(again);
    // The asset is new on each load; only the decoded texture is shared. The next check would
    // prove nothing if both loads returned one asset.
    ASSERT_NE(again, first);
    Engine::GameObject* next = again->Instantiate();
    EXPECT_EQ(WallOf(next), texture);

    // Unloading that package with its objects takes nothing from the instances of either load.
    againPackage->Unload(true);
    EXPECT_TRUE(texture->IsAlive());
    EXPECT_EQ(FirstPixel(WallOf(shown)), Engine::Color32(10, 20, 30, 255));

    // The entry under the same name with other pixels is another picture.
    auto changedPackage = Open(text, PackageEntryKind::Template, 200);
    auto changed = Load<TemplateAsset>(*changedPackage, "r00001-r-001-music01");
    ASSERT_TRUE(changed);
    Engine::GameObject* repainted = changed->Instantiate();
    ASSERT_NE(WallOf(repainted), nullptr);
    EXPECT_NE(WallOf(repainted), texture);
    // Red is 200 here and still 10 in the older instance, so the new picture was added beside the
    // old one and did not replace its pixels.
    EXPECT_EQ(FirstPixel(WallOf(repainted)), Engine::Color32(200, 20, 30, 255));
    EXPECT_EQ(FirstPixel(WallOf(shown)), Engine::Color32(10, 20, 30, 255));

    // The cache letting every texture go takes none from the instances that show them.
    TemplateTextureCache::Shared().Clear();
    // The instances, not the cache, keep their textures alive; clearing it only means that a later
    // load decodes again.
    ASSERT_TRUE(texture->IsAlive());
    EXPECT_EQ(WallOf(shown), texture);
    EXPECT_EQ(FirstPixel(WallOf(next)), Engine::Color32(10, 20, 30, 255));
    EXPECT_EQ(FirstPixel(WallOf(repainted)), Engine::Color32(200, 20, 30, 255));
    for (auto* instance : {shown, next, repainted}) Engine::Object::DestroyImmediate(instance);
}

// Covers the gap between the worker's look into the cache and the main thread's use of the
// texture. The first load fills the cache, the second finds it filled and skips decoding, and the
// texture is then taken away.
TEST_F(TemplateAssetTest, ATextureTheCacheLetGoWhileTheWorkerSkippedItIsDecodedAfterAll) {
    const std::string text = RoomTemplate("R00001-R-001-music01", "wall", "bell");
    auto firstPackage = Open(text);
    ASSERT_TRUE(Load<TemplateAsset>(*firstPackage, "r00001-r-001-music01"));
    firstPackage->Unload(false);

    auto againPackage = Open(text);
    // No frame is pumped from here until the cache is cleared; a pumped frame could finish the
    // asset early and the gap would not be tested.
    auto request = againPackage->LoadAssetAsync<TemplateAsset>("r00001-r-001-music01");
    // The worker has decoded the document and skipped the texture the cache held...
    Engine::ThreadPool::WaitIdle();
    // ...which goes before the main thread makes the asset.
    TemplateTextureCache::Shared().Clear();
    ASSERT_TRUE(clock.PumpUntil([&] { return request.isDone(); }));
    auto again = request.result();
    ASSERT_TRUE(again);
    Engine::GameObject* instance = again->Instantiate();
    ASSERT_NE(WallOf(instance), nullptr);
    EXPECT_EQ(FirstPixel(WallOf(instance)), Engine::Color32(10, 20, 30, 255));
    // The texture decoded late goes back into the cache, which had just been emptied, hence
    // exactly one.
    EXPECT_EQ(TemplateTextureCache::Shared().Count(), 1u);
    Engine::Object::DestroyImmediate(instance);
}

// CheckName returns an empty string when the names agree and a message otherwise. The third pair
// differs only in case and is still refused, so the check is not simply blind to case: the entry
// that passes is the document's name in lower case.
TEST(TemplateAssetNameTest, TheDocumentIsNamedAfterItsEntryCaseAside) {
    EXPECT_EQ(TemplateAsset::CheckName("C00001-A-001-hair01", "c00001-a-001-hair01"), "");
    EXPECT_NE(TemplateAsset::CheckName("C00001-A-001-hair01", "c00001-a-001-hair02"), "");
    EXPECT_NE(TemplateAsset::CheckName("C00001-a-001-hair01", "C00001-A-001-hair01"), "");
}

}  // namespace TemplateAssetTests
}  // namespace Tamsine
