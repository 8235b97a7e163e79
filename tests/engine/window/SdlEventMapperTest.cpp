/*
 * Feeds hand-made SDL events to an SdlEventMapper and checks what the engine's input, on-screen
 * keyboard and application state make of them. The helpers fill in only the event fields a test
 * needs, and Mapper supplies a view whose numbers are easy to follow. Touches, mouse, keys and
 * compositions are read after a clock step, because they take effect with the next frame. The
 * on-screen keyboard, focus, pause and low memory are checked straight after Handle, without a
 * step.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/TestClock.h"
#include "engine/input/AppLifecycle.h"
#include "engine/input/Event.h"
#include "engine/input/Input.h"
#include "engine/input/TouchScreenKeyboard.h"
#include "engine/window/SdlEventMapper.h"

using namespace Engine;

namespace {

// A 750 x 1334 screen in a 375 x 800 window: scale 0.5, bars of 66.5 points above and below.
SdlEventMapper Mapper() {
    // Fit takes the window's size first and the screen's size second; swapping them would give
    // another scale and the positions expected below would no longer hold.
    SdlEventMapper mapper;
    mapper.SetView(SdlEventMapper::View::Fit(375, 800, 750, 1334));
    return mapper;
}

// The position is in window points with y growing downwards. A zero in which marks a real mouse,
// as opposed to SDL_TOUCH_MOUSEID, which SDL puts on mouse events it makes from touches.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = 0;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event MouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, unlike the mouse's points, so
// the mapper has to multiply by the window's size first.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// SDL reports a held key as further SDL_KEYDOWN events with repeat set; the tests use this to tell
// a new press from a held one.
SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event Text(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The text is UTF-8 in a small fixed array. A longer one would be cut at the array's end,
    // possibly in the middle of a character, so the test strings must stay short.
    std::strncpy(e.text.text, text, sizeof(e.text.text) - 1);
    return e;
}

SDL_Event Editing(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTEDITING;
    std::strncpy(e.edit.text, text, sizeof(e.edit.text) - 1);
    return e;
}

// The keyboard events of the frame, as "key/character/modifiers".
std::vector<std::string> FrameEvents() {
    // Popping empties the queue, so a second call in the same frame returns nothing. The character
    // is written as its number: a Return key comes out as "Return/10/0".
    std::vector<std::string> events;
    Event e;
    while (Event::PopEvent(e))
        events.push_back(Enums::ToString(e.keyCode) + "/" + std::to_string(static_cast<int>(e.character)) + "/" +
                         std::to_string(static_cast<unsigned>(e.modifiers)));
    return events;
}

SDL_Event Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

}  // namespace

// The smaller of the two ratios becomes the scale: 375 / 750 = 0.5 wins over 800 / 1334, about
// 0.6. The screen then takes 667 of the 800 points in height, leaving (800 - 667) / 2 = 66.5 for
// each bar.
TEST(SdlEventMapperTest, ViewFitsTheScreenInTheWindowAndFlipsY) {
    const auto view = SdlEventMapper::View::Fit(375, 800, 750, 1334);
    EXPECT_FLOAT_EQ(view.scale, 0.5f);
    EXPECT_FLOAT_EQ(view.offsetX, 0);
    EXPECT_FLOAT_EQ(view.offsetY, 66.5f);
    const Vector2 topLeft = view.ToScreen(0, 66.5f);
    EXPECT_FLOAT_EQ(topLeft.x, 0);
    EXPECT_FLOAT_EQ(topLeft.y, 1334);
    const Vector2 bottomRight = view.ToScreen(375, 733.5f);
    EXPECT_FLOAT_EQ(bottomRight.x, 750);
    EXPECT_FLOAT_EQ(bottomRight.y, 0);
    // A wide window gets bars at the sides.
    const auto wide = SdlEventMapper::View::Fit(1000, 667, 750, 1334);
    EXPECT_FLOAT_EQ(wide.scale, 0.5f);
    EXPECT_FLOAT_EQ(wide.offsetX, (1000 - 375) / 2.0f);
}

TEST(SdlEventMapperTest, LeftMouseButtonDragsPointerZeroAndDrivesTheMouse) {
    TestClock clock;
    SdlEventMapper mapper = Mapper();
    mapper.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 400));
    clock.Advance();
    ASSERT_EQ(Input::touchCount(), 1);
    Touch touch = Input::GetTouch(0);
    EXPECT_EQ(touch.fingerId, SdlEventMapper::MousePointerId);
    EXPECT_EQ(touch.phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(touch.position.x, 200);
    // (400 - 66.5) * 2 = 667 pixels from the top, and the flip gives 1334 - 667 = 667, the middle
    // of the screen.
    EXPECT_FLOAT_EQ(touch.position.y, 1334 - (400 - 66.5f) * 2);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));

    mapper.Handle(MouseMotion(110, 400));
    clock.Advance();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 220);

    mapper.Handle(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 110, 400));
    clock.Advance();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));

    // The right button is a mouse button only; SDL's mouse copies of touches are dropped.
    mapper.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 100));
    // A left press would normally start a touch, so the touch count of 0 below shows that this one
    // was dropped.
    SDL_Event copy = MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 100);
    copy.button.which = SDL_TOUCH_MOUSEID;
    mapper.Handle(copy);
    // Two frames, because the touch released above is still listed as Ended for one of them. The
    // right button was never released, so it still reads as held; it is index 1 in the engine.
    clock.AdvanceFrames(2);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::GetMouseButton(1));
}

TEST(SdlEventMapperTest, FingersBecomePointersFromOneUp) {
    TestClock clock;
    SdlEventMapper mapper = Mapper();
    mapper.Handle(Finger(SDL_FINGERDOWN, 7001, 0.5f, 0.5f));
    // 66.5 / 800 of the height is the lower edge of the top bar, which is the top of the screen
    // and so y = 1334.
    mapper.Handle(Finger(SDL_FINGERDOWN, 7002, 0.0f, 66.5f / 800));
    clock.Advance();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 375);
    EXPECT_NEAR(Input::GetTouch(0).position.y, 667, 0.01f);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    EXPECT_NEAR(Input::GetTouch(1).position.y, 1334, 0.01f);

    mapper.Handle(Finger(SDL_FINGERUP, 7001, 0.5f, 0.5f));
    // The id becomes free only after the frame that reports the finger as Ended, so a second frame
    // passes before the next finger comes down.
    clock.AdvanceFrames(2);
    // A new finger takes the freed id.
    mapper.Handle(Finger(SDL_FINGERDOWN, 7003, 0.25f, 0.5f));
    clock.Advance();
    // Finger 7002 kept its id 2 and stands first as the older touch; 7003 follows with the freed
    // id 1, so the list is in order of touching, not of id.
    std::vector<int> ids;
    for (const Touch& t : Input::touches()) ids.push_back(t.fingerId);
    EXPECT_EQ(ids, (std::vector<int>{2, 1}));
}

TEST(SdlEventMapperTest, EscapeIsTheBackKeyAndOtherKeysMapToKeyCodes) {
    TestClock clock;
    SdlEventMapper mapper = Mapper();
    mapper.Handle(Key(SDL_KEYDOWN, SDLK_ESCAPE));
    mapper.Handle(Key(SDL_KEYDOWN, SDLK_a));
    mapper.Handle(Key(SDL_KEYDOWN, SDLK_UP));
    clock.Advance();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::UpArrow));
    mapper.Handle(Key(SDL_KEYDOWN, SDLK_a, true));
    mapper.Handle(Key(SDL_KEYUP, SDLK_a));
    clock.Advance();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
    // No SDL_KEYUP was sent for Escape: the mapper releases it by itself, so a back press lasts a
    // single frame.
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));

    EXPECT_EQ(SdlEventMapper::MapKey(SDLK_F5), KeyCode::F5);
    EXPECT_EQ(SdlEventMapper::MapKey(SDLK_LSHIFT), KeyCode::LeftShift);
    EXPECT_EQ(SdlEventMapper::MapKey(SDLK_9), KeyCode::Alpha9);
    // Keys without a counterpart give an empty optional, not a default key code.
    EXPECT_EQ(SdlEventMapper::MapKey(SDLK_VOLUMEUP), std::nullopt);
    EXPECT_EQ(SdlEventMapper::MapKey('!'), std::nullopt);
}

// Text that comes before a keyboard is open is not kept for it. Five characters less two
// backspaces, one of them a repeat, leave three; whole characters go, not single bytes of their
// three-byte UTF-8 form.
TEST(SdlEventMapperTest, TypingGoesToTheOnScreenKeyboardWhileItIsUp) {
    TestClock clock;
    SdlEventMapper mapper = Mapper();
    mapper.Handle(Text("ignored"));
    auto keyboard = TouchScreenKeyboard::Open("");
    mapper.Handle(Text("こんにちは"));
    mapper.Handle(Key(SDL_KEYDOWN, SDLK_BACKSPACE));
    mapper.Handle(Key(SDL_KEYDOWN, SDLK_BACKSPACE, true));
    EXPECT_EQ(keyboard->text(), "こんに");
    mapper.Handle(Key(SDL_KEYDOWN, SDLK_RETURN));
    EXPECT_EQ(keyboard->status(), TouchScreenKeyboard::Status::Done);

    // Return ends a single-line keyboard but adds a line break to a multiline one, which stays
    // visible.
    auto multiline = TouchScreenKeyboard::Open("a", TouchScreenKeyboardType::Default, true, true);
    mapper.Handle(Key(SDL_KEYDOWN, SDLK_RETURN));
    EXPECT_EQ(multiline->text(), "a\n");
    EXPECT_EQ(multiline->status(), TouchScreenKeyboard::Status::Visible);
}

TEST(SdlEventMapperTest, WindowEventsReportFocusPauseAndQuit) {
    TestClock clock;
    SdlEventMapper mapper = Mapper();
    mapper.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 400));
    clock.Advance();
    EXPECT_TRUE(mapper.Handle(Window(SDL_WINDOWEVENT_FOCUS_LOST)));
    EXPECT_FALSE(AppLifecycle::isFocused());
    // No button release was sent, so it is the loss of focus that ends the touch; otherwise it
    // would stay down for as long as the window is in the background.
    clock.AdvanceFrames(2);
    EXPECT_EQ(Input::touchCount(), 0);
    mapper.Handle(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_TRUE(AppLifecycle::isFocused());
    mapper.Handle(Window(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(AppLifecycle::isPaused());
    mapper.Handle(Window(SDL_WINDOWEVENT_RESTORED));
    EXPECT_FALSE(AppLifecycle::isPaused());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Handle returns false for the quit event, while the focus event above returned true, so the
    // result tells the caller whether to go on.
    EXPECT_FALSE(mapper.Handle(quit));
}

TEST(SdlEventMapperTest, KeysAndTypedTextBecomeTheFramesKeyboardEvents) {
    TestClock clock;
    SdlEventMapper mapper = Mapper();
    SDL_Event copy = Key(SDL_KEYDOWN, SDLK_c);
    copy.key.keysym.mod = KMOD_LCTRL;
    mapper.Handle(copy);
    mapper.Handle(Key(SDL_KEYDOWN, SDLK_LEFT));
    mapper.Handle(Key(SDL_KEYDOWN, SDLK_LEFT, true));  // held: each repeat edits again
    mapper.Handle(Key(SDL_KEYUP, SDLK_LEFT));
    mapper.Handle(Key(SDL_KEYDOWN, SDLK_RETURN));
    mapper.Handle(Key(SDL_KEYDOWN, SDLK_ESCAPE));
    // One event per 16-bit unit: the emoji is a surrogate pair.
    mapper.Handle(Text("a\xF0\x9F\x98\x80"));
    EXPECT_TRUE(FrameEvents().empty());  // not before the next frame
    clock.Advance();
    // A key gives its code with character 0, except Return, which carries 10, and typed text gives
    // None with one UTF-16 unit each. The emoji U+1F600 splits into 0xD83D = 55357 and 0xDE00 =
    // 56832. The Ctrl held with C shows as modifier 2, and releasing a key adds no event.
    const std::vector<std::string> expected = {"C/0/2",         "LeftArrow/0/0",   "LeftArrow/0/0", "Return/10/0",
                                               "Escape/0/0",    "None/97/0",       "None/55357/0",  "None/56832/0"};
    EXPECT_EQ(FrameEvents(), expected);
    clock.Advance();
    EXPECT_TRUE(FrameEvents().empty());
}

TEST(SdlEventMapperTest, TheInputMethodsCompositionReachesInputWithTheNextFrame) {
    TestClock clock;
    SdlEventMapper mapper = Mapper();
    mapper.Handle(Editing("\xE3\x81\x8B"));
    EXPECT_EQ(Input::compositionString(), "");
    clock.Advance();
    EXPECT_EQ(Input::compositionString(), "\xE3\x81\x8B");
    // The commit ends the composition and types the text.
    mapper.Handle(Text("\xE8\x9A\x8A"));
    clock.Advance();
    EXPECT_EQ(Input::compositionString(), "");
    // The three committed bytes are one character, U+868A, which is 34442 and fits in a single
    // 16-bit unit.
    EXPECT_EQ(FrameEvents(), std::vector<std::string>{"None/34442/0"});
}

TEST(SdlEventMapperTest, F9AndTheSystemWarningRaiseTheLowMemoryEvent) {
    TestClock clock;
    SdlEventMapper mapper = Mapper();
    int raised = 0;
    auto hook = Application::OnLowMemory([&] { ++raised; });
    mapper.Handle(Key(SDL_KEYDOWN, SdlEventMapper::LowMemoryKey));
    mapper.Handle(Key(SDL_KEYDOWN, SdlEventMapper::LowMemoryKey, true));  // a held key raises it once
    mapper.Handle(Key(SDL_KEYUP, SdlEventMapper::LowMemoryKey));
    // Counted without a clock step, so the event is raised inside Handle rather than with the next
    // frame.
    EXPECT_EQ(raised, 1);
    SDL_Event warning{};
    warning.type = SDL_APP_LOWMEMORY;
    mapper.Handle(warning);
    EXPECT_EQ(raised, 2);
}
