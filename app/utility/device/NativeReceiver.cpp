/*
 * Receives date and time picks as messages to a named scene object and republishes them as (key,
 * text) pairs on one stream. Initialize makes sure that object exists, the constructor registers a
 * handler per key, and each handler pushes into state shared by the whole process. Subscribers can
 * therefore attach before Initialize and stay attached when a later run makes a new receiver
 * object.
 */
#include "app/utility/device/NativeReceiver.h"

#include "engine/core/Application.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/GameObject.h"
#include "framework/core/DontDestroyObjectList.h"

namespace Tamsine {

namespace {

struct NativeReceiverState {
    Engine::Rx::Subject<std::pair<std::string, std::string>> received;
    bool initialized = false;
    // The receiver object goes with the engine's objects at shutdown; the next run makes another.
    Engine::PlayerLoopRegistration shutdown = Engine::Application::OnShutdown([this] { initialized = false; });
};

NativeReceiverState& ReceiverState() {
    static NativeReceiverState state;
    return state;
}

}  // namespace

NativeReceiver::NativeReceiver() {
    RegisterMessageHandler(DatePickKey, [this](const std::string& date) { OnDatePick(date); });
    RegisterMessageHandler(TimePickKey, [this](const std::string& time) { OnTimePick(time); });
}

Engine::Rx::Observable<std::pair<std::string, std::string>> NativeReceiver::ReceiveObservable() {
    return ReceiverState().received.AsObservable();
}

void NativeReceiver::Initialize() {
    auto& state = ReceiverState();
    if (state.initialized) return;
    // An object of this name may already exist; it is reused, and gets the component only if it
    // lacks one.
    Engine::GameObject* go = Engine::GameObject::Find(ReceiverName);
    if (!go) {
        go = Engine::GameObject::Create(ReceiverName);
        go->AddComponent<NativeReceiver>();
    } else if (!go->GetComponent<NativeReceiver>()) {
        go->AddComponent<NativeReceiver>();
    }
    Brivel::DontDestroyObjectList::Add<NativeReceiver>(go);
    // Set last, so that a call that throws earlier is tried again by the next one.
    state.initialized = true;
}

void NativeReceiver::OnDatePick(const std::string& date) { ReceiverState().received.OnNext({DatePickKey, date}); }

void NativeReceiver::OnTimePick(const std::string& time) { ReceiverState().received.OnNext({TimePickKey, time}); }

}  // namespace Tamsine
