#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "engine/core/EnumInfo.h"

namespace Engine {

// The fixed order of work in one frame.
enum class FramePhase {
    Input,       // pointers, keys, focus
    Update,      // component Update and per-frame updaters
    Coroutines,  // awaited delays, frames and conditions
    LateUpdate,
    Animation,   // tweens and animators
    Layout,      // UI layout rebuilds
    Render,
    EndOfFrame,  // deferred destroys
};
ENGINE_ENUM(FramePhase, Input, Update, Coroutines, LateUpdate, Animation, Layout, Render, EndOfFrame)

// How long a per-frame callback may stay registered at most: engine systems live for the process;
// everything else ends at the next engine shutdown (the end of a test, quitting).
enum class PlayerLoopLifetime { UntilShutdown, Process };

class UpdateList;

// Keeps a per-frame callback registered; disposing (or destroying) the registration removes it.
class [[nodiscard]] PlayerLoopRegistration {
public:
    PlayerLoopRegistration() = default;
    PlayerLoopRegistration(PlayerLoopRegistration&&) noexcept = default;
    PlayerLoopRegistration& operator=(PlayerLoopRegistration&& other) noexcept;
    PlayerLoopRegistration(const PlayerLoopRegistration&) = delete;
    PlayerLoopRegistration& operator=(const PlayerLoopRegistration&) = delete;
    ~PlayerLoopRegistration();

    void Dispose();
    bool IsActive() const;

private:
    friend class UpdateList;
    struct Entry;
    explicit PlayerLoopRegistration(std::shared_ptr<Entry> entry) : entry_(std::move(entry)) {}
    std::shared_ptr<Entry> entry_;
};

// An ordered list of callbacks, run in order (lower order first, then registration order).
// Callbacks added while the list runs start on the next run; removed ones stop at once.
class UpdateList {
public:
    UpdateList();
    ~UpdateList();
    PlayerLoopRegistration Add(std::function<void()> callback, int order = 0,
                               PlayerLoopLifetime lifetime = PlayerLoopLifetime::Process);
    // Ends every registration of lifetime UntilShutdown.
    void EndShutdownScoped();
    // Runs every live callback; an exception is logged and the rest still run.
    void Run();
    std::size_t Count() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

class PlayerLoop {
public:
    static PlayerLoopRegistration Register(FramePhase phase, std::function<void()> callback, int order = 0,
                                           PlayerLoopLifetime lifetime = PlayerLoopLifetime::UntilShutdown);
    // Called by Application::Shutdown.
    static void EndShutdownScoped();
    static void RunPhase(FramePhase phase);
    static std::size_t Count(FramePhase phase);
};

}  // namespace Engine
