// The thumbnail creator over its real post rig, on the generated catalogue of the build tree.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/avatar/Avatar.h"
#include "app/avatar/AvatarCreator.h"
#include "app/avatar/AvatarInfoService.h"
#include "app/avatar/ThumbnailCreator.h"
#include "app/post/PostAtelier.h"
#include "app/post/PostAtelierCreator.h"
#include "app/post/PostDecoCanvas.h"
#include "app/room/RoomCreator.h"
#include "app/user/AvatarData.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Paths.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/TestClock.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tasks/CancellationToken.h"
#include "tools/AvatarContentSource.h"
#include "tools/ContentSession.h"
#include "RigContentFixture.h"

#ifndef PLUMETTA_TEST_AVATAR_CONTENT
#error "PLUMETTA_TEST_AVATAR_CONTENT names the generated catalogue"
#endif

namespace ThumbnailRigTesting {

using Tamsine::ThumbnailCreator;
using Parameter = ThumbnailCreator::CreateParameter;

// Tests compare the body's attached item count with Outfit.size(), so each id listed here has to
// end up as exactly one attached item. The cancelling test also dresses the rig in Outfit[0] alone
// and expects a count of one.
const std::vector<std::string> Outfit{"C00001-A-001-dress01", "C00001-A-001-hair01"};
const std::vector<std::string> RoomIds{"R00001-S-001-space01", "R00001-S-001-top01"};

// Ids are numbered by position, so {GIPHY, TEXT} becomes s0 and s1. The order of the argument is
// kept, which lets a test tell the creator's own reordering from the order it was given.
std::vector<Tamsine::Coord::ClientEquippedItem> StickersOfRig(std::initializer_list<pb::ItemCategory> categories) {
    std::vector<Tamsine::Coord::ClientEquippedItem> stickers;
    for (pb::ItemCategory category : categories) {
        Tamsine::Coord::ClientEquippedItem sticker;
        sticker.Category = category;
        sticker.Id = "s" + std::to_string(stickers.size());
        sticker.Scale = 1;
        stickers.push_back(sticker);
    }
    return stickers;
}

class ThumbnailRigTest : public RigContentTesting::RigContentFixture {
protected:
    // Drives the session's frames until the task is done and then takes its result. If the session
    // gives up first, the expectation only records a failure and Result is still called. Result
    // rethrows a faulted task's exception, so a test that expects a fault has to drive the session
    // itself.
    template <class T>
    T Finish(Engine::Task<T> task) {
        EXPECT_TRUE(session->RunUntil([&] { return task.IsCompleted(); }));
        return task.Result();
    }
    // Frames until the rig's first body wears the outfit.
    bool UntilDressed() {
        // The atelier and its first body are looked up afresh on each check, because neither need
        // exist when a request has only just been made. A false return means that the session gave
        // up, so callers assert on it before they act on the running request.
        return session->RunUntil([&] {
            auto* atelier = creator->Atelier();
            auto* body = atelier ? atelier->AvatarBodies()[0] : nullptr;
            return body && body->SafeActiveSelf() && body->AttachItemList().size() == Outfit.size();
        });
    }
    static Parameter Dressed() { return {Outfit, {}, {}}; }

    const Engine::Color white{1, 1, 1, 1};
};

// Runs a Head request and then a Body request on one creator, so the second half also shows that
// the camera position of the first picture does not carry over.
TEST_F(ThumbnailRigTest, TheHeadCameraStandsTwoUnitsAboveTheEyesAndOtherTypesAtTheOrigin) {
    auto head = Finish(creator->CreateThumbnailTextureAsync({Dressed()}, ThumbnailCreator::ThumbnailType::Head,
                                                            ThumbnailCreator::ImageType::Jpg, white));
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->width(), 256);
    EXPECT_EQ(head->height(), 256);
    auto* atelier = creator->Atelier();
    ASSERT_NE(atelier, nullptr);
    // The camera position is measured from the rig's root, while the eye centre includes the
    // root's own position. The root is therefore subtracted before the two units are added. Only x
    // and y follow the eyes; z is expected to stay exactly 0.
    const auto expected = atelier->AvatarBodies()[0]->GetEyeCenterPosition() - atelier->RootPos() +
                          Engine::Vector3(0, 2, 0);
    const auto camera = creator->LastCameraPosition();
    EXPECT_NEAR(camera.x, expected.x, 1e-4);
    EXPECT_NEAR(camera.y, expected.y, 1e-4);
    EXPECT_EQ(camera.z, 0);
    // Without a room or stickers the picture is taken after a single frame, in contrast to the
    // minimum of five in the sticker test.
    EXPECT_EQ(creator->LastFramesWaited(), 1);

    auto body = Finish(creator->CreateThumbnailTextureAsync({Dressed()}, ThumbnailCreator::ThumbnailType::Body,
                                                            ThumbnailCreator::ImageType::Png, white));
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->height(), 640);
    EXPECT_EQ(creator->LastCameraPosition(), Engine::Vector3(0, 0, 0));
    // The body's own object at the type's place, at its scale.
    const auto* root = atelier->AvatarBodies()[0]->RootObject();
    EXPECT_EQ(root->transform()->localPosition(), Engine::Vector3(0, -7, 0));
}

TEST_F(ThumbnailRigTest, PngKeepsATransparentBackgroundAndJpgTurnsItWhite) {
    // White with zero alpha: the Png has to keep the alpha, while the Jpg has to come out opaque.
    // The corner pixel is used because the avatar does not cover it.
    const Engine::Color clear(1, 1, 1, 0);
    auto png = Finish(creator->CreateSingleThumbnailTextureAsync(Dressed(), ThumbnailCreator::ThumbnailType::Head,
                                                                 ThumbnailCreator::ImageType::Png, clear));
    auto jpg = Finish(creator->CreateSingleThumbnailTextureAsync(Dressed(), ThumbnailCreator::ThumbnailType::Head,
                                                                 ThumbnailCreator::ImageType::Jpg, clear));
    ASSERT_TRUE(png && jpg);
    EXPECT_EQ(png->GetPixel(0, 0).a, 0);
    const auto corner = jpg->GetPixel(0, 0);
    // JPEG is lossy, so the colour is compared with a margin instead of with exactly 1.
    EXPECT_GT(corner.r, 0.97f);
    EXPECT_GT(corner.b, 0.97f);
    EXPECT_EQ(corner.a, 1);
}

// The wait is the larger of five frames and the number of text-like stickers handed over. Seven
// balloons therefore take 7 frames, one balloon among the defaults takes 5, and seventy balloons
// are cut to 64 and take 64.
TEST_F(ThumbnailRigTest, StickersWaitFiveFramesOrOnePerTextLikeStickerFromSixOnBalloonsFirst) {
    struct Case {
        const char* name;
        std::vector<Tamsine::Coord::ClientEquippedItem> stickers;
        int frames;
        // Categories expected on the deco canvas, in order. For the defaults, GIPHY, TEXT,
        // BALLOON, HASH_TAG turns into BALLOON, GIPHY: the balloon moves to the front, and the
        // text and the hash tag are left out.
        std::vector<pb::ItemCategory> handed;
    };
    const ThumbnailCreator::CreateRoomParameter room(RoomIds, {}, {});
    for (const Case& c :
         {Case{"none", {}, 5, {}},
          Case{"seven balloons", StickersOfRig({pb::BALLOON, pb::BALLOON, pb::BALLOON, pb::BALLOON, pb::BALLOON,
                                                pb::BALLOON, pb::BALLOON}),
               7, std::vector<pb::ItemCategory>(7, pb::BALLOON)},
          Case{"defaults", StickersOfRig({pb::GIPHY, pb::TEXT, pb::BALLOON, pb::HASH_TAG}), 5,
               {pb::BALLOON, pb::GIPHY}},
          // Another user's post cannot hold the picture back for longer than its first 64 stickers.
          Case{"seventy balloons", std::vector<Tamsine::Coord::ClientEquippedItem>(70, StickersOfRig({pb::BALLOON})[0]),
               64, std::vector<pb::ItemCategory>(64, pb::BALLOON)}}) {
        // All cases share one creator, so each request has to replace the stickers of the one
        // before. Leftovers from the seven balloons would show up in the list compared for the
        // defaults.
        auto picture = Finish(creator->CreateBodyWithRoomThumbnailTextureAsync({Dressed()}, room, c.stickers));
        ASSERT_NE(picture, nullptr) << c.name;
        EXPECT_EQ(picture->width(), 750) << c.name;
        EXPECT_EQ(picture->height(), 1084) << c.name;
        EXPECT_EQ(creator->LastFramesWaited(), c.frames) << c.name;
        EXPECT_EQ(creator->LastCameraPosition(), Engine::Vector3(0, 5, 0)) << c.name;
        std::vector<pb::ItemCategory> handed;
        for (const auto& item : creator->Atelier()->Canvas()->DecoItems()) handed.push_back(item.Category);
        EXPECT_EQ(handed, c.handed) << c.name;
    }
}

TEST_F(ThumbnailRigTest, CancellingBeforeTheFrameWaitGivesNullAndLeavesTheRigDressed) {
    Engine::CancellationTokenSource caller;
    auto request = creator->CreateThumbnailTextureAsync({Dressed()}, ThumbnailCreator::ThumbnailType::Head,
                                                        ThumbnailCreator::ImageType::Jpg, white, caller.Token());
    // Brings the request past dressing but not to its end. The next assertion guards this: if the
    // request had already completed, cancelling it would prove nothing.
    ASSERT_TRUE(UntilDressed());
    ASSERT_FALSE(request.IsCompleted());
    caller.Cancel();
    // Cancelling is reported as a null picture, not as an exception; Finish would let an exception
    // through.
    EXPECT_EQ(Finish(std::move(request)), nullptr);
    EXPECT_EQ(creator->Atelier()->AvatarBodies()[0]->AttachItemList().size(), Outfit.size());

    // Asks for one item on a rig that still wears two. The count of one afterwards shows that the
    // new request takes off what the cancelled one left behind.
    auto again = Finish(creator->CreateThumbnailTextureAsync({Parameter({Outfit[0]}, {}, {})},
                                                             ThumbnailCreator::ThumbnailType::Head,
                                                             ThumbnailCreator::ImageType::Jpg, white));
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(creator->Atelier()->AvatarBodies()[0]->AttachItemList().size(), 1u);
}

TEST_F(ThumbnailRigTest, MoreShownBodiesThanTheTypeHasPlacesFail) {
    auto two = creator->CreateThumbnailTextureAsync({Dressed(), Dressed()}, ThumbnailCreator::ThumbnailType::Avatar,
                                                    ThumbnailCreator::ImageType::Png, white);
    // Finish is not used here because it would take the result and throw before the fault could be
    // checked.
    session->RunUntil([&] { return two.IsCompleted(); });
    ASSERT_TRUE(two.IsFaulted());
    EXPECT_THROW(two.Result(), Engine::ArgumentException);
    // The creator stays usable.
    EXPECT_NE(Finish(creator->CreateThumbnailTextureAsync({Dressed()}, ThumbnailCreator::ThumbnailType::Avatar,
                                                          ThumbnailCreator::ImageType::Png, white)),
              nullptr);
}

// Covers both ways a creator can go away during a request: an explicit Dispose, then destruction.
// In each half the request must first have dressed the body, so that it is really under way.
TEST_F(ThumbnailRigTest, ACreatorDisposedOrDestroyedWhileARequestRunsEndsItWithNull) {
    auto full = creator->CreateBodyWithRoomThumbnailTextureAsync({Dressed()},
                                                                 ThumbnailCreator::CreateRoomParameter(RoomIds, {}, {}),
                                                                 StickersOfRig({pb::BALLOON}));
    ASSERT_TRUE(UntilDressed());
    creator->Dispose();
    EXPECT_EQ(Finish(std::move(full)), nullptr);
    EXPECT_EQ(creator->Atelier(), nullptr);

    // The disposed creator has no atelier any more, so the second half starts with a new one.
    creator = std::make_unique<ThumbnailCreator>(true);
    auto head = creator->CreateSingleThumbnailAsync(Dressed(), ThumbnailCreator::ThumbnailType::Head,
                                                    ThumbnailCreator::ImageType::Jpg, white);
    ASSERT_TRUE(UntilDressed());
    // The task outlives its creator. Finish touches only the session and the task, so it can still
    // be called after the reset.
    creator.reset();
    EXPECT_FALSE(Finish(std::move(head)));
}

// Counts only pixels with full alpha; partly transparent ones, such as soft edges, are left out.
// Each comparison adds 0 or 1.
std::size_t OpaquePixels(const Engine::Texture2D& texture) {
    std::size_t opaque = 0;
    for (const auto& pixel : texture.GetPixels32()) opaque += pixel.a == 255;
    return opaque;
}

// The records' pictures come through the rig's own cameras: a dressed avatar shows, drawn on a
// transparent background.
TEST_F(ThumbnailRigTest, AvatarRecordsShowTheDressedAvatarOnATransparentBackground) {
    google::protobuf::RepeatedPtrField<pb::UserAvatarInfo> avatars;
    pb::UserAvatarInfo* avatar = avatars.Add();
    avatar->set_avatar_id(1);
    avatar->set_name("Aiko");
    for (const auto& id : Outfit) {
        auto* worn = avatar->add_fashion_list();
        worn->set_id(id);
        // The category is read from the catalogue, so each outfit id has to be present there.
        worn->set_category(source.items()->GetOrDefault(id)->Category());
    }
    Tamsine::ClientUser::ClientUserAvatarModel model(avatars, std::vector<pb::EquippedItem>{});
    Tamsine::AvatarInfoService service("rig", model);
    const auto records = Finish(service.LoadMyAvatarInfos());
    ASSERT_EQ(records.size(), 1u);
    ASSERT_FALSE(records[0]->isEmptySprite);
    // Both pictures of the record go through the same checks. The transparent corner rules out a
    // filled background, and the opaque count rules out an empty picture.
    for (const auto& picture : {records[0]->thumbTex, records[0]->headThumbTex}) {
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->GetPixel(0, 0).a, 0);
        // A fiftieth of the picture at least: an empty shot has none.
        EXPECT_GT(OpaquePixels(*picture), static_cast<std::size_t>(picture->width() * picture->height() / 50))
            << picture->width() << "x" << picture->height();
    }
    service.Dispose();
}

}  // namespace ThumbnailRigTesting
