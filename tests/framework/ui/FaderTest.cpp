/*
 * Drives a Fader through its colour changes and reads the result from the image on the same
 * object. The fixture makes the image clear; a test then calls Run, with or without a start
 * colour, and steps the clock to move the fade. Run's last argument asks for the object's
 * destruction at the end, which is marked first and carried out by a later frame.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/TestClock.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "framework/ui/Fader.h"

namespace Brivel::UI {
namespace {

using Engine::Color;

void ExpectColor(Color actual, Color expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

class FaderTest : public ::testing::Test {
protected:
    FaderTest() {
        object = Engine::GameObject::CreateUI("faded");
        fader = object->AddComponent<Fader>();
        // Runs without a start colour begin from this one, and the AlreadyThere case needs it to
        // equal its end colour.
        fader->Image()->SetColor(Color::clear());
    }
    Color color() { return fader->Image()->color(); }

    Engine::TestClock clock;
    Engine::GameObject* object = nullptr;
    Fader* fader = nullptr;
};

TEST_F(FaderTest, ItBringsItsOwnImageAndRectangle) {
    EXPECT_NE(fader->Image(), nullptr);
    EXPECT_EQ(fader->Image(), object->GetComponent<Engine::Image>());
    EXPECT_EQ(static_cast<Engine::Transform*>(fader->RectTransform()), object->transform());
}

TEST_F(FaderTest, AFadeStartsAtItsStartColourAndEndsExactlyAtItsEndColour) {
    fader->Run(Color(1, 0, 0, 0), Color(1, 0, 0, 1), 0.1f, false);
    ExpectColor(color(), Color(1, 0, 0, 0));

    clock.AdvanceSeconds(0.05);
    EXPECT_NEAR(color().a, 0.5f, 0.02f);
    // Adds up to 0.11 s, just past the 0.1 s fade, so the end colour must now be exact: the
    // tolerance is 0.
    clock.AdvanceSeconds(0.06);
    ExpectColor(color(), Color(1, 0, 0, 1), 0);
    EXPECT_TRUE(static_cast<bool>(Engine::ObjectRef<Engine::GameObject>(object)));
}

struct ImmediateCase {
    const char* name;
    float duration;
    Color end;
};

class FaderImmediateTest : public FaderTest, public ::testing::WithParamInterface<ImmediateCase> {};

TEST_P(FaderImmediateTest, AFadeWithNothingToDoEndsInTheCallAndDestroysWhenAsked) {
    // Taken beforehand, as the handle turns empty once the object is gone, while IsBeingDestroyed
    // is already true within the call.
    Engine::ObjectRef<Engine::GameObject> handle(object);
    fader->Run(GetParam().end, GetParam().duration, true);
    ExpectColor(color(), GetParam().end, 0);
    EXPECT_TRUE(object->IsBeingDestroyed());
    clock.Advance();
    EXPECT_FALSE(handle);
}

INSTANTIATE_TEST_SUITE_P(Cases, FaderImmediateTest,
                         ::testing::Values(ImmediateCase{"ZeroDuration", 0, Color(0, 1, 0, 1)},
                                           ImmediateCase{"NegativeDuration", -1, Color(0, 1, 0, 1)},
                                           ImmediateCase{"AlreadyThere", 0.5f, Color::clear()}),
                         [](const auto& info) { return info.param.name; });

TEST_F(FaderTest, AnInactiveObjectEndsItsFadeOnTheNextStep) {
    fader->Run(Color::white(), 1.0f, true);
    ExpectColor(color(), Color::clear());
    // Shared ownership keeps the image readable after the frame below has destroyed its object.
    const auto image = std::static_pointer_cast<Engine::Image>(fader->Image()->shared_from_this());
    Engine::ObjectRef<Engine::GameObject> handle(object);
    object->SetActive(false);
    clock.Advance();
    ExpectColor(image->color(), Color::white(), 0);
    EXPECT_FALSE(handle);
}

TEST_F(FaderTest, AnInactiveObjectFadesNothingAtAll) {
    object->SetActive(false);
    fader->Run(Color::white(), 1.0f, false);
    ExpectColor(color(), Color::white(), 0);
}

TEST_F(FaderTest, ASecondRunSupersedesTheFirstWhichNeitherFinishesNorDestroys) {
    fader->Run(Color::clear(), Color::white(), 0.1f, true);
    clock.AdvanceSeconds(0.05);
    const Color halfway = color();
    EXPECT_GT(halfway.a, 0.2f);

    // Without a start colour the fade sets out from the current one. The 0.2 s that follow outlast
    // the first run's 0.1 s, so a surviving first run would have turned the image white and
    // destroyed the object.
    fader->Run(Color(0, 0, 0, 0), 0.1f, false);
    ExpectColor(color(), halfway);  // picks up where the first stopped
    clock.AdvanceSeconds(0.2);
    ExpectColor(color(), Color(0, 0, 0, 0), 0);
    EXPECT_FALSE(object->IsBeingDestroyed());
}

TEST_F(FaderTest, DestroyingTheComponentStopsTheFade) {
    fader->Run(Color::white(), 1.0f, false);
    clock.AdvanceSeconds(0.1);
    // Fetched before the fader goes, because color() reads through the fader.
    auto* image = object->GetComponent<Engine::Image>();
    Engine::Object::DestroyImmediate(fader);
    const Color stopped = image->color();
    clock.AdvanceSeconds(0.5);
    ExpectColor(image->color(), stopped, 0);
}

}  // namespace
}  // namespace Brivel::UI
