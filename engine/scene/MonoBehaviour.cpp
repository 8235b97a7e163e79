#include "engine/scene/MonoBehaviour.h"

namespace Engine {
namespace {

using Hook = void (*)(MonoBehaviour*);
using HookMember = void (MonoBehaviour::*)();

struct Hooks {
    Hook update = nullptr;
    Hook lateUpdate = nullptr;
};

// The function a virtual call of `member` on `behaviour` reaches (g++'s bound member function
// extension: a vtable read, nothing is called).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
Hook Reached(MonoBehaviour* behaviour, HookMember member) { return (Hook)(behaviour->*member); }
#pragma GCC diagnostic pop

Hooks baseHooks;

}  // namespace

MonoBehaviour::MonoBehaviour() {
    kind_ = Kind::MonoBehaviour;
    // While this constructor runs the object is a plain MonoBehaviour: calls reach the base hooks.
    if (!baseHooks.update) baseHooks = {Reached(this, &MonoBehaviour::Update), Reached(this, &MonoBehaviour::LateUpdate)};
}

MonoBehaviour::~MonoBehaviour() = default;

void MonoBehaviour::Update() {}
void MonoBehaviour::LateUpdate() {}

bool MonoBehaviour::HasOwnUpdate() { return Reached(this, &MonoBehaviour::Update) != baseHooks.update; }
bool MonoBehaviour::HasOwnLateUpdate() { return Reached(this, &MonoBehaviour::LateUpdate) != baseHooks.lateUpdate; }

}  // namespace Engine
