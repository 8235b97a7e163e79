/*
 * Runs per-frame callbacks, with one ordered list for each frame phase. A list and the
 * registration handed to the caller share an entry; disposing the registration only clears the
 * entry's alive flag, and the list erases dead entries later, outside its loop. While a list runs,
 * new entries wait in a second vector, so the vector being walked keeps its size and order. The
 * lists have no lock, and registering asserts the main thread.
 */
#include "engine/core/PlayerLoop.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/MainThread.h"

namespace Engine {

// Shared by the list and the registration, so either may go first. A disposed callback and what it
// captured stay in memory until the list erases the entry.
struct PlayerLoopRegistration::Entry {
    std::function<void()> callback;
    int order = 0;
    bool alive = true;
    PlayerLoopLifetime lifetime = PlayerLoopLifetime::Process;
};

PlayerLoopRegistration& PlayerLoopRegistration::operator=(PlayerLoopRegistration&& other) noexcept {
    // Without this check a self-move would dispose the registration it is meant to keep.
    if (this != &other) {
        Dispose();
        entry_ = std::move(other.entry_);
    }
    return *this;
}

PlayerLoopRegistration::~PlayerLoopRegistration() { Dispose(); }

void PlayerLoopRegistration::Dispose() {
    if (entry_) {
        entry_->alive = false;
        entry_.reset();
    }
}

bool PlayerLoopRegistration::IsActive() const { return entry_ && entry_->alive; }

struct UpdateList::Impl {
    using Entry = PlayerLoopRegistration::Entry;
    std::vector<std::shared_ptr<Entry>> entries;  // sorted by order, stable
    std::vector<std::shared_ptr<Entry>> added;    // waiting for the next run
    bool running = false;

    // upper_bound inserts after entries of equal order: adding order 0 to 0, 0, 10 lands at index
    // 2, which keeps registration order. It must not be called during the loop in Run, since
    // inserting shifts the indices.
    void MergeAdded() {
        for (auto& e : added) {
            auto at = std::upper_bound(entries.begin(), entries.end(), e->order,
                                       [](int order, const std::shared_ptr<Entry>& x) { return order < x->order; });
            entries.insert(at, std::move(e));
        }
        added.clear();
    }

    void Compact() {
        std::erase_if(entries, [](const std::shared_ptr<Entry>& e) { return !e->alive; });
    }
};

UpdateList::UpdateList() : impl_(std::make_unique<Impl>()) {}
// Registrations can outlive the list; clearing the flags makes their IsActive return false.
UpdateList::~UpdateList() {
    for (auto& e : impl_->entries) e->alive = false;
    for (auto& e : impl_->added) e->alive = false;
}

PlayerLoopRegistration UpdateList::Add(std::function<void()> callback, int order, PlayerLoopLifetime lifetime) {
    auto entry = std::make_shared<PlayerLoopRegistration::Entry>();
    entry->callback = std::move(callback);
    entry->order = order;
    entry->lifetime = lifetime;
    impl_->added.push_back(entry);
    if (!impl_->running) impl_->MergeAdded();
    return PlayerLoopRegistration(std::move(entry));
}

void UpdateList::Run() {
    if (impl_->running) return;  // a callback re-running its own list would loop
    impl_->MergeAdded();
    impl_->running = true;
    // The count holds for the whole loop because Add and EndShutdownScoped leave the size of
    // `entries` alone while `running` is set.
    const std::size_t count = impl_->entries.size();
    bool anyDead = false;
    for (std::size_t i = 0; i < count; ++i) {
        // Copy: the callback may dispose its own registration.
        std::shared_ptr<PlayerLoopRegistration::Entry> entry = impl_->entries[i];
        if (!entry->alive) {
            anyDead = true;
            continue;
        }
        try {
            entry->callback();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
        // Catches a callback that ended its own registration. If it ended an earlier one instead,
        // that entry is found dead and erased on the next run.
        if (!entry->alive) anyDead = true;
    }
    // Reached even when callbacks throw, as both handlers above swallow the exception; a flag left
    // set would stop later runs.
    impl_->running = false;
    if (anyDead) impl_->Compact();
    impl_->MergeAdded();
}

void UpdateList::EndShutdownScoped() {
    for (auto* list : {&impl_->entries, &impl_->added})
        for (auto& e : *list)
            if (e->lifetime == PlayerLoopLifetime::UntilShutdown) e->alive = false;
    // During a run the flags alone stop the callbacks, as erasing would shift the entries under
    // the loop. The waiting list is not being walked, so it can be cleaned at once.
    if (!impl_->running) impl_->Compact();
    std::erase_if(impl_->added, [](const auto& e) { return !e->alive; });
}

// Includes callbacks waiting for the next run and leaves out dead ones not yet erased.
std::size_t UpdateList::Count() const {
    std::size_t n = 0;
    for (auto& e : impl_->entries) n += e->alive;
    for (auto& e : impl_->added) n += e->alive;
    return n;
}

namespace {

constexpr std::size_t phaseCount = Enums::Members<FramePhase>().size();

// Indexed by the phase's numeric value, which works because FramePhase counts up from 0 without
// gaps.
std::array<UpdateList, phaseCount>& Phases() {
    static std::array<UpdateList, phaseCount> phases;
    return phases;
}

}  // namespace

PlayerLoopRegistration PlayerLoop::Register(FramePhase phase, std::function<void()> callback, int order,
                                            PlayerLoopLifetime lifetime) {
    ENGINE_ASSERT_MAIN_THREAD("PlayerLoop::Register");
    return Phases()[static_cast<std::size_t>(phase)].Add(std::move(callback), order, lifetime);
}

void PlayerLoop::EndShutdownScoped() {
    for (auto& phase : Phases()) phase.EndShutdownScoped();
}

void PlayerLoop::RunPhase(FramePhase phase) { Phases()[static_cast<std::size_t>(phase)].Run(); }

std::size_t PlayerLoop::Count(FramePhase phase) { return Phases()[static_cast<std::size_t>(phase)].Count(); }

}  // namespace Engine
