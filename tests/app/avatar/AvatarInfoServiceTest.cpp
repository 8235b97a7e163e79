/*
 * Drives AvatarInfoService through loading, caching, cancelling and disposal, with a recorder in
 * place of real thumbnail drawing. Loads are coroutines that wait for frames, so nothing finishes
 * until a test advances the clock. The central concern is ownership: records hold pictures,
 * dressed ones their own and bare ones a shared transparent one, and these must end when their
 * holders are disposed. Several tests therefore compare the number of live textures before and
 * after.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/avatar/AvatarInfoService.h"
#include "app/user/AvatarData.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/render/Texture2D.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Tasks.h"

namespace AvatarInfoServiceTesting {
namespace {

using Tamsine::AvatarInfo;
using Tamsine::AvatarInfoLoadParam;
using Tamsine::AvatarInfoService;
using Records = AvatarInfoService::Records;

// An empty item list leaves the fashion list empty, which is what makes an avatar bare for the
// service.
pb::UserAvatarInfo AvatarOfInfoTest(std::int64_t id, const std::string& name, std::vector<std::string> items) {
    pb::UserAvatarInfo avatar;
    avatar.set_avatar_id(id);
    avatar.set_name(name);
    for (const auto& item : items) {
        auto* worn = avatar.add_fashion_list();
        worn->set_id(item);
        worn->set_category(pb::ItemCategory::DRESS);
    }
    return avatar;
}

// This also returns true for a texture without pixels, so callers check the size separately.
bool AllTransparent(const Engine::Texture2D& texture) {
    for (const auto& pixel : texture.GetPixels32())
        if (pixel.a != 0) return false;
    return true;
}

using Tamsine::ThumbnailCreator;

// Draws like the creator on a later frame, without the post rig: a transparent picture of the
// type's size, none once cancelled. Records what it was asked for.
struct PictureRecorderOfInfoTest {
    std::vector<std::string> calls;

    // The returned function keeps a pointer to this recorder, which must therefore outlive the
    // service. A request is noted before drawing starts, so a request that is cancelled later
    // still counts in the calls.
    AvatarInfoService::RenderPicture Renderer() {
        return [this](ThumbnailCreator&, const ThumbnailCreator::CreateParameter& parameter,
                      ThumbnailCreator::ThumbnailType type, Engine::CancellationToken token) {
            std::string call = type == ThumbnailCreator::ThumbnailType::Head ? "head" : "avatar";
            for (const auto& id : parameter.ItemIds) call += " " + id;
            calls.push_back(call);
            return Draw(type, token);
        };
    }
    // Being static with parameters taken by value, the coroutine holds its own copies across the
    // wait and touches no recorder member when it resumes.
    static Engine::Task<ThumbnailCreator::TexturePtr> Draw(ThumbnailCreator::ThumbnailType type,
                                                           Engine::CancellationToken token) {
        Engine::Task<void> frame = Engine::Tasks::NextFrame();
        co_await frame;
        // The token is looked at only after the wait, so a cancel issued between the request and
        // the next frame still yields no picture.
        if (token.IsCancellationRequested()) co_return nullptr;
        const auto& config = ThumbnailCreator::ConfigOf(type);
        co_return Engine::Texture2D::Create(config.Width, config.Height);
    }
};

// The user wears items on avatars 1 and 3; avatar 2 wears nothing.
class AvatarInfoServiceTest : public ::testing::Test {
protected:
    AvatarInfoServiceTest() {
        google::protobuf::RepeatedPtrField<pb::UserAvatarInfo> avatars;
        *avatars.Add() = AvatarOfInfoTest(1, "Aiko", {"C00001-A-001-dress01"});
        *avatars.Add() = AvatarOfInfoTest(2, "Ben", {});
        *avatars.Add() = AvatarOfInfoTest(3, "Chika", {"C00001-A-001-dress02"});
        model = std::make_unique<Tamsine::ClientUser::ClientUserAvatarModel>(avatars, std::vector<pb::EquippedItem>{});
        service = std::make_unique<AvatarInfoService>("scene-1", *model, pictures.Renderer());
    }
    ~AvatarInfoServiceTest() override {
        // The service goes first, then one frame runs so that waiting draws can resume while the
        // clock, the recorder and the model still exist.
        service.reset();
        clock.Advance();
    }

    template <class T>
    T Await(Engine::Task<T> task) {
        // Only advancing the clock moves a load on. The limit of 30 frames turns a load that never
        // ends into a failed expectation instead of an endless loop.
        for (int i = 0; i < 30 && !task.IsCompleted(); ++i) clock.Advance();
        EXPECT_TRUE(task.IsCompleted());
        return task.Result();
    }
    // No items are given, so the record gets the shared empty picture and nothing is drawn.
    static AvatarInfoLoadParam Empty(std::int64_t id) { return AvatarInfoLoadParam{id, std::nullopt, {}}; }

    Engine::TestClock clock;
    PictureRecorderOfInfoTest pictures;
    std::unique_ptr<Tamsine::ClientUser::ClientUserAvatarModel> model;
    std::unique_ptr<AvatarInfoService> service;
};

TEST_F(AvatarInfoServiceTest, OneRecordPerAvatarInOrderTheBareOneWithTheSharedEmptyPicture) {
    // The calls expected below are both whole pictures, then both heads. Avatars 1 and 3 thus load
    // side by side, each asking for its head only after its whole picture; loading one after the
    // other would give a different order.
    const Records records = Await(service->LoadMyAvatarInfos());
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]->avatarId, 1);
    EXPECT_EQ(records[1]->avatarId, 2);
    EXPECT_EQ(records[2]->avatarId, 3);

    for (int i : {0, 2}) {
        SCOPED_TRACE(i);
        const AvatarInfo& dressed = *records[i];
        EXPECT_FALSE(dressed.isEmptySprite);
        ASSERT_TRUE(dressed.thumbTex && dressed.headThumbTex);
        EXPECT_EQ(dressed.thumbTex->width(), 1024);
        EXPECT_EQ(dressed.thumbTex->height(), 1024);
        EXPECT_EQ(dressed.headThumbTex->width(), 256);
        EXPECT_EQ(dressed.headThumbTex->height(), 256);
    }
    // Each dressed avatar is drawn whole, then its head, from its worn items; the bare one not at all.
    EXPECT_EQ(pictures.calls, (std::vector<std::string>{"avatar C00001-A-001-dress01", "avatar C00001-A-001-dress02",
                                                        "head C00001-A-001-dress01", "head C00001-A-001-dress02"}));
    const AvatarInfo& bare = *records[1];
    EXPECT_TRUE(bare.isEmptySprite);
    // This compares pointers: the bare avatar must hold the very texture the service shares, not
    // one that looks alike.
    EXPECT_EQ(bare.thumbTex, service->EmptyTexture());
    EXPECT_EQ(bare.headThumbTex, service->EmptyTexture());
    ASSERT_TRUE(bare.thumbTex);
    EXPECT_EQ(bare.thumbTex->width(), AvatarInfoService::EmptyTextureSize);
    EXPECT_EQ(bare.thumbTex->height(), AvatarInfoService::EmptyTextureSize);
    EXPECT_TRUE(AllTransparent(*bare.thumbTex));

    // The cache answers later calls, and names follow the model.
    EXPECT_EQ(Await(service->LoadMyAvatarInfos()), records);
    // The name is changed after loading, and the existing record shows it without another load.
    model->GetAvatar(3)->SetName("Chika2");
    EXPECT_EQ(records[2]->nameRp.Value(), "Chika2");
}

TEST_F(AvatarInfoServiceTest, TheEmptyPictureGoesWithItsLastHolder) {
    const Records records = Await(service->LoadAvatarInfos(std::vector<AvatarInfoLoadParam>{Empty(7), Empty(8), Empty(9)}));
    ASSERT_EQ(records.size(), 3u);
    // This extra pointer keeps the C++ object readable to the end. It does not keep the texture
    // alive in the engine's sense, which is what IsAlive reports.
    const std::shared_ptr<Engine::Texture2D> empty = service->EmptyTexture();
    ASSERT_TRUE(empty);
    for (const auto& record : records) EXPECT_EQ(record->thumbTex, empty);
    EXPECT_EQ(records[0]->nameRp.Value(), "");

    // Disposing a record twice must release its hold once. Were both calls counted, records 0 and
    // 1 would give up three holds, and the picture could end while record 2 still shows it.
    records[0]->Dispose();
    records[0]->Dispose();
    records[1]->Dispose();
    // A frame passes before each look at IsAlive, so a destruction put off to the end of the frame
    // would be noticed.
    clock.Advance();
    EXPECT_TRUE(empty->IsAlive());
    EXPECT_EQ(records[2]->thumbTex->GetPixel(5, 5).a, 0);
    EXPECT_FALSE(records[0]->thumbTex);

    // The service lets go before the last record.
    service->Dispose();
    clock.Advance();
    EXPECT_TRUE(empty->IsAlive());
    records[2]->Dispose();
    clock.Advance();
    EXPECT_FALSE(empty->IsAlive());
}

TEST_F(AvatarInfoServiceTest, ADestroyedEmptyPictureIsMadeAgain) {
    const Records first = Await(service->LoadAvatarInfos(std::vector<AvatarInfoLoadParam>{Empty(7)}));
    // The record's pointer stays non-null after this, so the service has to ask whether its
    // texture is alive rather than whether it has one.
    Engine::Object::DestroyImmediate(first[0]->thumbTex.get());
    const Records second = Await(service->LoadAvatarInfos(std::vector<AvatarInfoLoadParam>{Empty(8)}));
    ASSERT_TRUE(second[0]->thumbTex);
    EXPECT_TRUE(second[0]->thumbTex->IsAlive());
    EXPECT_NE(second[0]->thumbTex, first[0]->thumbTex);
    // Disposing a record whose picture has already been destroyed must work too.
    first[0]->Dispose();
    second[0]->Dispose();
}

TEST_F(AvatarInfoServiceTest, ASecondOwnLoadReplacesTheCacheAndTheReplacedRecordsGoWithTheService) {
    const int before = Engine::Texture::LiveCount();
    // Both loads start before any frame passes, so the second finds no finished cache to answer
    // from and makes its own records.
    Engine::Task<Records> first = service->LoadMyAvatarInfos();
    Engine::Task<Records> second = service->LoadMyAvatarInfos();
    const Records a = Await(std::move(first));
    const Records b = Await(std::move(second));
    ASSERT_EQ(a.size(), 3u);
    ASSERT_EQ(b.size(), 3u);
    EXPECT_NE(a[0], b[0]);
    EXPECT_EQ(service->MyAvatarInfosCache(), b);
    // What the first caller shows stays.
    EXPECT_TRUE(a[0]->thumbTex && a[0]->thumbTex->IsAlive());

    // The service still has to end the replaced records of the first load, although its cache now
    // holds only the second set.
    service->Dispose();
    clock.Advance();
    for (const auto& record : a) EXPECT_TRUE(record->IsDisposed());
    for (const auto& record : b) EXPECT_TRUE(record->IsDisposed());
    EXPECT_EQ(Engine::Texture::LiveCount(), before);
}

TEST_F(AvatarInfoServiceTest, DisposingTheServiceDuringALoadEndsItCancelledWithNothingLeft) {
    const int before = Engine::Texture::LiveCount();
    Engine::Task<Records> mine = service->LoadMyAvatarInfos();
    Engine::Task<Records> theirs = service->LoadAvatarInfos(AvatarInfoService::AvatarList{model->GetAvatar(1)});
    // Both loads are still waiting for their first frame here. They end differently: the load of
    // the user's own avatars throws, while the load of a given list returns its record, which the
    // caller must dispose.
    service.reset();
    for (int i = 0; i < 10 && !(mine.IsCompleted() && theirs.IsCompleted()); ++i) clock.Advance();
    ASSERT_TRUE(mine.IsCompleted());
    EXPECT_THROW(mine.Result(), Engine::OperationCanceledException);
    // The caller's own records come back without the pictures the cancel cut off.
    ASSERT_TRUE(theirs.IsCompleted());
    const Records records = theirs.Result();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_FALSE(records[0]->headThumbTex);
    records[0]->Dispose();
    clock.Advance();
    EXPECT_EQ(Engine::Texture::LiveCount(), before);
}

TEST_F(AvatarInfoServiceTest, ACancelledCallerKeepsWhatWasRendered) {
    Engine::CancellationTokenSource cts;
    // The cancel comes before the first frame, so the whole picture already asked for comes back
    // empty and the head is missing.
    Engine::Task<Records> loading = service->LoadAvatarInfos(AvatarInfoService::AvatarList{model->GetAvatar(1)}, cts.Token());
    cts.Cancel();
    const Records records = Await(std::move(loading));
    ASSERT_EQ(records.size(), 1u);
    // A dressed avatar cut short is not passed off as a bare one.
    EXPECT_FALSE(records[0]->isEmptySprite);
    EXPECT_FALSE(records[0]->headThumbTex);
    records[0]->Dispose();
    // The service's own loads are not affected.
    EXPECT_EQ(Await(service->LoadMyAvatarInfos()).size(), 3u);
}

TEST_F(AvatarInfoServiceTest, AnOwnLoadItsCallerCancelledIsNotCachedForTheNext) {
    Engine::CancellationTokenSource cts;
    Engine::Task<Records> loading = service->LoadMyAvatarInfos(cts.Token());
    cts.Cancel();
    const Records cut = Await(std::move(loading));
    ASSERT_EQ(cut.size(), 3u);
    EXPECT_FALSE(cut[0]->headThumbTex);
    // Taken after the cut load, so a higher count later proves that new pictures were drawn rather
    // than the cut records handed out again.
    const std::size_t calls = pictures.calls.size();
    // The next caller gets records rendered whole.
    const Records whole = Await(service->LoadMyAvatarInfos());
    ASSERT_EQ(whole.size(), 3u);
    EXPECT_GT(pictures.calls.size(), calls);
    EXPECT_TRUE(whole[0]->headThumbTex);
    EXPECT_NE(whole[0], cut[0]);
}

TEST_F(AvatarInfoServiceTest, AFailingAvatarFailsTheWholeLoadAndLeavesNoPictureAlive) {
    const int before = Engine::Texture::LiveCount();
    Engine::Task<Records> loading =
        service->LoadAvatarInfos(AvatarInfoService::AvatarList{model->GetAvatar(1), nullptr, model->GetAvatar(3)});
    // The loop is written out because Await would fetch the result itself, and here fetching it
    // has to throw inside the expectation.
    for (int i = 0; i < 30 && !loading.IsCompleted(); ++i) clock.Advance();
    ASSERT_TRUE(loading.IsCompleted());
    EXPECT_THROW(loading.Result(), Engine::ArgumentNullException);
    clock.Advance();
    // Pictures made for the valid avatars around the null one have to be released by the load
    // itself, since the caller gets no records to dispose.
    EXPECT_EQ(Engine::Texture::LiveCount(), before);
}

}  // namespace
}  // namespace AvatarInfoServiceTesting
