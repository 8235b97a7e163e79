/*
 * Steps a `Loader` frame by frame over packages built in memory and checks when loads start, when
 * they are delivered and which packages stay open. A test calls `Make`, then `Register` for its
 * packages, queues requests and calls `Frame`, which also waits for the worker pool. A load
 * started in one frame is therefore finished, but not yet delivered, when the next begins, which
 * makes the frame counts exact. The subscriptions set up by `Make` record names, frames, objects
 * and errors for the checks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/TestClock.h"
#include "engine/core/Time.h"
#include "engine/render/Texture2D.h"
#include "framework/asset/ContentPackage.h"
#include "framework/asset/Loader.h"
#include "framework/asset/PackageWriter.h"
#include "framework/asset/TextAsset.h"
#include "tests/framework/asset/ContentTestFiles.h"

namespace Brivel::Asset {
namespace LoaderTesting {

using AssetTesting::Bytes;

// `count` text entries "a0", "a1", ... and a texture "picture.png".
std::vector<std::uint8_t> PackageOf(int count) {
    PackageWriter writer;
    for (int i = 0; i < count; ++i) writer.Add("a" + std::to_string(i), PackageEntryKind::Text, Bytes("text"));
    // Stored with its extension, while the tests ask for it as "picture".
    writer.Add("picture.png", PackageEntryKind::Texture, AssetTesting::Png(2, 2, 1, 2, 3));
    return writer.Write();
}

class LoaderTest : public testing::Test {
protected:
    // Open packages are held in a list shared by the whole process, so one left over would show up
    // in the next test. The loader goes before the packages it uses are closed.
    void TearDown() override {
        loader.reset();
        for (auto& package : ContentPackage::GetAllLoadedAssetBundles()) package->Unload(true);
    }

    // The default common prefix makes "audio/bgm/x" a common package, which unforced unloads and
    // clears leave open.
    void Make(ParallelLoadParam param, std::vector<std::string> common = {"audio/bgm/"}) {
        loader = std::make_unique<Loader>(param, std::move(common));
        subscriptions.Add(loader->LoadObservable().Subscribe([this](const LoadedObject& loaded) {
            loadedNames.push_back(loaded.assetName);
            loadedFrames.push_back(Engine::Time::frameCount());
            loadedObjects.push_back(loaded.asset);
        }));
        subscriptions.Add(loader->ErrorObservable().Subscribe([this](const AssetLoadError& error) { errors.push_back(error); }));
    }

    std::shared_ptr<ContentPackage> Register(const std::string& name, int entries = 3) {
        // The package is opened under the same name the loader gets as its key, so
        // `ContentPackage::Find` can later tell whether the loader closed it.
        auto open = ContentPackage::LoadFromMemoryAsync(PackageOf(entries), 0, name);
        EXPECT_TRUE(clock.PumpUntil([&] { return open.isDone(); }));
        loader->AddAssetBundle(name, open.result());
        return open.result();
    }

    // One frame, then the worker pool's finished loads handed back.
    void Frame() {
        clock.Advance();
        // Without this wait the number of loads ready by the next frame would depend on thread
        // speed. The loader may be null here, as a handler run by `Advance` can destroy it.
        clock.PumpUntil([&] { return !loader || loader->FinishedCount() == loader->LoadingCount(); }, 5);
    }

    void Text(const std::string& package, const std::string& asset) {
        loader->AddRequest({package}, asset, typeid(TextAsset));
    }

    Engine::TestClock clock;
    std::unique_ptr<Loader> loader;
    Engine::CompositeDisposable subscriptions;
    std::vector<std::string> loadedNames;
    std::vector<int> loadedFrames;
    std::vector<std::shared_ptr<Engine::Object>> loadedObjects;
    std::vector<AssetLoadError> errors;
};

TEST_F(LoaderTest, ABurstIsSpreadByTheParallelAndFrameLimits) {
    Make({50, 50, 0, 0});
    Register("p", 120);
    for (int i = 0; i < 120; ++i) Text("p", "a" + std::to_string(i));
    // Requests only queue; nothing starts before the first frame.
    EXPECT_EQ(loader->WaitingCount(), 120u);
    std::vector<std::size_t> perFrame;
    std::size_t mostRunning = 0;
    while (loadedNames.size() < 120 && perFrame.size() < 20) {
        const std::size_t before = loadedNames.size();
        Frame();
        mostRunning = std::max(mostRunning, loader->LoadingCount());
        perFrame.push_back(loadedNames.size() - before);
    }
    ASSERT_EQ(loadedNames.size(), 120u);
    EXPECT_EQ(mostRunning, 50u);
    EXPECT_EQ(*std::max_element(perFrame.begin(), perFrame.end()), 50u);
    // Frame 1 starts 50 loads and delivers none. Frames 2 and 3 each deliver 50 and start more, 50
    // and then the last 20, which frame 4 delivers.
    EXPECT_EQ(perFrame, (std::vector<std::size_t>{0, 50, 50, 20}));
    EXPECT_TRUE(errors.empty());

    // Idle, the loop stops with the progress caught up.
    Frame();
    Frame();
    EXPECT_FALSE(loader->IsUpdating());
    EXPECT_EQ(loader->LoadedCount().Value(), 120.0f);
    loader->ResetProgressCount();
    EXPECT_EQ(loader->LoadedCount().Value(), 0.0f);
}

TEST_F(LoaderTest, WithAFrameLimitOfOneFinishedLoadsComeOutOldestFirst) {
    Make({50, 1, 0, 0});
    Register("p", 4);
    for (const char* name : {"a0", "a1", "a2"}) Text("p", name);
    Frame();  // all three start
    // With a parallel limit of 50 all three start together, so only the limit of one delivery per
    // frame holds them back.
    ASSERT_EQ(loader->FinishedCount(), 3u);
    Frame();
    EXPECT_EQ(loadedNames, (std::vector<std::string>{"a0"}));
    Text("p", "a3");
    // Delivers "a1" and starts "a3" in the same frame. "a3" then stands behind "a2", so the two
    // frames below deliver them in that order.
    Frame();
    EXPECT_EQ(loadedNames, (std::vector<std::string>{"a0", "a1"}));
    EXPECT_EQ(loader->WaitingCount(), 0u) << "queued loads start in the same frames";
    Frame();
    Frame();
    EXPECT_EQ(loadedNames, (std::vector<std::string>{"a0", "a1", "a2", "a3"}));
}

TEST_F(LoaderTest, AMissingAssetIsReportedTwoFramesLater) {
    Make({50, 50, 0, 0});
    Register("avatar/items/x");
    Text("avatar/items/x", "nothing");
    EXPECT_TRUE(errors.empty());
    // The missing name is found at once and not queued, yet no handler runs inside `AddRequest`.
    EXPECT_EQ(loader->WaitingCount(), 0u);
    Frame();
    EXPECT_TRUE(errors.empty());
    Frame();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].type, ErrorType::NotFoundAsset);
    EXPECT_EQ(errors[0].assetBundleName, "avatar/items/x");
    EXPECT_EQ(errors[0].assetName, "nothing");
    EXPECT_EQ(errors[0].message, "no asset in AssetBundle.");
}

TEST_F(LoaderTest, AssetNamesLeaveOutTheExtensionAndAreExact) {
    Make({50, 50, 0, 0});
    Register("p");
    loader->AddRequest({"p"}, "picture", typeid(Engine::Texture2D));
    // Both this name and "A0" fail: the extension is not part of a name, and case counts.
    loader->AddRequest({"p"}, "picture.png", typeid(Engine::Texture2D));
    loader->AddRequest({"p"}, "A0", typeid(TextAsset));
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_EQ(loadedNames, (std::vector<std::string>{"picture"}));
    ASSERT_TRUE(std::dynamic_pointer_cast<Engine::Texture2D>(loadedObjects.at(0)));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].message, "no asset in AssetBundle.");
}

TEST_F(LoaderTest, AWrongTypeIsAnErrorThatDoesNotUseTheFrameLimit) {
    Make({50, 1, 0, 0});
    Register("p");
    loader->AddRequest({"p"}, "a0", typeid(Engine::Texture2D));
    Text("p", "a1");
    Frame();
    // The second frame holds both the error for "a0" and the delivery of "a1". Had the error used
    // up the limit of one, "a1" would have come a frame later.
    Frame();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].type, ErrorType::NotFoundAsset);
    EXPECT_EQ(errors[0].assetName, "a0");
    EXPECT_EQ(errors[0].message, "no asset of the type in AssetBundle.");
    EXPECT_EQ(loadedNames, (std::vector<std::string>{"a1"})) << "delivered in the same frame";
}

TEST_F(LoaderTest, OneLoadIsSharedOnlyForTheSamePackageAssetAndType) {
    Make({50, 50, 0, 0});
    Register("p");
    // The two text requests share one load and the texture request has its own, hence a loading
    // count of 2. The shared load fails once, so there is one error and not two.
    Text("p", "picture");
    Text("p", "picture");
    loader->AddRequest({"p"}, "picture", typeid(Engine::Texture2D));
    Frame();
    EXPECT_EQ(loader->LoadingCount(), 2u);
    Frame();
    EXPECT_EQ(loadedNames.size(), 1u) << "the texture; a picture loads as no text";
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(LoaderTest, UpdateWaitFrameSkipsFramesAfterEachWorkingFrame) {
    Make({1, 50, 0, 2});
    Register("p");
    for (const char* name : {"a0", "a1", "a2"}) Text("p", name);
    const int start = Engine::Time::frameCount();
    for (int i = 0; i < 12; ++i) Frame();
    ASSERT_EQ(loadedFrames.size(), 3u);
    // With a wait of 2, work is done in frames 1, 4, 7 and 10. Frame 1 starts "a0"; frame 4
    // delivers it and, with one load allowed at a time, starts "a1"; and so on every third frame.
    EXPECT_EQ(loadedFrames[0] - start, 4);
    EXPECT_EQ(loadedFrames[1] - start, 7);
    EXPECT_EQ(loadedFrames[2] - start, 10);
}

TEST_F(LoaderTest, UnloadKeepsCommonAndNeededPackages) {
    Make({50, 50, 0, 0});
    for (const char* name : {"audio/bgm/x", "audio/bgm", "avatar/items/y", "room/items/z"}) Register(name);
    Text("room/items/z", "a0");  // queued: the package is needed

    struct Case {
        const char* name;
        bool force;
        bool stays;
    };
    const Case cases[] = {
        {"audio/bgm/x", false, true},
        {"audio/bgm", false, true},  // prefix-related to the common prefix either way
        {"room/items/z", false, true},
        {"room/items/z", true, true},
        {"avatar/items/y", false, false},
        {"not/loaded", false, false},
    };
    // The cases share one loader and run in order. The queued load protects "room/items/z" even
    // from a forced unload, and unloading an unknown name does nothing.
    for (const auto& c : cases) {
        loader->Unload(c.name, c.force);
        EXPECT_EQ(loader->ContainsKey(c.name), c.stays) << c.name << (c.force ? " forced" : "");
    }

    // A forced unload closes a common package and destroys what was taken from it.
    Text("audio/bgm/x", "a1");
    for (int i = 0; i < 2; ++i) Frame();
    // The load queued for "room/items/z" comes first and "a1" second, so the front object belongs
    // to the package that stays open.
    ASSERT_EQ(loadedObjects.size(), 2u);
    const auto& bgmAsset = loadedObjects.back();
    loader->Unload("audio/bgm/x", true);
    EXPECT_FALSE(loader->ContainsKey("audio/bgm/x"));
    // The destroyed object is looked at only after another frame has run.
    clock.Advance();
    EXPECT_FALSE(bgmAsset->IsAlive());
    EXPECT_TRUE(loadedObjects.front()->IsAlive());
}

TEST_F(LoaderTest, ClearKeepsOnlyCommonPackagesUnlessForced) {
    Make({50, 50, 0, 0});
    for (const char* name : {"audio/bgm/x", "audio/bgm", "avatar/items/y"}) Register(name);
    Text("avatar/items/y", "a0");
    Frame();
    // The load of "a0" has finished on the pool but is undelivered. Unlike `Unload`, `Clear` does
    // not spare a package that a load still needs.
    loader->Clear(false);
    EXPECT_EQ(loader->AssetBundleNames(), (std::vector<std::string>{"audio/bgm", "audio/bgm/x"}));
    EXPECT_EQ(loader->LoadingCount(), 0u);
    EXPECT_FALSE(loader->IsUpdating());
    Frame();
    EXPECT_TRUE(loadedNames.empty()) << "a load running at the clear finishes unseen";
    EXPECT_FALSE(ContentPackage::Find("avatar/items/y"));

    loader->Clear(true);
    EXPECT_TRUE(loader->AssetBundleNames().empty());
    EXPECT_TRUE(ContentPackage::GetAllLoadedAssetBundles().empty());
}

TEST_F(LoaderTest, ASubscriberMayClearOrDestroyTheLoaderFromItsHandler) {
    for (const bool destroy : {false, true}) {
        Make({50, 50, 0, 0});
        Register("p");
        int seen = 0;
        // Both loads are ready in the second frame. The handler for "a0" clears or destroys the
        // loader in the middle of delivery, and "a1" must then not be handed out, so `seen` stays
        // at 1.
        auto subscription = loader->LoadObservable().Subscribe([&](const LoadedObject&) {
            ++seen;
            if (destroy)
                loader.reset();
            else
                loader->Clear(true);
        });
        Text("p", "a0");
        Text("p", "a1");
        Frame();
        Frame();
        EXPECT_EQ(seen, 1) << (destroy ? "destroyed" : "cleared");
        // This handler refers to `seen`, which ends with the loop pass. The recording
        // subscriptions are cleared so that the next `Make` adds to an empty set.
        subscription.Dispose();
        subscriptions.Clear();
        Frame();
    }
}

TEST_F(LoaderTest, DisposeCompletesTheStreamsAndClosesEverything) {
    Make({50, 50, 0, 0});
    Register("audio/bgm/x");
    bool completed = false;
    auto subscription = loader->ErrorObservable().Subscribe([](const AssetLoadError&) {}, [](std::exception_ptr) {},
                                                            [&] { completed = true; });
    Text("audio/bgm/x", "missing");
    // The report of the missing asset is due two frames after the request, so disposal comes
    // before it.
    loader->Dispose();
    EXPECT_TRUE(completed);
    EXPECT_FALSE(ContentPackage::Find("audio/bgm/x"));
    Frame();
    Frame();
    EXPECT_TRUE(errors.empty()) << "a late report after disposal goes nowhere";
    EXPECT_THROW(Text("audio/bgm/x", "a0"), Engine::ObjectDisposedException);
}

}  // namespace LoaderTesting
}  // namespace Brivel::Asset
