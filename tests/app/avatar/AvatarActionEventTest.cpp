/*
 * Sends animation events to an avatar and checks what AvatarActionEvent does with them: attaching
 * objects to bones, removing them and turning the avatar. An AddObject parameter reads
 * index@bone@template; the template comes from a loader passed to Init, and the new object is held
 * under its index. Most tests deliver events directly and use a loader that answers at once, so
 * the results show within the same call. Others hold the load back, play a real clip or render the
 * outcome. Destroyed objects leave their bones only at the end of a frame, so tests that count
 * children pass one first.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/avatar/Avatar.h"
#include "app/avatar/AvatarActionEvent.h"
#include "app/avatar/AvatarAttachObjects.h"
#include "app/avatar/AvatarBody.h"
#include "app/avatar/AvatarCreator.h"
#include "engine/animation/AnimationEvent.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/AnimationEventTarget.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/core/TestClock.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Factories.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"

namespace AvatarActionEventTesting {

using Engine::GameObject;
using Engine::Template;
using Engine::Vector3;
using Tamsine::Avatar;
using Tamsine::AvatarActionEvent;
using Tamsine::AvatarDef;

constexpr const char* Star = "Avatar/Attach/Star";
// Registered by the fixture for the test's duration, as a second attachable template that can be
// told from the star.
constexpr const char* Ribbon = "Avatar/Attach/TestRibbon";

class AvatarActionEventTest : public ::testing::Test {
protected:
    Engine::TestClock clock;
    Avatar* avatar = nullptr;
    AvatarActionEvent* actions = nullptr;
    std::vector<std::string> loads;
    std::vector<AvatarActionEvent::Action> handled;
    Engine::Disposable handledSubscription;

    void SetUp() override {
        // The body's templates must be registered before Build. The body already carries its
        // AvatarActionEvent, while the Avatar is added here and initialised before it is handed to
        // Init.
        Tamsine::AvatarBody::Register();
        Engine::Templates::Register(Ribbon, [](Engine::Transform* parent) {
            return GameObject::Create("Ribbon", parent);
        });
        GameObject* body = Tamsine::AvatarBody::Build(nullptr);
        avatar = body->AddComponent<Avatar>();
        avatar->Init();
        actions = body->GetComponent<AvatarActionEvent>();
        ASSERT_NE(actions, nullptr);
        // Notes each template asked for and returns it at once, so tests can tell whether a load
        // was started at all.
        actions->Init(avatar, [this](const std::string& name) {
            loads.push_back(name);
            return Engine::Rx::Return(Template<GameObject>::Load(name));
        });
        handledSubscription =
            actions->ActionObservable().Subscribe([this](const AvatarActionEvent::Action& a) { handled.push_back(a); });
    }
    void TearDown() override {
        handledSubscription.Dispose();
        // A test that destroys the avatar itself sets the pointer to null, and there is nothing
        // left to do here.
        if (avatar) Engine::Object::DestroyImmediate(avatar->gameObject());
        Engine::Templates::Unregister(Ribbon);
    }

    // As a body clip sends it.
    bool Send(const char* function, std::string text = {}, int number = 0) {
        Engine::AnimationEvent event(0, function);
        event.stringParameter = std::move(text);
        event.intParameter = number;
        return Engine::AnimationEventTarget::Deliver(*avatar->gameObject(), event);
    }

    Engine::Transform* Bone(const char* name) { return Avatar::FindChildNode(avatar->transform(), name); }

    // Attached objects by index, as (parent bone, object name).
    std::map<int, std::pair<std::string, std::string>> Attached() {
        std::map<int, std::pair<std::string, std::string>> result;
        for (const auto& [index, object] : actions->Objects())
            result[index] = {object->transform()->parent()->gameObject()->name(), object->name()};
        return result;
    }

    // Destroys what was destroyed during the frame.
    void EndFrame() { clock.Advance(); }
};

TEST_F(AvatarActionEventTest, ClipEventsOfEveryNameReachIt) {
    for (std::string_view name : AvatarActionEvent::EventNames())
        EXPECT_TRUE(actions->HasAnimationEventHandler(name)) << name;
    EXPECT_EQ(AvatarActionEvent::EventNames().size(), 11u);
    EXPECT_FALSE(actions->HasAnimationEventHandler("smileEye"));

    EXPECT_TRUE(Send("AddObject", "1@b_handL@Avatar/Attach/Star"));
    EXPECT_TRUE(Send("DelObject", "", 4));
    EXPECT_TRUE(Send("PlaySE", "se_jump"));
    EXPECT_TRUE(Send("FlipDirectionDU"));
    // The observable reports each parameter as text, so the number 4 becomes "4". The deletion is
    // reported although nothing is held at index 4.
    ASSERT_EQ(handled.size(), 4u);
    EXPECT_EQ(handled[0].functionName, "AddObject");
    EXPECT_EQ(handled[0].parameter, "1@b_handL@Avatar/Attach/Star");
    EXPECT_EQ(handled[1].functionName, "DelObject");
    EXPECT_EQ(handled[1].parameter, "4");
    EXPECT_EQ(handled[2].parameter, "se_jump");
    EXPECT_EQ(handled[3].parameter, "");
}

TEST_F(AvatarActionEventTest, AddObjectPutsTheTemplateOnTheBoneAtItsOrigin) {
    // Scaling the bone shows that the object keeps a local scale of 1 and takes its size from the
    // bone instead of cancelling it out.
    Bone("b_handL")->SetLocalScale({2, 2, 2});
    Send("AddObject", "1@b_handL@Avatar/Attach/Star");
    ASSERT_EQ(Attached(), (std::map<int, std::pair<std::string, std::string>>{{1, {"b_handL", Star}}}));
    GameObject* star = actions->Objects().at(1);
    EXPECT_EQ(star->transform()->localPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(star->transform()->localScale(), Vector3(1, 1, 1));
    EXPECT_EQ(star->transform()->position(), Bone("b_handL")->position());
    auto* renderer = star->GetComponent<Engine::SpriteRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->sortingOrder(), 950);
    ASSERT_NE(renderer->sprite(), nullptr);
    EXPECT_NEAR(renderer->sprite()->bounds().size().x, 0.6f, 0.011f);
    // The centre pixel is the star's yellow.
    const Engine::Texture2D* texture = renderer->sprite()->texture();
    const auto pixels = texture->GetPixels32();
    // Pixels are stored row by row, so (x, y) is found at y * width + x.
    const auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y * texture->width() + x)]; };
    EXPECT_EQ(at(texture->width() / 2, texture->height() / 2), Tamsine::AvatarAttachObjects::StarColor);
    EXPECT_EQ(at(0, 0).a, 0);
}

TEST_F(AvatarActionEventTest, RepeatedParameterKeepsOneObjectAndAnotherReplacesItByIndex) {
    Send("AddObject", "3@b_handL@Avatar/Attach/Star");
    Send("AddObject", "3@b_handL@Avatar/Attach/Star");
    // The repeated event is recognised before loading, so one load and one child remain. This
    // matters for a looping clip, which sends the same event on each pass.
    EXPECT_EQ(loads.size(), 1u);
    EXPECT_EQ(actions->gameObject()->transform()->Find("bone/b_root/b_body/b_uparmL/b_armL/b_handL")->childCount(), 1u);

    // A reference that turns null once its object is destroyed, where a plain pointer would
    // dangle.
    const Engine::ObjectRef<GameObject> first(actions->Objects().at(3));
    Send("AddObject", "3@b_head@Avatar/Attach/TestRibbon");
    EndFrame();
    EXPECT_EQ(first.Get(), nullptr);
    EXPECT_EQ(Attached(), (std::map<int, std::pair<std::string, std::string>>{{3, {"b_head", Ribbon}}}));
}

TEST_F(AvatarActionEventTest, BadParametersAttachNothing) {
    const char* cases[] = {
        "0@b_handL@Avatar/Attach/Star",    // index 0
        "-2@b_handL@Avatar/Attach/Star",   // negative
        "x@b_handL@Avatar/Attach/Star",    // not a number
        "3x@b_handL@Avatar/Attach/Star",   // trailing letters
        "b_handL@Avatar/Attach/Star",      // two parts
        "3@b_handL@Avatar/Attach/Star@1",  // four parts
        "3@b_nothing@Avatar/Attach/Star",  // no such bone
        "1000@b_handL@Avatar/Attach/Star", // index past 999
        "99999999999@b_handL@Avatar/Attach/Star",
        "3@b_handL@Avatar/Body",           // not an attachable template
        "3@b_handL@Avatar/Attach/",        // the folder itself
        "3@b_handL@Avatar/Attach/Missing", // nothing registered there
        "",
    };
    for (const char* param : cases) {
        SCOPED_TRACE(param);
        Send("AddObject", param);
        EXPECT_TRUE(actions->Objects().empty());
    }
    // Just one row reaches the loader. The others fail earlier, on the number of parts, the index,
    // the bone or the template's folder; "3x" is refused as a whole, not read as 3, and
    // 99999999999 does not fit in a 32-bit int.
    EXPECT_EQ(loads, std::vector<std::string>{"Avatar/Attach/Missing"});
}

TEST_F(AvatarActionEventTest, HiddenOrUninitialisedAvatarAttachesNothing) {
    avatar->SetSafeActive(false);
    Send("AddObject", "1@b_handL@Avatar/Attach/Star");
    EXPECT_TRUE(actions->Objects().empty());
    avatar->SetSafeActive(true);

    // A second body whose AvatarActionEvent never had Init called, so it has neither avatar nor
    // loader. Its methods must do nothing instead of using a null pointer.
    GameObject* other = Tamsine::AvatarBody::Build(nullptr);
    auto* bare = other->GetComponent<AvatarActionEvent>();
    bare->AddObject("1@b_handL@Avatar/Attach/Star");
    bare->FlipDirectionLR();
    bare->PauseSpring();
    EXPECT_TRUE(bare->Objects().empty());
    Engine::Object::DestroyImmediate(other);
}

TEST_F(AvatarActionEventTest, DelObjectZeroKeepsResidentObjects) {
    Send("AddObject", "5@b_handL@Avatar/Attach/Star");
    Send("AddObject", "120@b_handR@Avatar/Attach/Star");
    // Index 0 is never held by an object; here it stands for all that are not resident. Index 5
    // goes and 120 stays until it is named itself.
    Send("DelObject", "", 0);
    EXPECT_EQ(Attached(), (std::map<int, std::pair<std::string, std::string>>{{120, {"b_handR", Star}}}));
    // Deleting an index that is not held changes nothing.
    Send("DelObject", "", 7);
    EXPECT_EQ(Attached().size(), 1u);
    Send("DelObject", "", 120);
    EXPECT_TRUE(Attached().empty());
    // The map is emptied at once, but the bone keeps its child until the frame ends.
    EndFrame();
    EXPECT_EQ(Bone("b_handR")->childCount(), 0u);

    Send("AddObject", "5@b_handL@Avatar/Attach/Star");
    Send("AddObject", "120@b_handR@Avatar/Attach/Star");
    Send("DelObjectAll");
    EndFrame();
    EXPECT_TRUE(Attached().empty());
    EXPECT_EQ(Bone("b_handL")->childCount(), 0u);
    EXPECT_EQ(Bone("b_handR")->childCount(), 0u);
    // Both kinds of deletion must also cope with having nothing to delete.
    Send("DelObject", "", 0);
    Send("DelObjectAll");
}

TEST_F(AvatarActionEventTest, AtMostAHundredObjectsAtATime) {
    // Tries 101 objects for 100 places: the last is refused, and no older one makes way for it.
    for (int index = 1; index <= 101; ++index) actions->AddObject(index, "b_handL", Star);
    EXPECT_EQ(actions->Objects().size(), AvatarActionEvent::MaxObjects);
    EXPECT_EQ(actions->Objects().count(101), 0u);
    // An index already held may still change its object.
    actions->AddObject(100, "b_head", Ribbon);
    EndFrame();
    EXPECT_EQ(actions->Objects().at(100)->name(), Ribbon);
    // Deleting frees the place at once, so index 101 fits without a frame in between.
    actions->DelObject(1);
    actions->AddObject(101, "b_handL", Star);
    EXPECT_EQ(actions->Objects().count(101), 1u);
}

TEST_F(AvatarActionEventTest, DirectionEventsTurnTheAvatar) {
    // The avatar starts facing left, so the first flip turns it right and the second turns it
    // back.
    Send("FlipDirectionLR");
    EXPECT_EQ(avatar->GetDirection(), AvatarDef::Direction::RightDown);
    Send("FlipDirectionLR");
    EXPECT_EQ(avatar->GetDirection(), AvatarDef::Direction::LeftDown);
    Send("Direction", "right_down");
    EXPECT_EQ(avatar->GetDirection(), AvatarDef::Direction::RightDown);
    // Unknown or missing directions are ignored and leave the avatar as it was.
    Send("Direction", "up");
    Send("Direction", "");
    EXPECT_EQ(avatar->GetDirection(), AvatarDef::Direction::RightDown);
    Send("Direction", "left_down");
    EXPECT_EQ(avatar->GetDirection(), AvatarDef::Direction::LeftDown);
}

TEST_F(AvatarActionEventTest, LoadArrivingAfterTheAvatarIsGoneDoesNothing) {
    Engine::Rx::Subject<Template<GameObject>> pending;
    // A second Init replaces the loader. This one delivers nothing until the subject is told to,
    // which leaves the load open while the avatar is destroyed.
    actions->Init(avatar, [&](const std::string&) { return pending.AsObservable(); });
    Send("AddObject", "1@b_handL@Avatar/Attach/Star");
    EXPECT_TRUE(actions->Objects().empty());
    Engine::Object::DestroyImmediate(avatar->gameObject());
    // Keeps TearDown from destroying the avatar a second time.
    avatar = nullptr;
    pending.OnNext(Template<GameObject>::Load(Star));
    pending.OnCompleted();
}

TEST_F(AvatarActionEventTest, FinishedLoadsAreNotKeptAsALoopingClipRepeats) {
    // Each pass deletes the object, so the next one has to load again; without clean-up, 50
    // finished loads would pile up.
    for (int pass = 0; pass < 50; ++pass) {
        actions->AddObject("1@b_handL@Avatar/Attach/Star");
        actions->DelObject(1);
    }
    EXPECT_EQ(actions->PendingLoadCount(), 0u);

    Engine::Rx::Subject<Template<GameObject>> pending;
    actions->Init(avatar, [&](const std::string&) { return pending.AsObservable(); });
    actions->AddObject("1@b_handL@Avatar/Attach/Star");
    actions->AddObject("2@b_handL@Avatar/Attach/Star");
    EXPECT_EQ(actions->PendingLoadCount(), 2u);
    // One subject serves both loads, so a single template attaches two objects. The loads count as
    // pending until the stream ends, and an error ends it just as completion does.
    pending.OnNext(Template<GameObject>::Load(Star));
    EXPECT_EQ(actions->Objects().size(), 2u);
    pending.OnError(std::make_exception_ptr(std::runtime_error("gone")));
    EXPECT_EQ(actions->PendingLoadCount(), 0u);
}

TEST_F(AvatarActionEventTest, LoadThatDeliversNoTemplateAttachesNothing) {
    // The loader answers, but with an empty template, which must not be instantiated.
    actions->Init(avatar, [](const std::string&) { return Engine::Rx::Return(Template<GameObject>()); });
    Send("AddObject", "1@b_handL@Avatar/Attach/Star");
    EXPECT_TRUE(actions->Objects().empty());
}

TEST_F(AvatarActionEventTest, BodyClipEventsOnTheAvatarsAnimatorReachItInTime) {
    auto clip = Engine::AnimationClip::Create("Action_01");
    // The curve holds x at 0 and moves nothing; its last key makes the clip 1.5 seconds long,
    // enough for the three events.
    clip->SetCurve<Engine::Transform>("bone/b_root", "m_LocalPosition.x", Engine::AnimationCurve::Linear(0, 0, 1.5f, 0));
    Engine::AnimationEvent add(0.5f, "AddObject");
    add.stringParameter = "1@b_handL@Avatar/Attach/Star";
    clip->AddEvent(add);
    Engine::AnimationEvent remove(1.4f, "DelObject");
    remove.intParameter = 1;
    clip->AddEvent(remove);
    // Added last but due before the deletion: events fire by their time, not in the order they
    // were added.
    clip->AddEvent(Engine::AnimationEvent(0.9f, "FlipDirectionLR"));
    auto controller = Engine::AnimatorController::Create();
    controller->AddLayer("Base Layer").stateMachine().AddState("Act", clip);
    avatar->gameObject()->AddComponent<Engine::Animator>()->SetRuntimeAnimatorController(controller);

    // At 60 frames a second, 29 frames reach 0.483 s, just short of the first event at 0.5. Two
    // more reach 0.517, the next 30 reach 1.017, past the flip at 0.9, and the last 30 reach
    // 1.517, past the deletion at 1.4.
    clock.AdvanceFrames(29, 1.0 / 60);
    EXPECT_TRUE(actions->Objects().empty());
    clock.AdvanceFrames(2, 1.0 / 60);
    EXPECT_EQ(Attached(), (std::map<int, std::pair<std::string, std::string>>{{1, {"b_handL", Star}}}));
    clock.AdvanceFrames(30, 1.0 / 60);
    EXPECT_EQ(avatar->GetDirection(), AvatarDef::Direction::RightDown);
    clock.AdvanceFrames(30, 1.0 / 60);
    EXPECT_TRUE(actions->Objects().empty());
    ASSERT_EQ(handled.size(), 3u);
    EXPECT_EQ(handled[0].functionName, "AddObject");
    EXPECT_EQ(handled[1].functionName, "FlipDirectionLR");
    EXPECT_EQ(handled[2].functionName, "DelObject");
    EXPECT_EQ(handled[2].parameter, "1");
}

TEST_F(AvatarActionEventTest, StarShowsYellowAtTheLeftHand) {
    // Uses the avatar's own asynchronous loader in place of the fixture's, so a frame has to pass
    // before the star is there.
    actions->Init(avatar, [](const std::string& path) { return Tamsine::AvatarCreator::LoadTemplateAsync(path); });
    actions->AddObject("1@b_handL@Avatar/Attach/Star");
    clock.Advance();
    ASSERT_EQ(actions->Objects().size(), 1u);

    Engine::CameraRenderer::Install(false);
    constexpr int Side = 400;
    auto target = Engine::RenderTexture::Create(Side, Side);
    GameObject* eye = GameObject::Create("Camera");
    eye->transform()->SetPosition({0, 4.5f, -10});
    auto* camera = eye->AddComponent<Engine::Camera>();
    // An orthographic size of 5 shows 10 units of height, so 400 pixels give 40 per unit. The
    // star's half width of 0.3 covers 12 pixels, and the second sample, 0.4 away, lies 16 pixels
    // from the centre.
    camera->SetOrthographicSize(5);
    camera->SetClearFlags(Engine::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor({1, 1, 1, 0});
    // A disabled camera takes no part in the normal frames and draws when Render is called below.
    camera->SetEnabled(false);
    camera->SetTargetTexture(target);
    camera->Render();
    const Vector3 hand = Bone("b_handL")->position();
    // Turns a world position into a screen position and reads that pixel from the target's buffer,
    // which is stored row by row.
    const auto pixel = [&](float x, float y) {
        const Vector3 p = camera->WorldToScreenPoint({x, y, 0});
        return target->pixelBuffer()[static_cast<std::size_t>(static_cast<int>(p.y) * Side + static_cast<int>(p.x))];
    };
    EXPECT_EQ(pixel(hand.x, hand.y), Tamsine::AvatarAttachObjects::StarColor);
    // Beyond the star's 0.3 half width: the arm or the background, not the star.
    EXPECT_NE(pixel(hand.x + 0.4f, hand.y), Tamsine::AvatarAttachObjects::StarColor);
    // The camera goes before the texture it draws into.
    Engine::Object::DestroyImmediate(eye);
    Engine::Object::DestroyImmediate(target.get());
}

}  // namespace AvatarActionEventTesting
