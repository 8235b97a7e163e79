/*
 * Buffers keyboard and command events in two queues, so that readers see a fixed set for a whole
 * frame. The queueing functions build an Event and append it to the pending queue; at the input
 * step that queue becomes the current one, which PopEvent drains from the front. Both queues
 * belong to one object created at first use.
 */
#include "engine/input/Event.h"

#include <deque>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Utf16.h"
#include "engine/input/Input.h"

namespace Engine {
namespace {

// The events waiting for the next frame, and those of the frame under way.
class KeyboardEventQueue {
public:
    // Registered at Input's own processing order, so the events become readable ahead of callbacks
    // with a higher order in the input phase.
    KeyboardEventQueue()
        : frame_(PlayerLoop::Register(
              FramePhase::Input, [this] { BeginFrame(); }, Input::ProcessingOrder, PlayerLoopLifetime::Process)),
          shutdown_(Application::OnShutdown([this] { Reset(); })) {}

    void Add(Event event) {
        // With 10000 events waiting, the next one is dropped and the older ones are kept. The flag
        // limits the warning to one per frame, however many are lost.
        if (pending_.size() >= Event::MaxPending) {
            if (!overflowLogged_)
                Debug::LogWarning("Keyboard events arrive faster than frames run; later ones are dropped.");
            overflowLogged_ = true;
            return;
        }
        pending_.push_back(std::move(event));
    }

    bool Pop(Event& out) {
        if (current_.empty()) return false;
        out = std::move(current_.front());
        current_.pop_front();
        return true;
    }

    std::size_t currentCount() const { return current_.size(); }
    std::size_t pendingCount() const { return pending_.size(); }

private:
    void BeginFrame() {
        // Replaces the whole queue, so events left unpopped from the last frame vanish here
        // instead of piling up when nobody reads them.
        current_ = std::move(pending_);
        // A moved-from deque is valid but its contents are unspecified; clearing makes sure no
        // event is delivered twice.
        pending_.clear();
        overflowLogged_ = false;
    }

    void Reset() {
        current_.clear();
        pending_.clear();
        overflowLogged_ = false;
    }

    std::deque<Event> pending_;
    std::deque<Event> current_;
    bool overflowLogged_ = false;
    // Declared after the queues and the flag, because members are built in this order: the state
    // the callbacks touch exists before they are registered.
    PlayerLoopRegistration frame_;
    PlayerLoopRegistration shutdown_;
};

KeyboardEventQueue& KeyboardEvents(const char* what) {
    ENGINE_ASSERT_MAIN_THREAD(what);
    static KeyboardEventQueue queue;
    return queue;
}

}  // namespace

char16_t Event::KeyCharacter(KeyCode key) {
    switch (key) {
        case KeyCode::Return:
        case KeyCode::KeypadEnter:
            return u'\n';
        case KeyCode::Tab:
            return u'\t';
        default:
            return 0;
    }
}

void Event::QueueKeyDown(KeyCode key, char16_t character, EventModifiers modifiers) {
    Event event;
    event.type = EventType::KeyDown;
    event.keyCode = key;
    event.character = character;
    event.modifiers = modifiers;
    KeyboardEvents("Event::QueueKeyDown").Add(std::move(event));
}

void Event::QueueText(std::string_view utf8, EventModifiers modifiers) {
    // A character outside the basic plane becomes two events: U+1F600 arrives as 0xD83D, then
    // 0xDE00. A reader has to join the halves itself.
    for (char16_t unit : ToUtf16(utf8)) QueueCharacter(unit, modifiers);
}

void Event::QueueCharacter(char16_t character, EventModifiers modifiers) {
    QueueKeyDown(KeyCode::None, character, modifiers);
}

void Event::QueueCommand(EventType type, std::string name) {
    // Checked before anything is queued, so a rejected command leaves the queue as it was.
    if (type != EventType::ValidateCommand && type != EventType::ExecuteCommand)
        throw ArgumentException("A command event is ValidateCommand or ExecuteCommand.", "type");
    if (name.empty()) throw ArgumentException("A command event needs a name.", "name");
    Event event;
    event.type = type;
    event.commandName = std::move(name);
    KeyboardEvents("Event::QueueCommand").Add(std::move(event));
}

bool Event::PopEvent(Event& outEvent) { return KeyboardEvents("Event::PopEvent").Pop(outEvent); }

std::size_t Event::GetEventCount() { return KeyboardEvents("Event::GetEventCount").currentCount(); }

std::size_t Event::PendingCount() { return KeyboardEvents("Event::PendingCount").pendingCount(); }

}  // namespace Engine
