#pragma once

// The generated catalogue of the build tree served on loopback, with the avatar, room and post
// rig creators set up over it as at start-up, for the picture benchmarks.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/AvatarBenchSite.h"

#include "app/avatar/AvatarCreator.h"
#include "app/coord/ClientAvatarPosition.h"
#include "app/post/PostAtelier.h"
#include "app/post/PostAtelierCreator.h"
#include "app/room/RoomCreator.h"
#include "engine/core/Object.h"
#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "engine/render/CameraRenderer.h"
#include "tools/AvatarContentSource.h"
#include "tools/ContentSession.h"

#ifndef PLUMETTA_BENCH_AVATAR_CONTENT
#error "PLUMETTA_BENCH_AVATAR_CONTENT names the generated catalogue"
#endif

namespace RigBench {

struct Catalogue {
    Engine::TestClock clock;
    Engine::ScopedPaths paths;
    Tools::AvatarContentSource source;
    std::unique_ptr<Tools::ContentSession> session;
    // Why the catalogue is not served; empty once it is.
    std::string error;

    Catalogue() {
        // The engine's queue of destroys is made before the catalogue, so that it outlives the
        // clock's shutdown at the process' end.
        Engine::Object::ProcessPendingDestroys();
        source.Take("--content", PLUMETTA_BENCH_AVATAR_CONTENT);
        try {
            source.Open();
        } catch (const Tools::AvatarContentSource::OpenError& failed) {
            error = failed.message + " (build the avatar_content target)";
            return;
        }
        session = std::make_unique<Tools::ContentSession>(clock, source.base());
        if (!session->LoadManifest()) {
            error = "the catalogue's manifest did not load";
            return;
        }
        Tamsine::AvatarCreator::SetManager(&session->asset(), nullptr, source.items());
        Tamsine::RoomCreator::SetManager(&session->asset(), source.items());
        Tamsine::Post::PostAtelierCreator::SetManager(source.items(), &session->asset().PostFilter());
        Engine::CameraRenderer::Install(false);
    }
    ~Catalogue() { session.reset(); }
    Catalogue(const Catalogue&) = delete;
    Catalogue& operator=(const Catalogue&) = delete;

    // Runs `frame` until the task ends, within the session's frame limit; true when it succeeded.
    template <class T, class Frame>
    bool Finish(const Engine::Task<T>& task, Frame&& frame) {
        const Engine::Net::HttpClient* client = session->asset().HttpClient().get();
        for (int ran = 0; ran < Tools::ContentSession::MaxFrames && !task.IsCompleted(); ++ran) {
            AvatarBench::SettleOfAvatarBench(client);
            if (task.IsCompleted()) break;
            frame();
        }
        return task.IsCompletedSuccessfully();
    }
};

// The two dressed avatars side by side that the rig benchmarks draw.
inline std::vector<Tamsine::Post::PostAtelier::AvatarParameter> TwoDressedAvatars() {
    Tamsine::Coord::ClientAvatarPosition left, right;
    left.X = -2;
    right.X = 2;
    return {{std::vector<std::string>{"C00001-A-005-skinc", "C00001-A-001-dress01", "C00001-A-001-hair01",
                                      "C00001-A-001-eye01", "C00001-A-001-brow01"},
             {}, left},
            {std::vector<std::string>{"C00001-A-003-skinc", "C00001-A-001-dress02", "C00001-A-001-hair02",
                                      "C00001-A-001-eye01", "C00001-A-001-lip01"},
             {}, right}};
}

// Their room: space, top and bottom pieces.
inline Tamsine::Post::PostAtelier::RoomParameter ThreePieceRoom() {
    Tamsine::Post::PostAtelier::RoomParameter room;
    room.ItemIds = {"R00001-S-001-space01", "R00001-S-001-top01", "R00001-S-001-bottom01"};
    return room;
}

// A new rig dressed with the two avatars in the three-piece room; empty, or what failed. `finish`
// runs a task to its end (a site's Finish).
template <class FinishTask>
std::string BuildDressedRig(std::unique_ptr<Tamsine::Post::PostAtelier>& rig, FinishTask&& finish) {
    auto create = Tamsine::Post::PostAtelierCreator::CreateSetAsync(false);
    if (!finish(create)) return "the rig was not built";
    rig = std::move(create.Result());
    if (!rig) return "the rig was not built";
    auto update = rig->UpdateItemsAsync(TwoDressedAvatars(), ThreePieceRoom());
    if (!finish(update)) return "the picture's items did not load";
    return {};
}

// Runs `frame` once per iteration of a manual-time benchmark, timed by the wall clock (a render
// waits on its own work, which CPU time would miss); returns the mean in milliseconds.
template <class Frame>
double TimeFrames(benchmark::State& state, Frame&& frame) {
    using Wall = std::chrono::steady_clock;
    double total = 0;
    for (auto _ : state) {
        const auto start = Wall::now();
        frame();
        const double ms = std::chrono::duration<double, std::milli>(Wall::now() - start).count();
        total += ms;
        state.SetIterationTime(ms / 1000);
    }
    return state.iterations() > 0 ? total / static_cast<double>(state.iterations()) : 0;
}

}  // namespace RigBench
