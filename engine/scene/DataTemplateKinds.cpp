/*
 * Keeps one process-wide list of component kinds behind a mutex. Registration appends under the
 * lock, and the lookups by name or by type scan the list from the front and return a pointer into
 * it, or null. Callers read that pointer after the lock is released, which works because an entry
 * is not changed once it is added.
 */
#include "engine/scene/DataTemplateKinds.h"

#include <deque>
#include <mutex>

#include "engine/core/Exceptions.h"

namespace Engine {

namespace {

// Kinds are never removed, so the pointers handed out stay valid; the deque keeps them in place.
struct KindRegistry {
    std::mutex mutex;
    std::deque<DataComponentKind> kinds;
};

KindRegistry& Kinds() {
    // Built on the first call, so a registration made during static initialization already finds
    // it.
    static KindRegistry registry;
    return registry;
}

}  // namespace

const DataField* DataComponentKind::FindField(std::string_view field) const {
    for (const auto& candidate : fields)
        if (candidate.name == field) return &candidate;
    return nullptr;
}

void DataTemplateKinds::Register(DataComponentKind kind) {
    auto& registry = Kinds();
    std::lock_guard lock(registry.mutex);
    for (const auto& existing : registry.kinds) {
        // Only names are unique. One type registered under two names gives two entries, and the
        // lookup by type returns the earlier one.
        if (existing.name != kind.name) continue;
        if (existing.type == kind.type) return;
        throw InvalidOperationException("The template component kind \"" + kind.name + "\" is already registered for another type.");
    }
    registry.kinds.push_back(std::move(kind));
}

const DataComponentKind* DataTemplateKinds::Find(std::string_view name) {
    auto& registry = Kinds();
    std::lock_guard lock(registry.mutex);
    for (const auto& kind : registry.kinds)
        if (kind.name == name) return &kind;
    return nullptr;
}

const DataComponentKind* DataTemplateKinds::Find(std::type_index type) {
    auto& registry = Kinds();
    std::lock_guard lock(registry.mutex);
    for (const auto& kind : registry.kinds)
        if (kind.type == type) return &kind;
    return nullptr;
}

std::vector<std::string> DataTemplateKinds::Names() {
    auto& registry = Kinds();
    std::lock_guard lock(registry.mutex);
    std::vector<std::string> names;
    for (const auto& kind : registry.kinds) names.push_back(kind.name);
    return names;
}

}  // namespace Engine
