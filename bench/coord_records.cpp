// The outfit records' wire conversions, timed in ns per item:
//   BM_ToProtoDecoration    a text decoration with both colours, client record to wire record
//   BM_FromProtoDecoration  the same wire record back to the client record (both colours parsed)
//   BM_CopyEquippedItem     copying that wire record, the floor: every conversion builds one
// The load is one decoration of 19 fields, its text 24 bytes of Japanese. After the run the ratios
// to the floor are printed as "coord_records to_proto=R from_proto=R"; the named figure is the
// larger (the goal is 10 or less: a converted decoration costs no more than ten copies).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "app/coord/ClientEquippedItem.h"

namespace {

using Tamsine::Coord::ClientEquippedItem;
using Tamsine::Coord::ClientEquippedItemExtension;
using Clock = std::chrono::steady_clock;

ClientEquippedItem Decoration() {
    ClientEquippedItem item;
    item.Category = pb::TEXT;
    item.Id = "deco-0123456789";
    item.Scale = 1.25f;
    item.X = -120;
    item.Y = 340;
    item.RotateY = 0;
    item.RotateZ = -12.345f;
    item.Text = "夏のコーデ最高";
    item.TextColor = Engine::Color(1, 0.5f, 0.25f, 1);
    item.TextBgColor = Engine::Color(0, 0, 0, 0.5f);
    item.TextSize = Tamsine::Coord::TextSize::L;
    item.TextAlign = Brivel::Input::NativeEditText::HAlign::Center;
    item.IsFlip = true;
    return item;
}

// Nanoseconds per item of each benchmark's last run.
double toProtoNs = 0, fromProtoNs = 0, copyNs = 0;

template <class Step>
void Timed(benchmark::State& state, double& nsPerItem, Step step) {
    const auto start = Clock::now();
    for (auto _ : state) step();
    const auto spent = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    nsPerItem = spent / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.SetItemsProcessed(state.iterations());
}

void BM_ToProtoDecoration(benchmark::State& state) {
    const ClientEquippedItem item = Decoration();
    Timed(state, toProtoNs, [&] {
        pb::EquippedItem wire = ClientEquippedItemExtension::ToProto(item, pb::TEXT, true);
        benchmark::DoNotOptimize(wire);
    });
}
BENCHMARK(BM_ToProtoDecoration);

void BM_FromProtoDecoration(benchmark::State& state) {
    const pb::EquippedItem wire = ClientEquippedItemExtension::ToProto(Decoration(), pb::TEXT, true);
    Timed(state, fromProtoNs, [&] {
        ClientEquippedItem item(wire, true);
        benchmark::DoNotOptimize(item);
    });
}
BENCHMARK(BM_FromProtoDecoration);

void BM_CopyEquippedItem(benchmark::State& state) {
    const pb::EquippedItem wire = ClientEquippedItemExtension::ToProto(Decoration(), pb::TEXT, true);
    Timed(state, copyNs, [&] {
        pb::EquippedItem copy(wire);
        benchmark::DoNotOptimize(copy);
    });
}
BENCHMARK(BM_CopyEquippedItem);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (copyNs > 0 && toProtoNs > 0 && fromProtoNs > 0)
        std::printf("coord_records to_proto=%.2f from_proto=%.2f\n", toProtoNs / copyNs, fromProtoNs / copyNs);
    return 0;
}
