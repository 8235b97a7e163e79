/*
 * Checks the queue that carries key, text and command events to the game frame by frame. Events
 * queued now wait as pending, become the current events when the TestClock advances, and are
 * dropped at the next advance if nobody popped them. The queue is static, so each test holds its
 * own TestClock, and events left from one clock do not reach the next. The composition string of
 * Input follows the same frame step, while the IME mode changes at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/input/Event.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvents.h"
#include "tests/support/LogCapture.h"

using namespace Engine;

namespace {

// Consumes the current frame's events in queue order, so a second call without an Advance finds
// nothing.
std::vector<Event> Drain() {
    std::vector<Event> events;
    Event e;
    while (Event::PopEvent(e)) events.push_back(e);
    return events;
}

}  // namespace

TEST(KeyboardEventTest, EventsQueuedBetweenFramesAreTheNextFramesAndGoneAFrameLater) {
    TestClock clock;
    Event::QueueKeyDown(KeyCode::Backspace, 0, EventModifiers::Control | EventModifiers::Shift);
    Event::QueueCommand(EventType::ExecuteCommand, "SelectAll");
    // GetEventCount covers the current frame and PendingCount the next one, so before the Advance
    // both events show up only in the second number.
    EXPECT_EQ(Event::GetEventCount(), 0u);
    EXPECT_EQ(Event::PendingCount(), 2u);
    clock.Advance();
    ASSERT_EQ(Event::GetEventCount(), 2u);
    Event first;
    ASSERT_TRUE(Event::PopEvent(first));
    EXPECT_EQ(first.type, EventType::KeyDown);
    EXPECT_EQ(first.keyCode, KeyCode::Backspace);
    EXPECT_TRUE(first.control());
    EXPECT_TRUE(first.shift());
    EXPECT_FALSE(first.alt());
    EXPECT_FALSE(first.command());
    // What nobody popped in its frame does not carry over.
    Event::QueueCharacter(u'x');
    clock.Advance();
    const auto events = Drain();
    // The SelectAll command was never popped; had it been kept, two events would come out here.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].character, u'x');
    EXPECT_EQ(events[0].keyCode, KeyCode::None);
    clock.Advance();
    EXPECT_TRUE(Drain().empty());
}

TEST(KeyboardEventTest, TypedTextIsOneEventPerSixteenBitUnit) {
    TestClock clock;
    // One, two and four byte UTF-8 sequences and a stray byte: 1 + 1 + 2 + 1 = 5 events, the emoji
    // as a surrogate pair and the stray byte as U+FFFD.
    Event::QueueText("a\xC3\xA9\xF0\x9F\x98\x80\xFF");
    clock.Advance();
    std::u16string units;
    for (const Event& e : Drain()) units += e.character;
    EXPECT_EQ(units, std::u16string(u"a\u00E9\U0001F600\uFFFD"));
    EXPECT_EQ(Event::KeyCharacter(KeyCode::Return), u'\n');
    EXPECT_EQ(Event::KeyCharacter(KeyCode::KeypadEnter), u'\n');
    EXPECT_EQ(Event::KeyCharacter(KeyCode::Tab), u'\t');
    EXPECT_EQ(Event::KeyCharacter(KeyCode::A), 0);
}

TEST(KeyboardEventTest, CommandsNeedACommandTypeAndAName) {
    TestClock clock;
    EXPECT_THROW(Event::QueueCommand(EventType::KeyDown, "SelectAll"), ArgumentException);
    EXPECT_THROW(Event::QueueCommand(EventType::ValidateCommand, ""), ArgumentException);
    // Both calls throw before anything is queued.
    EXPECT_EQ(Event::PendingCount(), 0u);
}

TEST(KeyboardEventTest, AFloodBeyondTheCapIsDroppedWithOneWarning) {
    TestClock clock;
    Testing::LogCapture logs;
    for (std::size_t i = 0; i < Event::MaxPending + 5; ++i) Event::QueueCharacter(u'a');
    EXPECT_EQ(Event::PendingCount(), Event::MaxPending);
    // Five events are dropped but the warning comes once, so a flood does not also fill the log.
    EXPECT_EQ(logs.Count(LogType::Warning), 1u);
    clock.Advance();
    EXPECT_EQ(Event::GetEventCount(), Event::MaxPending);
}

TEST(KeyboardEventTest, ShutdownEmptiesTheQueue) {
    {
        TestClock clock;
        Event::QueueCharacter(u'a');
    }
    TestClock clock;
    // Without this step a leftover event could still sit unnoticed among the pending ones.
    clock.Advance();
    EXPECT_EQ(Event::GetEventCount(), 0u);
}

TEST(KeyboardEventTest, CompositionChangesWithTheFrameAndTheImeModeIsKept) {
    TestClock clock;
    InputEvents::CompositionString("\xE3\x81\x8B");
    InputEvents::CompositionString("\xE3\x81\x8B\xE3\x82\x93");
    EXPECT_EQ(Input::compositionString(), "");
    clock.Advance();
    // The last report before the frame holds.
    EXPECT_EQ(Input::compositionString(), "\xE3\x81\x8B\xE3\x82\x93");
    InputEvents::CompositionString("");
    clock.Advance();
    EXPECT_EQ(Input::compositionString(), "");

    EXPECT_EQ(Input::imeCompositionMode(), IMECompositionMode::Auto);
    // Unlike the composition string, the mode is read back without an Advance.
    Input::SetImeCompositionMode(IMECompositionMode::On);
    EXPECT_EQ(Input::imeCompositionMode(), IMECompositionMode::On);
}
