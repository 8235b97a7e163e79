#include "app/audio/AudioClipWavEncoder.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>

#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"
#include "engine/tasks/ThreadPool.h"

namespace Tamsine::Audio {

namespace {

// Header fields are 32 and 16 bits wide; a value too large for its field keeps its low bits.
void PutLittleEndian32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutLittleEndian16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutChunkId(std::vector<std::uint8_t>& out, const char (&id)[5]) { out.insert(out.end(), id, id + 4); }

// A sample in [-1, 1] as 16 bits, truncated toward zero; samples outside are clamped first and
// NaN is silence.
std::int16_t ToPcm16(float sample) {
    if (std::isnan(sample)) return 0;
    return static_cast<std::int16_t>(std::clamp(sample, -1.0f, 1.0f) * 32767.0f);
}

// Waits for the silence scan, ending Canceled as soon as `ct` is. The answer always comes in a
// later turn of the main thread, also when the scan ended while the clip was still being copied,
// so that a caller sees the same order of events however fast the worker was.
Engine::Task<bool> AwaitSilenceScan(const Engine::PoolTask<bool>& scan, const Engine::CancellationToken& ct) {
    Engine::TaskCompletionSource<bool> outcome;
    Engine::Task<bool> result = outcome.GetTask();
    auto registration =
        std::make_shared<Engine::CancellationTokenRegistration>(ct.Register([outcome]() mutable { outcome.TrySetCanceled(); }));
    scan.AsTask().OnCompleted([outcome, scan, registration]() mutable {
        Engine::MainThread::Post([outcome, scan, registration]() mutable {
            registration->Dispose();
            switch (scan.Status()) {
                case Engine::TaskStatus::Succeeded:
                    outcome.TrySetResult(scan.Result());
                    break;
                case Engine::TaskStatus::Faulted:
                    outcome.TrySetException(scan.Exception());
                    break;
                default:
                    outcome.TrySetCanceled();
                    break;
            }
        });
    });
    return result;
}

}  // namespace

bool AudioClipWavEncoder::IsSilent(std::span<const float> frame) {
    constexpr float epsilon = std::numeric_limits<float>::denorm_min();
    return std::none_of(frame.begin(), frame.end(), [](float sample) { return sample > epsilon; });
}

bool AudioClipWavEncoder::AnyLoud(std::span<const float> samples) {
    // The largest sample decides: above epsilon means loud. A NaN never wins a max, as it is never
    // loud. Lanes of maxima rather than an early exit, so that the loop is vectorised.
    constexpr float epsilon = std::numeric_limits<float>::denorm_min();
    constexpr std::size_t lanes = 16;
    float top[lanes] = {};
    std::size_t i = 0;
    for (; i + lanes <= samples.size(); i += lanes)
        for (std::size_t k = 0; k < lanes; ++k) top[k] = std::max(top[k], samples[i + k]);
    for (; i < samples.size(); ++i) top[0] = std::max(top[0], samples[i]);
    return std::any_of(std::begin(top), std::end(top), [](float value) { return value > epsilon; });
}

bool AudioClipWavEncoder::AllFramesSilent(SampleCopy& copy, int channels) {
    if (channels < 1) return true;
    const std::size_t width = static_cast<std::size_t>(channels);
    // A frame is silent when none of its samples is loud: the whole frames are silent together.
    const std::size_t whole = copy.count - copy.count % width;
    std::size_t scanned = 0;
    while (scanned < whole) {
        const std::size_t copied = copy.copied.load(std::memory_order_acquire);
        if (copy.failed.load(std::memory_order_acquire)) return true;
        const std::size_t ready = std::min(copied, whole);
        if (ready == scanned) {
            // The calling thread is still copying the next block.
            copy.copied.wait(copied, std::memory_order_acquire);
            continue;
        }
        if (AnyLoud(std::span<const float>(copy.samples.get() + scanned, ready - scanned))) return false;
        scanned = ready;
    }
    return true;
}

std::span<const float> AudioClipWavEncoder::TrimSilenceDataFromEnd(std::span<const float> data, int channels) {
    if (channels < 1) return {};
    const std::size_t width = static_cast<std::size_t>(channels);
    const std::size_t frames = data.size() / width;
    if (frames == 0) return {};
    for (std::size_t j = frames; j-- > 0;)
        if (!IsSilent(data.subspan(j * width, width))) return data.first((j + 1) * width);
    return data.first(width);
}

void AudioClipWavEncoder::WriteRiffChunk(std::vector<std::uint8_t>& out, std::size_t sampleCount) {
    PutChunkId(out, "RIFF");
    PutLittleEndian32(out, static_cast<std::uint32_t>(36 + 2 * sampleCount));
    PutChunkId(out, "WAVE");
}

void AudioClipWavEncoder::WriteFmtChunk(std::vector<std::uint8_t>& out, int channels, int sampleRate) {
    const auto c = static_cast<std::uint32_t>(channels);
    const auto r = static_cast<std::uint32_t>(sampleRate);
    const std::uint32_t bytesPerSample = BitsPerSample / 8;
    PutChunkId(out, "fmt ");
    PutLittleEndian32(out, 16);
    PutLittleEndian16(out, AudioFormat);
    PutLittleEndian16(out, c);
    PutLittleEndian32(out, r);
    PutLittleEndian32(out, r * c * bytesPerSample);
    PutLittleEndian16(out, c * bytesPerSample);
    PutLittleEndian16(out, BitsPerSample);
}

void AudioClipWavEncoder::WriteDataChunk(std::vector<std::uint8_t>& out, std::span<const float> samples) {
    PutChunkId(out, "data");
    PutLittleEndian32(out, static_cast<std::uint32_t>(2 * samples.size()));
    for (float sample : samples) PutLittleEndian16(out, static_cast<std::uint16_t>(ToPcm16(sample)));
}

std::vector<std::uint8_t> AudioClipWavEncoder::Encode(const std::shared_ptr<Engine::AudioClip>& audioClip,
                                                      bool isTrimSilenceFromEnd) {
    if (!audioClip) throw Engine::ArgumentNullException("audioClip");
    const std::vector<float> all = audioClip->GetData();
    const int channels = audioClip->channels();
    std::span<const float> samples = all;
    if (isTrimSilenceFromEnd) samples = TrimSilenceDataFromEnd(samples, channels);
    std::vector<std::uint8_t> out;
    out.reserve(44 + 2 * samples.size());
    WriteRiffChunk(out, samples.size());
    WriteFmtChunk(out, channels, audioClip->frequency());
    WriteDataChunk(out, samples);
    return out;
}

Engine::Task<std::vector<std::uint8_t>> AudioClipWavEncoder::ToWav(std::shared_ptr<Engine::AudioClip> audioClip,
                                                                   bool isTrimSilenceFromEnd) {
    try {
        return Engine::Tasks::FromResult(Encode(audioClip, isTrimSilenceFromEnd));
    } catch (...) {
        return Engine::Tasks::FromException<std::vector<std::uint8_t>>(std::current_exception());
    }
}

Engine::Task<bool> AudioClipWavEncoder::IsAllSilent(std::shared_ptr<Engine::AudioClip> audioClip,
                                                    Engine::CancellationToken ct) {
    if (ct.IsCancellationRequested()) return Engine::Tasks::FromCanceled<bool>();
    std::shared_ptr<SampleCopy> copy;
    int channels = 0;
    try {
        if (!audioClip) throw Engine::ArgumentNullException("audioClip");
        channels = audioClip->channels();
        const auto frames = static_cast<std::size_t>(audioClip->samples());
        copy = std::make_shared<SampleCopy>(frames * static_cast<std::size_t>(channels));
        // The first block, before the test starts: a clip that cannot be read fails here.
        const std::size_t first = std::min(frames, CopyBlockFrames);
        audioClip->GetData(std::span<float>(copy->samples.get(), first * static_cast<std::size_t>(channels)), 0);
        copy->copied.store(first * static_cast<std::size_t>(channels), std::memory_order_release);
    } catch (...) {
        return Engine::Tasks::FromException<bool>(std::current_exception());
    }
    // The test reads each block as soon as it is copied, so that copying and testing overlap.
    auto scan = Engine::ThreadPool::Run([copy, channels] { return AllFramesSilent(*copy, channels); });
    try {
        const auto frames = static_cast<std::size_t>(audioClip->samples());
        const auto width = static_cast<std::size_t>(channels);
        for (std::size_t at = CopyBlockFrames; at < frames; at += CopyBlockFrames) {
            const std::size_t length = std::min(CopyBlockFrames, frames - at);
            audioClip->GetData(std::span<float>(copy->samples.get() + at * width, length * width), static_cast<int>(at));
            copy->copied.store((at + length) * width, std::memory_order_release);
            copy->copied.notify_all();
        }
    } catch (...) {
        copy->failed.store(true, std::memory_order_release);
        // Wakes the test to give up; the task fails here.
        copy->copied.fetch_add(1, std::memory_order_release);
        copy->copied.notify_all();
        return Engine::Tasks::FromException<bool>(std::current_exception());
    }
    return AwaitSilenceScan(scan, ct);
}

void AudioClipWavEncoder::ExportWav(const std::shared_ptr<Engine::AudioClip>& audioClip,
                                    const std::filesystem::path& path, bool isTrimSilenceFromEnd) {
    const std::vector<std::uint8_t> bytes = Encode(audioClip, isTrimSilenceFromEnd);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (file) file.close();
    if (!file) throw Engine::IOException("Could not write the WAV file '" + path.string() + "'.");
}

}  // namespace Tamsine::Audio
