/*
 * Counts the users of the indicator and closes it only if the count is still 0 one frame later, so
 * a Remove followed at once by an Add does not make it flicker.
 */
#include "app/ui/layer/ConnectingLayer.h"

#include "engine/tasks/Tasks.h"

namespace Tamsine::UI {

void ConnectingLayer::Hide(bool hide) {
    if (Engine::GameObject* element = panel.Get()) element->SetActive(!hide);
}

void ConnectingLayer::Add() { ++stack; }

void ConnectingLayer::Remove() {
    if (stack > 0) --stack;
    if (stack == 0) CloseWhenStillUnused().Forget();
}

void ConnectingLayer::Clear() {
    if (!Closed()) Close(false);
}

Engine::Task<void> ConnectingLayer::CloseWhenStillUnused() {
    // The screen may be destroyed during the wait, so self is tested before any member is read.
    Engine::ObjectRef<ConnectingLayer> self(this);
    Engine::Task<void> frame = Engine::Tasks::NextFrame();
    co_await frame;
    if (!self || self->Closed() || self->stack != 0) co_return;
    self->Close(false);
}

Engine::Task<void> ConnectingLayer::OnClose(bool force) {
    stack = 0;
    return AbstractSubLayer::OnClose(force);
}

void ConnectingLayer::OnChangeSiblingIndex(int index, bool hideText) {
    // Two indicators on one layer would otherwise take turns moving over each other for ever.
    static bool movingFront = false;
    if (index == 0 || Closed() || movingFront) return;
    movingFront = true;
    // Moving can throw; were the flag left set, no indicator would move to the front again.
    try {
        MoveFront();
    } catch (...) {
        movingFront = false;
        throw;
    }
    movingFront = false;
}

}  // namespace Tamsine::UI
