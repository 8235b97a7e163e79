/*
 * Opens packages built in memory and checks how they are registered, decoded, unloaded, cancelled
 * and shut down. Opens and loads both return requests that finish while the test clock is pumped,
 * and Await does that pumping and hands back the result. Named packages enter a registry shared by
 * the whole process, and the objects loaded from a package are remembered by it, so a repeated
 * load gives the same object and Unload(true) can destroy them. The last tests unload or shut down
 * while work is still on the pool, where timing decides how far each request got.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Application.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/MemoryStream.h"
#include "engine/text/Font.h"
#include "engine/text/FontFace.h"
#include "framework/asset/ContentPackage.h"
#include "framework/asset/FontAsset.h"
#include "framework/asset/PackageManifest.h"
#include "framework/asset/PackageWriter.h"
#include "framework/asset/TextAsset.h"
#include "framework/core/InvalidDataException.h"
#include "tests/framework/asset/ContentTestFiles.h"
#include "tests/support/LogCapture.h"

namespace Brivel::Asset {
namespace {

namespace fs = std::filesystem;
using AssetTesting::Bytes;

// The font entry depends on this file being installed. ReadFile gives no bytes for a missing file,
// so the font checks would then fail.
constexpr const char* installedFont = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";

class ContentPackageTest : public testing::Test {
protected:
    // Pumps until the request ends, then takes the task's Result, which throws if the open or load
    // failed. It therefore suits requests that should succeed or give null; tests that expect a
    // failure pump by hand and inspect the task.
    template <class T>
    std::shared_ptr<T> Await(const ContentRequest<T>& request) {
        EXPECT_TRUE(clock.PumpUntil([&] { return request.isDone(); })) << "the request did not end";
        return request.task().Result();
    }

    // A CRC of zero means that none is checked, since these packages open without their real value
    // being passed. An empty name opens the package without registering it.
    std::shared_ptr<ContentPackage> Open(std::vector<std::uint8_t> file, std::string name = {}) {
        return Await(ContentPackage::LoadFromMemoryAsync(std::move(file), 0, std::move(name)));
    }

    // Every kind of entry, with a material that uses the texture entry "skin".
    static std::vector<std::uint8_t> MixedPackage() {
        PackageWriter writer;
        writer.Add("skin", PackageEntryKind::Texture, AssetTesting::Png(3, 2, 10, 20, 30));
        // The first three bytes are the UTF-8 byte order mark. The loaded text is expected to be
        // "hello", without it.
        writer.Add("notes", PackageEntryKind::Text, Bytes("\xEF\xBB\xBFhello"));
        writer.Add("blob", PackageEntryKind::Raw, {0, 1, 2});
        writer.Add("font", PackageEntryKind::Font, AssetTesting::ReadFile(installedFont));
        // The colour gives three of its four channels and "other" is a member the loader does not
        // use. Both must be accepted.
        writer.Add("look", PackageEntryKind::Material,
                   Bytes(R"({"shader":"Sprites/Default","floats":{"_Cutoff":0.25},"colors":{"_Color":[1,0.5,0.25]},)"
                         R"("textures":{"_MainTex":"skin"},"other":{"ignored":[1,2]}})"));
        writer.Add("sound", PackageEntryKind::Audio, Bytes("RIFF"));
        // Declared a texture but not decodable. The package still opens, and only loading this
        // entry gives nothing.
        writer.Add("broken", PackageEntryKind::Texture, Bytes("not a png"));
        return writer.Write();
    }

    Engine::TestClock clock;
    Engine::ScopedPaths paths;
};

TEST_F(ContentPackageTest, OpensFromFileMemoryAndStreamWithTheCrc) {
    const auto file = MixedPackage();
    const std::uint32_t crc = PackageFormat::Read(file, 0).crc;
    const fs::path path = paths.root() / "pkg";
    AssetTesting::WriteFile(path, file);

    auto fromFile = Await(ContentPackage::LoadFromFileAsync(path, crc));
    auto fromMemory = Await(ContentPackage::LoadFromMemoryAsync(file, crc));
    auto stream = std::make_shared<Engine::MemoryStream>(file);
    stream->SetPosition(5);  // read from its start whatever the position
    auto fromStream = Await(ContentPackage::LoadFromStreamAsync(stream, crc));
    // All three sources must give the same package, with the entry names in the order in which
    // they were added.
    for (const auto& package : {fromFile, fromMemory, fromStream}) {
        ASSERT_TRUE(package);
        EXPECT_EQ(package->crc(), crc);
        EXPECT_FALSE(package->isStreamedSceneAssetBundle());
        EXPECT_EQ(package->GetAllAssetNames(), (std::vector<std::string>{"skin", "notes", "blob", "font", "look", "sound", "broken"}));
    }

    // One off the real CRC. The task's Result throws, while result() on the request gives null, so
    // a caller using only result() cannot tell a failure from an empty load.
    auto wrongCrc = ContentPackage::LoadFromMemoryAsync(file, crc + 1);
    clock.PumpUntil([&] { return wrongCrc.isDone(); });
    EXPECT_TRUE(wrongCrc.task().IsFaulted());
    EXPECT_THROW(wrongCrc.task().Result(), InvalidDataException);
    EXPECT_EQ(wrongCrc.result(), nullptr);

    auto missing = ContentPackage::LoadFromFileAsync(paths.root() / "none");
    clock.PumpUntil([&] { return missing.isDone(); });
    EXPECT_THROW(missing.task().Result(), Engine::IOException);

    // Dropping the last byte cuts into the CRC that ends the file. No expected CRC is passed here,
    // and the package is refused all the same.
    auto truncated = std::make_shared<Engine::MemoryStream>(std::vector<std::uint8_t>(file.begin(), file.end() - 1));
    auto cut = ContentPackage::LoadFromStreamAsync(truncated);
    clock.PumpUntil([&] { return cut.isDone(); });
    EXPECT_THROW(cut.task().Result(), InvalidDataException);
}

TEST_F(ContentPackageTest, NamedPackagesAreRegisteredUntilUnloaded) {
    auto first = Open(AssetTesting::TextPackage("one"), "audio/bgm/title");
    ASSERT_TRUE(first);
    EXPECT_EQ(ContentPackage::Find("audio/bgm/title"), first);
    EXPECT_EQ(ContentPackage::GetAllLoadedAssetBundles().size(), 1u);

    auto again = ContentPackage::LoadFromMemoryAsync(AssetTesting::TextPackage("two"), 0, "audio/bgm/title");
    // Nothing has been pumped: a name that is already open is refused during the call itself.
    ASSERT_TRUE(again.isDone());
    EXPECT_THROW(again.task().Result(), Engine::InvalidOperationException);
    auto badName = ContentPackage::LoadFromMemoryAsync(AssetTesting::TextPackage("two"), 0, "Audio/../x");
    EXPECT_THROW(badName.task().Result(), Engine::ArgumentException);
    // This package is open as well, yet the count stays at one because only named packages are
    // registered.
    auto anonymous = Open(AssetTesting::TextPackage("three"));
    EXPECT_EQ(ContentPackage::GetAllLoadedAssetBundles().size(), 1u);

    first->Unload(false);
    EXPECT_FALSE(first->isLoaded());
    EXPECT_EQ(ContentPackage::Find("audio/bgm/title"), nullptr);
    EXPECT_TRUE(first->GetAllAssetNames().empty());
    // Opening under the same name again shows that Unload released it.
    EXPECT_TRUE(Open(AssetTesting::TextPackage("four"), "audio/bgm/title"));
    ContentPackage::UnloadAllAssetBundles(false);
    EXPECT_TRUE(ContentPackage::GetAllLoadedAssetBundles().empty());
}

TEST_F(ContentPackageTest, TwoOpensOfOneNameRaceAndTheLaterOneFails) {
    auto a = ContentPackage::LoadFromMemoryAsync(AssetTesting::TextPackage("a"), 0, "same");
    auto b = ContentPackage::LoadFromMemoryAsync(AssetTesting::TextPackage("b"), 0, "same");
    clock.PumpUntil([&] { return a.isDone() && b.isDone(); });
    // Neither name is registered when the two calls are made, so both get past the early check and
    // the clash appears only when they finish. Either one may win, so the test asks only that
    // exactly one of them is faulted.
    EXPECT_NE(a.task().IsFaulted(), b.task().IsFaulted());
    EXPECT_EQ(ContentPackage::GetAllLoadedAssetBundles().size(), 1u);
}

TEST_F(ContentPackageTest, EachKindDecodesToItsObjectNamedByItsEntry) {
    // Set up before the loads, because the warnings checked at the end are logged while they run.
    Engine::Testing::LogCapture log;
    auto package = Open(MixedPackage());
    ASSERT_TRUE(package);

    auto texture = Await(package->LoadAssetAsync<Engine::Texture2D>("skin"));
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->name(), "skin");
    EXPECT_EQ(texture->width(), 3);
    EXPECT_EQ(texture->height(), 2);
    EXPECT_EQ(texture->GetPixels32()[0].r, 10);

    // One texture entry can be loaded as two types. The sprite wraps the texture object loaded
    // above and does not decode the image again.
    auto sprite = Await(package->LoadAssetAsync<Engine::Sprite>("skin"));
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->name(), "skin");
    EXPECT_EQ(sprite->texture(), texture.get()) << "the sprite covers the texture the package already made";
    EXPECT_EQ(sprite->rect().width(), 3);

    auto text = Await(package->LoadAssetAsync<TextAsset>("notes"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "hello");
    // A raw entry loads as a TextAsset too, with its bytes unchanged, zeros included.
    auto raw = Await(package->LoadAssetAsync<TextAsset>("blob"));
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->bytes(), (std::vector<std::uint8_t>{0, 1, 2}));

    auto font = Await(package->LoadAssetAsync<FontAsset>("font"));
    ASSERT_TRUE(font);
    EXPECT_EQ(font->name(), "font");
    EXPECT_EQ(font->font()->familyName(), "Noto Sans");
    EXPECT_TRUE(font->font()->primaryFace().HasGlyph(U'A'));

    auto material = Await(package->LoadAssetAsync<Engine::Material>("look"));
    ASSERT_TRUE(material);
    EXPECT_EQ(material->name(), "look");
    EXPECT_EQ(material->shader(), Engine::Shader::Find("Sprites/Default"));
    EXPECT_FLOAT_EQ(material->GetFloat("_Cutoff"), 0.25f);
    EXPECT_FLOAT_EQ(material->GetColor("_Color").g, 0.5f);
    // The entry lists only [1, 0.5, 0.25], so alpha falls back to 1.
    EXPECT_FLOAT_EQ(material->GetColor("_Color").a, 1.0f);
    // "_MainTex" names the entry "skin", and the material gets the same object that the direct
    // load returned.
    EXPECT_EQ(material->mainTexture(), texture.get());

    // Asking for the base type accepts whatever kind the entry holds.
    auto anything = Await(package->LoadAssetAsync("notes", typeid(Engine::Object)));
    EXPECT_EQ(anything, text) << "a second load gives the same object";

    // Wrong types, missing entries, undecodable bytes and audio without a decoder give nothing.
    EXPECT_EQ(Await(package->LoadAssetAsync<Engine::Texture2D>("notes")), nullptr);
    // A type mismatch gives null and no exception, which Await would otherwise let through.
    EXPECT_EQ(Await(package->LoadAssetAsync<TextAsset>("skin")), nullptr);
    EXPECT_EQ(Await(package->LoadAssetAsync<Engine::Texture2D>("nothing")), nullptr);
    EXPECT_EQ(Await(package->LoadAssetAsync<Engine::Texture2D>("broken")), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "\"broken\""));
    EXPECT_EQ(Await(package->LoadAssetAsync<Engine::AudioClip>("sound")), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "no audio decoder"));
}

TEST_F(ContentPackageTest, BadMaterialsLoadAsNothing) {
    // Each text breaks one rule: an array at the top, a shader that is not a string, a float given
    // as text, a colour of two channels, a texture that is missing, a texture that names a text
    // entry, and broken JSON. The last is valid JSON, but its 16 arrays inside the outer object
    // nest 17 levels deep, which is refused even in a member that would otherwise be ignored.
    const std::string materials[] = {
        "[1]",
        R"({"shader":5})",
        R"({"floats":{"_X":"one"}})",
        R"({"colors":{"_Color":[1,2]}})",
        R"({"textures":{"_MainTex":"missing"}})",
        R"({"textures":{"_MainTex":"notes"}})",
        "{not json",
        R"({"shader":"Sprites/Default","x":)" + std::string(16, '[') + std::string(16, ']') + "}",  // 17 deep
    };
    for (const std::string& json : materials) {
        SCOPED_TRACE(json);
        PackageWriter writer;
        // Present in every package, so that the material naming it fails because of the entry's
        // kind and not because the entry is absent.
        writer.Add("notes", PackageEntryKind::Text, Bytes("x"));
        writer.Add("look", PackageEntryKind::Material, Bytes(json));
        auto package = Open(writer.Write());
        ASSERT_TRUE(package);
        EXPECT_EQ(Await(package->LoadAssetAsync<Engine::Material>("look")), nullptr);
    }
    // Unlike the malformed texts above, a well-formed but unknown shader name still gives a
    // material, with a null shader.
    PackageWriter unknownShader;
    unknownShader.Add("look", PackageEntryKind::Material, Bytes(R"({"shader":"No/Such"})"));
    auto material = Await(Open(unknownShader.Write())->LoadAssetAsync<Engine::Material>("look"));
    ASSERT_TRUE(material) << "an unknown shader draws with the default one";
    EXPECT_EQ(material->shader(), nullptr);

    Engine::Testing::LogCapture log;
    PackageWriter forging;
    // In this raw string \n is a JSON escape, so the parsed shader name contains a real line
    // break.
    forging.Add("look", PackageEntryKind::Material, Bytes(R"({"shader":"No/Such\n[Error] forged line"})"));
    EXPECT_TRUE(Await(Open(forging.Write())->LoadAssetAsync<Engine::Material>("look")));
    // The warning must show the break as a backslash and an n. Written as it stands, a name taken
    // from a package could begin a log line of its own.
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "\"No/Such\\n[Error] forged line\""));
    for (const auto& entry : log.Entries()) EXPECT_EQ(entry.message.find('\n'), std::string::npos) << entry.message;
}

TEST_F(ContentPackageTest, UnloadKeepsOrDestroysTheLoadedObjects) {
    auto keeping = Open(MixedPackage());
    auto kept = Await(keeping->LoadAssetAsync<Engine::Texture2D>("skin"));
    keeping->Unload(false);
    // Unload(false) gives up the package but not its objects: the texture lives on, while the
    // package itself can no longer load anything.
    EXPECT_TRUE(kept->IsAlive());
    EXPECT_EQ(Await(keeping->LoadAssetAsync<Engine::Texture2D>("skin")), nullptr) << "an unloaded package loads nothing";

    auto destroying = Open(MixedPackage());
    auto texture = Await(destroying->LoadAssetAsync<Engine::Texture2D>("skin"));
    // The material uses the texture loaded just before, and Unload(true) must destroy both.
    auto material = Await(destroying->LoadAssetAsync<Engine::Material>("look"));
    destroying->Unload(true);
    EXPECT_FALSE(texture->IsAlive());
    EXPECT_FALSE(material->IsAlive());
}

TEST_F(ContentPackageTest, UnloadWhileLoadingEndsTheLoadWithNothing) {
    auto package = Open(MixedPackage());
    // Left unpumped, so the unload arrives before the result is delivered. Await would throw on a
    // faulted task, so the null below also shows that the load ends without an error.
    auto load = package->LoadAssetAsync<Engine::Texture2D>("skin");
    package->Unload(true);
    EXPECT_EQ(Await(load), nullptr);
}

TEST_F(ContentPackageTest, CancellingEndsOpensAndLoadsCancelledAtOnce) {
    Engine::CancellationTokenSource source;
    auto opening = ContentPackage::LoadFromMemoryAsync(MixedPackage(), 0, "cancelled", source.Token());
    source.Cancel();
    // Checked straight after Cancel with no frame in between: the request ends at once and does
    // not wait for the work on the pool.
    EXPECT_TRUE(opening.task().IsCanceled());
    ContentPackage::LoadFromMemoryAsync(MixedPackage(), 0, "cancelled");  // the name is still free afterwards
    clock.PumpUntil([] { return ContentPackage::Find("cancelled") != nullptr; });
    EXPECT_TRUE(ContentPackage::Find("cancelled"));

    auto package = Open(MixedPackage());
    Engine::CancellationTokenSource loadSource;
    auto load = package->LoadAssetAsync<Engine::Texture2D>("skin", loadSource.Token());
    loadSource.Cancel();
    // A load behaves like an open here: done and cancelled without a pump, and with a null result.
    EXPECT_TRUE(load.isDone());
    EXPECT_TRUE(load.task().IsCanceled());
    EXPECT_EQ(load.result(), nullptr);
    // Work already on the pool finishing later changes nothing.
    clock.PumpUntil([] { return false; }, 0.2);
}

TEST_F(ContentPackageTest, SceneFlagAndManifestEntry) {
    PackageWriter writer;
    writer.SetScene(true);
    // Package "a" depends on "b", which depends on nothing, so the query below gives just "b". The
    // manifest travels as JSON inside an ordinary package entry.
    const std::string json = PackageManifest({{"a", Hash128::Compute(Bytes("a")), {"b"}}, {"b", Hash128::Compute(Bytes("b")), {}}}).ToJson();
    writer.Add("AssetBundleManifest", PackageEntryKind::Manifest, Bytes(json));
    auto package = Open(writer.Write());
    EXPECT_TRUE(package->isStreamedSceneAssetBundle());
    auto manifest = Await(package->LoadAssetAsync<PackageManifest>("AssetBundleManifest"));
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->GetAllDependencies("a"), (std::vector<std::string>{"b"}));
}

TEST_F(ContentPackageTest, EngineShutdownClosesTheRegistry) {
    auto package = Open(MixedPackage(), "kept/open");
    auto texture = Await(package->LoadAssetAsync<Engine::Texture2D>("skin"));
    // Has the effect of Unload(true) on every open package: the texture dies along with the
    // registration.
    Engine::Application::Shutdown();
    EXPECT_FALSE(package->isLoaded());
    EXPECT_FALSE(texture->IsAlive());
    EXPECT_TRUE(ContentPackage::GetAllLoadedAssetBundles().empty());
}


TEST_F(ContentPackageTest, ShutdownWithOpensAndLoadsStillOnThePoolLeavesNothingOpen) {
    auto package = Open(MixedPackage(), "loaded/first");
    // From here to Shutdown nothing is pumped, so the two loads and the open may be at any stage
    // when it runs.
    auto load = package->LoadAssetAsync<Engine::Texture2D>("skin");
    auto material = package->LoadAssetAsync<Engine::Material>("look");
    auto opening = ContentPackage::LoadFromMemoryAsync(MixedPackage(), 0, "opened/during/shutdown");
    Engine::Application::Shutdown();
    // Whatever finished while the engine shut down was closed with it, objects included.
    EXPECT_TRUE(ContentPackage::GetAllLoadedAssetBundles().empty());
    EXPECT_FALSE(package->isLoaded());
    // However far the work had got, no request may stay pending, or code awaiting it would never
    // resume.
    ASSERT_TRUE(load.isDone());
    ASSERT_TRUE(material.isDone());
    ASSERT_TRUE(opening.isDone());
    // Timing decides whether a result was produced, so each check accepts none at all or one that
    // has already been closed.
    EXPECT_TRUE(!load.result() || !load.result()->IsAlive());
    EXPECT_TRUE(!material.result() || !material.result()->IsAlive());
    EXPECT_TRUE(!opening.result() || !opening.result()->isLoaded());
}

TEST_F(ContentPackageTest, UnloadingInsideALoadsContinuationDestroysWhatItGave) {
    auto package = Open(MixedPackage(), "unloaded/in/callback");
    std::shared_ptr<Engine::Texture2D> seen;
    // The package is taken by value, so the coroutine's frame keeps it alive after the test resets
    // its own pointer. The output is a reference, so "seen" has to outlive the task. The lambda
    // captures nothing, as captures would belong to the lambda object and not to the frame.
    auto consumer = [](std::shared_ptr<ContentPackage> owner, ContentRequest<Engine::Texture2D> load,
                       std::shared_ptr<Engine::Texture2D>& out) -> Engine::Task<void> {
        out = co_await load;
        // Runs inside the continuation of the load it has just awaited, so the package is unloaded
        // while it may still be delivering results.
        owner->Unload(true);
    };
    auto first = package->LoadAssetAsync<Engine::Texture2D>("skin");
    // A second load of the same entry, started before the unload, to be caught by it at whatever
    // stage it has reached.
    auto second = package->LoadAssetAsync<Engine::Sprite>("skin");
    auto task = consumer(package, first, seen);
    package.reset();  // the continuation holds the last reference
    EXPECT_TRUE(clock.PumpUntil([&] { return task.IsCompleted() && second.isDone(); }));
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    // The pointer is set because the load delivered its texture before the unload. Only the object
    // behind it is dead.
    ASSERT_TRUE(seen);
    EXPECT_FALSE(seen->IsAlive());
    EXPECT_EQ(ContentPackage::Find("unloaded/in/callback"), nullptr);
    // A load still decoding when its package went ends with nothing.
    EXPECT_TRUE(!second.result() || !second.result()->IsAlive());
}

}  // namespace
}  // namespace Brivel::Asset
