/*
 * Keeps one lock flag and one sound callback for all buttons. A left click that finds the lock
 * free takes it and, on an interactable button, plays the tap sound and presses. HoldButtonLock
 * frees the lock after MashLimitTime.
 */
#include "app/ui/ExButton.h"

#include <utility>

#include "app/audio/AudioTypeExtension.h"
#include "engine/core/Clock.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/Tasks.h"
#include "engine/ui/PointerEventData.h"

namespace Tamsine::UI {

namespace {

bool anyProcessOfButtons = false;
// The callback is created on first use, so it exists whenever another static object's start-up
// code asks for it.
ExButton::PlaySeMethod& PlaySeOfButtons() {
    static ExButton::PlaySeMethod playSe;
    return playSe;
}

Engine::Task<void> HoldButtonLock() {
    anyProcessOfButtons = true;
    Engine::Task<void> waiting = Engine::Tasks::Delay(ExButton::MashLimitTime, Engine::Clock::Real);
    co_await waiting;
    anyProcessOfButtons = false;
}

}  // namespace

ExButton::ExButton() = default;
ExButton::~ExButton() = default;

void ExButton::SetPlaySeMethod(PlaySeMethod playSe) {
    if (playSe) PlaySeOfButtons() = std::move(playSe);
}

void ExButton::PlaySe(Audio::UISeType type, float delay) {
    if (const PlaySeMethod& playSe = PlaySeOfButtons()) playSe(Audio::AudioTypeExtension::ToName(type), delay);
}

bool ExButton::AnyProcess() { return anyProcessOfButtons; }

// This writes the same flag as the timed lock, so a true set here is cleared when a running wait
// ends.
void ExButton::SetAnyProcess(bool value) { anyProcessOfButtons = value; }

void ExButton::AnyButtonAsync() { HoldButtonLock().Forget(); }

void ExButton::OnPointerClick(Engine::PointerEventData& eventData) {
    if (eventData.button() != Engine::PointerEventData::InputButton::Left) return;
    if (anyProcessOfButtons) return;
    AnyButtonAsync();
    if (!IsInteractable()) return;
    PlaySe(tapSound, 0);
    Press();
}

}  // namespace Tamsine::UI
