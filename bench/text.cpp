// Cost of laying out and drawing short Japanese labels, per label, and of the worst message.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/text/Font.h"
#include "engine/text/FontFace.h"
#include "engine/text/TextGenerator.h"
#include "engine/text/TextRenderer.h"
#include "tests/engine/text/TextTestSupport.h"

using namespace Engine;

namespace {

// Labels laid out in one iteration; PerLabel divides by it, so the list and the counter must keep
// using the same constant.
constexpr int kLabels = 1000;

// The ten words repeat but the index makes each label distinct: 0 gives "フォロー0件" and 999 gives
// "プロフィール999件".
std::vector<std::string> Labels() {
    const std::vector<std::string> words{"フォロー", "いいね", "コメント", "お気に入り", "ショップ", "新着",
                                         "ランキング", "コーデ", "今日のおすすめ", "プロフィール"};
    std::vector<std::string> labels;
    labels.reserve(kLabels);
    for (int i = 0; i < kLabels; ++i)
        labels.push_back(words[static_cast<std::size_t>(i) % words.size()] + std::to_string(i) + "件");
    return labels;
}

TextGenerationSettings LabelSettings() {
    TextGenerationSettings settings;
    settings.font = Font::Default();
    settings.fontSize = 24;
    settings.textAnchor = TextAnchor::MiddleCenter;
    settings.generationExtents = Vector2(240, 48);
    return settings;
}

// Call it after the loop, when iterations() is final. The rate is labels per second and kInvert
// turns it into seconds per label: 10 iterations in 0.2 s are 10000 labels, 50000 per second, so
// 20 µs each.
void PerLabel(benchmark::State& state) {
    state.counters["per_label"] = benchmark::Counter(static_cast<double>(state.iterations()) * kLabels,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_LayoutLabels(benchmark::State& state) {
    const auto labels = Labels();
    const auto settings = LabelSettings();
    for (auto _ : state)
        for (const auto& label : labels) benchmark::DoNotOptimize(TextGenerator::Generate(label, settings));
    PerLabel(state);
}
BENCHMARK(BM_LayoutLabels)->Unit(benchmark::kMillisecond);

void BM_LayoutAndRenderLabels(benchmark::State& state) {
    const auto labels = Labels();
    const auto settings = LabelSettings();
    // One image serves all labels, so its allocation is not timed. Its size equals the generation
    // extents in LabelSettings.
    TextImage image(240, 48);
    for (auto _ : state) {
        for (const auto& label : labels) {
            // Clears the previous label, which would otherwise show through; the clearing is part
            // of the measured cost.
            image.Fill(Color32(0, 0, 0, 0));
            TextRenderer::Render(TextGenerator::Generate(label, settings), image);
            benchmark::DoNotOptimize(image.pixels().data());
        }
    }
    PerLabel(state);
}
BENCHMARK(BM_LayoutAndRenderLabels)->Unit(benchmark::kMillisecond);

// Asks for the width alone, to set against the full layout of the same labels.
void BM_MeasureLabels(benchmark::State& state) {
    const auto labels = Labels();
    const auto settings = LabelSettings();
    for (auto _ : state)
        for (const auto& label : labels) benchmark::DoNotOptimize(TextGenerator::GetPreferredWidth(label, settings));
    PerLabel(state);
}
BENCHMARK(BM_MeasureLabels)->Unit(benchmark::kMillisecond);

// The worst message another user can send, with the glyph cache cold every iteration.
void BM_WorstMessageColdCache(benchmark::State& state) {
    const std::string message = TextTesting::WorstMessage();
    TextGenerationSettings settings = LabelSettings();
    // The width wraps the message at 750, while the zero height is harmless only because vertical
    // overflow is allowed below.
    settings.generationExtents = Vector2(750, 0);
    settings.verticalOverflow = VerticalWrapMode::Overflow;
    for (auto _ : state) {
        state.PauseTiming();
        // A new font brings an empty glyph cache. Creating it is excluded from the time; filling
        // its cache is not.
        settings.font = Font::CreateDefault();
        state.ResumeTiming();
        benchmark::DoNotOptimize(TextGenerator::Generate(message, settings));
    }
    // Read from the last iteration's font, so it is the cache size after one message, not a sum
    // over the run.
    state.counters["cache_bytes"] = static_cast<double>(settings.font->primaryFace().glyphCache().bytes());
    state.counters["message_bytes"] = static_cast<double>(message.size());
}
BENCHMARK(BM_WorstMessageColdCache)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
