// Localisation sheets and texts:
//
//   localize read  a 5,000-row sheet of ten languages read from its built-in form (inflate, CSV,
//                  the map of the language) against the bare inflate into one buffer plus a split
//                  into lines; goal ratio <= 3.
//   localize get   10,000 LocalizeService::Get of keys of the loaded sheet (and a tenth absent)
//                  against finding the same keys in a std::unordered_map of the same texts and
//                  copying the text found, as a caller does; goal ratio <= 1.2.
//
// Each iteration runs both ways one after the other, so both see the same machine; the ratio is
// ours over the baseline's time.
#include <benchmark/benchmark.h>

#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/asset/TextFileLoader.h"
#include "app/config/LocalizeConfiguration.h"
#include "app/localize/LocalizeService.h"
#include "app/localize/LocalizeSourceLoader.h"
#include "engine/core/Debug.h"
#include "engine/core/Paths.h"
#include "engine/core/Resources.h"
#include "engine/net/HttpClient.h"
#include "engine/rx/Factories.h"
#include "framework/core/DataCompressor.h"

namespace {

using Clock = std::chrono::steady_clock;
using Tamsine::Localize::LocalizeDictionary;

constexpr int RowCount = 5000;
constexpr int GetCount = 10000;
constexpr const char* Codes[] = {"ja", "en", "fr", "id", "pt", "es", "th", "vi", "zh-Hans", "zh-Hant"};

// The full row number at the end makes each key unique, while the first part repeats every 97
// rows: row 100 gives "screen_3_label_100".
std::string Key(int row) { return "screen_" + std::to_string(row % 97) + "_label_" + std::to_string(row); }

// The sheet has 5,002 lines: a comment line, a header naming the key and language columns, then
// one line per row. The cells of a row must follow the order of Codes, as the header does.
std::string SheetOfBench() {
    std::string sheet = "# texts of the app\nkey";
    for (const char* code : Codes) sheet += std::string(",") + code;
    sheet += '\n';
    for (int row = 0; row < RowCount; ++row) {
        sheet += Key(row);
        // Each fifth row takes the quoted form, 1,000 rows in all. For row 5 the "ja" cell is
        // written as "ja text 5, with ""quotes""" and reads back as: ja text 5, with "quotes". A
        // reader that splits at every comma would get the wrong columns here.
        for (const char* code : Codes) {
            // Some texts quoted with a comma and an escaped quote inside, as real sheets have.
            if (row % 5 == 0)
                sheet += std::string(",\"") + code + " text " + std::to_string(row) + ", with \"\"quotes\"\"\"";
            else
                sheet += std::string(",") + code + " の文言 " + std::to_string(row);
        }
        sheet += '\n';
    }
    return sheet;
}

// The sheet is built and compressed on the first call only; both benchmarks then share the bytes.
const std::vector<std::uint8_t>& DeflatedSheet() {
    static const std::vector<std::uint8_t> bytes = Brivel::DataCompressor::CompressFromString(SheetOfBench());
    return bytes;
}

// The floor: inflate into one buffer sized up front, then find the lines.
std::size_t InflateAndSplit(const std::vector<std::uint8_t>& bytes, std::string& buffer) {
    z_stream stream{};
    // Negative window bits tell zlib to expect raw deflate data with no header or checksum; 15 is
    // the largest window, so it takes data made with any window size.
    inflateInit2(&stream, -15);
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    // The output goes straight into the caller's buffer, which has to be large enough for the
    // whole sheet, since a single inflate call with Z_FINISH does all the work. The real length is
    // then taken from total_out.
    stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
    stream.avail_out = static_cast<uInt>(buffer.size());
    inflate(&stream, Z_FINISH);
    const std::size_t size = stream.total_out;
    inflateEnd(&stream);
    std::vector<std::string_view> lines;
    // Room for the rows plus the comment and header lines, so the vector does not grow while
    // splitting.
    lines.reserve(RowCount + 2);
    const std::string_view text(buffer.data(), size);
    // The views point into the buffer and copy no text. A newline at the very end adds no empty
    // line: "a\nb\n" gives "a" and "b", while a last line without a newline is still kept.
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string_view::npos ? text.size() - start : end - start));
        start = end == std::string_view::npos ? text.size() : end + 1;
    }
    benchmark::DoNotOptimize(lines.data());
    return lines.size();
}

// The benchmarks leave their ratios here for main to print. The library may call a benchmark
// several times while it looks for an iteration count, and each call overwrites the value, so the
// last one stands. Zero means no ratio was measured.
double readRatio = 0;
double getRatio = 0;

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

void BM_ReadBuiltInSheet(benchmark::State& state) {
    const auto& bytes = DeflatedSheet();
    // The buffer is allocated once, outside the loop, so the floor pays for inflating and
    // splitting but not for this memory. The 64 extra bytes are slack beyond the exact sheet size.
    std::string buffer(SheetOfBench().size() + 64, '\0');
    Clock::duration ours{}, floor{};
    for (auto _ : state) {
        const auto start = Clock::now();
        // The dictionary starts empty in each iteration, so filling it is part of our time. It is
        // destroyed after the last clock reading, which keeps that cost out of both spans.
        LocalizeDictionary texts;
        const bool read = Tamsine::Localize::LocalizeSourceLoader::ReadDeflated(bytes, "ja", "built-in", texts);
        const auto middle = Clock::now();
        const std::size_t lines = InflateAndSplit(bytes, buffer);
        const auto end = Clock::now();
        // Exactly 5,000 texts means that neither the comment line nor the header was taken for a
        // row. The floor sees 5,002 lines, so it is only checked against a lower limit.
        if (!read || texts.size() != RowCount || lines < RowCount) state.SkipWithError("the sheet did not read");
        benchmark::DoNotOptimize(texts);
        ours += middle - start;
        floor += end - middle;
    }
    // At least 1, so the divisions below cannot be by zero.
    const double runs = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["ours_us"] = Micros(ours) / runs;
    state.counters["floor_us"] = Micros(floor) / runs;
    readRatio = floor.count() > 0 ? Micros(ours) / Micros(floor) : 0;
    state.counters["ratio"] = readRatio;
}
BENCHMARK(BM_ReadBuiltInSheet)->Unit(benchmark::kMillisecond);

// A loader that answers each request with a null asset, so the service below can get neither texts
// nor fonts through it.
template <class T>
class NoAssetsOfBench : public Brivel::Asset::IAssetLoader<T> {
public:
    using Stream = Engine::Rx::Observable<std::shared_ptr<T>>;
    Stream LoadAsync(const std::string&, bool) override { return None(); }
    Stream LoadVariantAsync(const std::string&, const std::string&, bool) override { return None(); }
    Stream LoadBundleAsync(const std::string&, const std::string&, bool) override { return None(); }
    Stream LoadBundleVariantAsync(const std::string&, const std::string&, const std::string&, bool) override {
        return None();
    }

private:
    static Stream None() { return Engine::Rx::Return(std::shared_ptr<T>()); }
};

void BM_Get(benchmark::State& state) {
    Engine::ScopedPaths paths;
    const auto root = paths.root() / "resources";
    std::filesystem::create_directories(root / "Localize");
    const auto& bytes = DeflatedSheet();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the service reads it.
    std::ofstream(root / "Localize" / "ja.bytes", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    Engine::Resources::SetRoot(root);
    NoAssetsOfBench<Brivel::Asset::TextAsset> texts;
    NoAssetsOfBench<Brivel::Asset::FontAsset> fonts;
    Tamsine::TextFileLoader textFiles(std::make_shared<Engine::Net::HttpClient>(), "",
                                      Brivel::Asset::ParallelLoadParam{1, 1, 0, 0});
    auto config = std::make_shared<const Tamsine::LocalizeConfiguration>(Tamsine::LocalizeConfiguration::FromJson(
        R"({"locales": [{"key": "ja", "language": "Japanese", "additionalFonts": false}]})"));
    // The loaders are declared before the service and therefore outlive it.
    Tamsine::LocalizeService service(config, "", texts, textFiles, fonts, [] { return false; });
    Engine::Task<bool> load = service.LoadAsync("ja", true);
    // Nothing here pumps frames, so a load that has not completed by now counts as a failure, just
    // like one that returns false.
    if (!load.IsCompleted() || !load.Result()) {
        state.SkipWithError("the sheet did not load");
        // The resource root is static state, so this early exit has to reset it as the normal end
        // does.
        Engine::Resources::SetRoot({});
        return;
    }
    // The comparison map is filled from the same compressed bytes, so both ways look up the same
    // texts.
    LocalizeDictionary copy;
    Tamsine::Localize::LocalizeSourceLoader::ReadDeflated(bytes, "ja", "built-in", copy);
    const std::unordered_map<std::string, std::string> plain(copy.begin(), copy.end());
    std::vector<std::string> keys;
    // Every tenth key, from i = 9 on, is absent. The others jump about the sheet, so neither way
    // gains from walking rows in order: i = 1 asks for row 2919 and i = 2 for row 838.
    for (int i = 0; i < GetCount; ++i) keys.push_back(i % 10 == 9 ? "absent_" + std::to_string(i) : Key((i * 7919) % RowCount));

    Clock::duration ours{}, floor{};
    for (auto _ : state) {
        std::size_t oursLength = 0;
        std::size_t floorLength = 0;
        const auto start = Clock::now();
        for (const auto& key : keys) {
            const std::string text = service.Get(key);
            oursLength += text.size();
        }
        const auto middle = Clock::now();
        for (const auto& key : keys) {
            const auto found = plain.find(key);
            // The text is copied out as Get's result is on our side, and a missing key costs an
            // empty string.
            const std::string text = found == plain.end() ? std::string() : found->second;
            floorLength += text.size();
        }
        const auto end = Clock::now();
        // Only the summed lengths are compared. The floor adds nothing for an absent key, so any
        // text Get returned for one would count towards a difference.
        if (oursLength != floorLength) state.SkipWithError("the texts differ");
        benchmark::DoNotOptimize(oursLength);
        ours += middle - start;
        floor += end - middle;
    }
    const double runs = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["ours_us"] = Micros(ours) / runs;
    state.counters["floor_us"] = Micros(floor) / runs;
    getRatio = floor.count() > 0 ? Micros(ours) / Micros(floor) : 0;
    state.counters["ratio"] = getRatio;
    Engine::Resources::SetRoot({});
}
BENCHMARK(BM_Get)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Logging goes off before anything runs, so writing log lines does not add to the times.
    Engine::Debug::SetLogEnabled(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A benchmark left out by a filter keeps its ratio at zero and prints no line.
    if (readRatio > 0) std::printf("localize read ratio=%.2f (goal <= 3)\n", readRatio);
    if (getRatio > 0) std::printf("localize get ratio=%.2f (goal <= 1.2)\n", getRatio);
    return 0;
}
