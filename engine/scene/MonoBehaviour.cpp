#include "engine/scene/MonoBehaviour.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Engine {
namespace {

using Hook = void (*)(MonoBehaviour*);
using HookMember = void (MonoBehaviour::*)();

struct Hooks {
    Hook update = nullptr;
    Hook lateUpdate = nullptr;
};

// The function a virtual call of `member` on `behaviour` reaches, read from the object's vtable
// as the Itanium C++ ABI lays it out (g++ and clang alike): nothing is called. A pointer to a
// virtual member holds the slot's byte offset, marked by its low bit (on ARM, by the adjustment's).
Hook Reached(const MonoBehaviour* behaviour, HookMember member) {
    struct MemberPointer {
        std::uintptr_t ptr;
        std::ptrdiff_t adj;
    };
    static_assert(sizeof(HookMember) == sizeof(MemberPointer));
    MemberPointer raw;
    std::memcpy(&raw, &member, sizeof raw);
#if defined(__arm__) || defined(__aarch64__)
    const bool isVirtual = (raw.adj & 1) != 0;
    const std::uintptr_t slot = raw.ptr;
    const std::ptrdiff_t adjust = raw.adj >> 1;
#else
    const bool isVirtual = (raw.ptr & 1) != 0;
    const std::uintptr_t slot = raw.ptr - 1;
    const std::ptrdiff_t adjust = raw.adj;
#endif
    if (!isVirtual) return reinterpret_cast<Hook>(raw.ptr);
    const char* object = reinterpret_cast<const char*>(behaviour) + adjust;
    const char* vtable;
    std::memcpy(&vtable, object, sizeof vtable);
    Hook entry;
    std::memcpy(&entry, vtable + slot, sizeof entry);
    return entry;
}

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
