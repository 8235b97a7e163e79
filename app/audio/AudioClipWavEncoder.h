#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Tamsine::Audio {

// Clips to WAV files: RIFF, 16-bit PCM, a 44-byte header. A frame (one sample per channel) is
// silent when none of its samples is above the smallest positive float; a negative sample counts
// as silent, whatever its size.
class AudioClipWavEncoder {
public:
    static constexpr int BitsPerSample = 16;
    static constexpr int AudioFormat = 1;

    // The WAV bytes of the clip, without the silent frames at its end when `isTrimSilenceFromEnd`
    // (a clip that is silent throughout keeps its first frame). Encodes at once on the calling
    // thread; the task is complete on return, Faulted when the clip cannot be read.
    static Engine::Task<std::vector<std::uint8_t>> ToWav(std::shared_ptr<Engine::AudioClip> audioClip,
                                                         bool isTrimSilenceFromEnd);
    // Whether every frame is silent. The samples are copied here; the frames are tested on a worker
    // thread and the result comes back on the main thread. `ct` cancels the wait.
    static Engine::Task<bool> IsAllSilent(std::shared_ptr<Engine::AudioClip> audioClip, Engine::CancellationToken ct);
    // Writes the bytes ToWav gives to `path`, created or truncated. IOException when it can't.
    static void ExportWav(const std::shared_ptr<Engine::AudioClip>& audioClip, const std::filesystem::path& path,
                          bool isTrimSilenceFromEnd);

private:
    static std::vector<std::uint8_t> Encode(const std::shared_ptr<Engine::AudioClip>& audioClip,
                                            bool isTrimSilenceFromEnd);
    static std::span<const float> TrimSilenceDataFromEnd(std::span<const float> data, int channels);
    static bool IsSilent(std::span<const float> frame);
    // The samples IsAllSilent copies, a block at a time, for its test on a worker.
    struct SampleCopy {
        explicit SampleCopy(std::size_t count) : samples(std::make_unique_for_overwrite<float[]>(count)), count(count) {}
        std::unique_ptr<float[]> samples;
        const std::size_t count;
        // Floats copied so far; `failed` when the copy stopped short.
        std::atomic<std::size_t> copied{0};
        std::atomic<bool> failed{false};
    };
    static constexpr std::size_t CopyBlockFrames = 65536;

    static bool AnyLoud(std::span<const float> samples);
    // Waits for each block of the copy as the calling thread makes it.
    static bool AllFramesSilent(SampleCopy& copy, int channels);
    static void WriteRiffChunk(std::vector<std::uint8_t>& out, std::size_t sampleCount);
    static void WriteFmtChunk(std::vector<std::uint8_t>& out, int channels, int sampleRate);
    static void WriteDataChunk(std::vector<std::uint8_t>& out, std::span<const float> samples);
};

}  // namespace Tamsine::Audio
