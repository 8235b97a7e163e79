// Costs of avatar motion per frame, in microseconds: the clip player's frame update while it
// cross-fades between looping clips with timed events; whole frames of dressed avatars idling.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/avatar/Avatar.h"
#include "app/avatar/animation/AvatarAnimation.h"
#include "app/avatar/animation/AvatarAnimationType.h"
#include "bench/AvatarBenchSite.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Animator.h"
#include "engine/core/TestClock.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/common/PlayableAnimation.h"

namespace {

// A one-second looping clip moving the child "Head" along x, with four timed events.
std::shared_ptr<Engine::AnimationClip> MotionClipOfBench(const std::string& name) {
    auto clip = Engine::AnimationClip::Create(name);
    clip->SetCurve<Engine::Transform>("Head", "m_LocalPosition.x", Engine::AnimationCurve::Linear(0, 0, 1, 1));
    for (int i = 0; i < 4; ++i) clip->AddEvent(Engine::AnimationEvent(0.25f * static_cast<float>(i), "Face"));
    clip->SetLooping(true);
    return clip;
}

// Moves the main layer's clips on by one frame, as the graph would, without sampling poses.
void AdvanceMainOfBench(const Brivel::PlayableAnimation& player, double delta) {
    for (int i = 0; i < 2; ++i) {
        Engine::AnimationClipPlayable node = player.Main().Slot(i).Clip();
        if (node.IsValid() && node.GetPlayState() == Engine::PlayState::Playing) node.SetTime(node.GetTime() + delta);
    }
}

void BM_PlayableFrame(benchmark::State& state) {
    Engine::TestClock clock;
    auto* avatar = Engine::GameObject::Create("Avatar");
    Engine::GameObject::Create("Head", avatar->transform());
    auto* animator = avatar->AddComponent<Engine::Animator>();
    const auto walk = MotionClipOfBench("walk");
    const auto wave = MotionClipOfBench("wave");
    Brivel::PlayableAnimation player("bench", animator);
    long events = 0;
    const Engine::Disposable subscription =
        player.EventObservable().Subscribe([&events](const Engine::AnimationEvent&) { ++events; });
    player.Play(walk, 0, true, nullptr);
    constexpr double delta = 1.0 / 60.0;
    int frame = 0;
    for (auto _ : state) {
        // A new cross-fade of 0.25 s every half second.
        if (++frame % 30 == 0) player.Play(frame % 60 == 0 ? walk : wave, 0.25f, true, nullptr);
        AdvanceMainOfBench(player, delta);
        player.UpdateFrame();
    }
    benchmark::DoNotOptimize(events);
    state.counters["events/frame"] = benchmark::Counter(static_cast<double>(events) / static_cast<double>(frame));
    player.Dispose();
}
BENCHMARK(BM_PlayableFrame)->Unit(benchmark::kMicrosecond);

constexpr int AvatarsOfAnimationBench = 4;

// Whole frames of four dressed avatars (the everyday outfit, its hair and ribbon on springs)
// playing the looping idle with its waiting face: the avatars' clip players, the animators and
// graphs, the spring step and the rest of the frame loop, per avatar.
void BM_AvatarAnimationFrame(benchmark::State& state) {
    // A site of its own: the benchmarks beside it run their own test clocks.
    AvatarBench::AvatarSite site;
    if (!site.error.empty()) {
        state.SkipWithError(site.error.c_str());
        return;
    }
    std::vector<Tamsine::Avatar*> avatars;
    for (int a = 0; a < AvatarsOfAnimationBench; ++a) {
        Tamsine::Avatar* avatar = site.Create(3000);
        if (!avatar || !avatar->GetAvatarAnimation()) {
            state.SkipWithError("a dressed avatar could not be made");
            return;
        }
        avatar->SetPosition(4.0f * static_cast<float>(a), 0, 0);
        avatar->PlayAnimation(Tamsine::AvatarAnimationType::IDLE, true, nullptr);
        avatars.push_back(avatar);
    }
    // The first frames bind the clips to the bodies; the timing starts after them, once the idle
    // is seen to move the body.
    const float rest = avatars.front()->BoneBodyRoot()->localPosition().y;
    for (int i = 0; i < 30; ++i) site.clock.Advance();
    if (!(avatars.front()->BoneBodyRoot()->localPosition().y > rest + 0.05f)) {
        state.SkipWithError("the idle does not move the body");
        return;
    }

    long frames = 0;
    std::chrono::steady_clock::duration spent{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        site.clock.Advance();
        spent += std::chrono::steady_clock::now() - start;
        ++frames;
    }
    const double microseconds = std::chrono::duration<double, std::micro>(spent).count();
    state.counters["us_per_avatar_frame"] =
        benchmark::Counter(microseconds / static_cast<double>(frames * AvatarsOfAnimationBench));
    benchmark::DoNotOptimize(avatars.front()->BoneBodyRoot()->localPosition());
    for (Tamsine::Avatar* avatar : avatars) Engine::Object::DestroyImmediate(avatar->RootObject());
}
BENCHMARK(BM_AvatarAnimationFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
