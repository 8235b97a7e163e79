// The spring bones' frame step, in microseconds: four avatars with eight spring bones each (two
// chains of four), ten scene colliders every bone tests against and one gusting wind volume. The
// step must not allocate; a counting allocator checks it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/avatar/spring/SpringBone.h"
#include "app/avatar/spring/SpringCollider.h"
#include "app/avatar/spring/SpringManager.h"
#include "app/avatar/spring/WindVolume.h"
#include "engine/core/AllocationCounter.h"
#include "engine/core/Quaternion.h"
#include "engine/core/TestClock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {

constexpr int AvatarsOfSpringBench = 4;
constexpr int ChainsOfSpringBench = 2;
constexpr int ChainLengthOfSpringBench = 4;
constexpr int CollidersOfSpringBench = 10;

void BM_SpringStep(benchmark::State& state) {
    Engine::TestClock clock;
    std::vector<Engine::Transform*> heads;
    for (int a = 0; a < AvatarsOfSpringBench; ++a) {
        auto* item = Engine::GameObject::Create("item" + std::to_string(a));
        item->transform()->SetPosition({4.0f * static_cast<float>(a), 0, 0});
        auto* manager = item->AddComponent<Tamsine::SpringManager>();
        heads.push_back(item->transform());
        for (int c = 0; c < ChainsOfSpringBench; ++c) {
            Engine::Transform* parent = item->transform();
            for (int b = 0; b < ChainLengthOfSpringBench; ++b) {
                auto* node = Engine::GameObject::Create("sway" + std::to_string(c) + std::to_string(b), parent)->transform();
                node->SetLocalPosition(b == 0 ? Engine::Vector3(c == 0 ? -0.5f : 0.5f, 1, 0) : Engine::Vector3(0.7f, 0, 0));
                if (b == 0) node->SetLocalRotation(Engine::Quaternion::Euler(0, 0, c == 0 ? -120.0f : -60.0f));
                auto* bone = node->gameObject()->AddComponent<Tamsine::SpringBone>();
                bone->isColliderTarget = true;
                bone->floatingForce = 0.2f;
                manager->springBones.emplace_back(bone);
                parent = node;
            }
        }
    }
    for (int i = 0; i < CollidersOfSpringBench; ++i) {
        auto* node = Engine::GameObject::Create("collider" + std::to_string(i));
        node->transform()->SetPosition({1.6f * static_cast<float>(i) - 1, -0.5f, 0});
        node->AddComponent<Tamsine::SpringCollider>();
    }
    auto* wind = Engine::GameObject::Create("wind")->AddComponent<Tamsine::WindVolume>();
    wind->weight = 1;
    wind->periodIntervalAbs = 0.5f;
    // The first frame prepares the bones and managers; the timing starts after it.
    constexpr float delta = 1.0f / 60.0f;
    clock.Advance(delta);

    int frame = 0;
    const std::uint64_t allocatedBefore = Engine::AllocationCounter::TotalAllocatedBytes();
    for (auto _ : state) {
        // The heads sway, so the bones have something to follow.
        const float angle = 10.0f * std::sin(0.1f * static_cast<float>(++frame));
        for (Engine::Transform* head : heads) head->SetLocalRotation(Engine::Quaternion::Euler(0, 0, angle));
        wind->Advance(delta);
        Tamsine::SpringManagerRun::Run(delta);
    }
    const std::uint64_t allocated = Engine::AllocationCounter::TotalAllocatedBytes() - allocatedBefore;
    state.counters["allocated bytes"] = benchmark::Counter(static_cast<double>(allocated));
    if (allocated != 0) state.SkipWithError("the spring step allocated");
    benchmark::DoNotOptimize(heads.front()->GetChild(0)->rotation());
}
BENCHMARK(BM_SpringStep)->Unit(benchmark::kMicrosecond);

}  // namespace
