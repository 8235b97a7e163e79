/*
 * Turns the bytes of a WAV file into an engine clip in two stages. ToAudioClip walks the header
 * front to back through WavHeaderReader, whose single position moves past each field taken, so
 * fields must be read or skipped in file order. CreateAudioClip then checks depth, channels and
 * rate, works out the sample count and picks the converter for the depth. The claimed data size
 * and the bytes really present travel separately, so a shortened file keeps its stated length.
 */
#include "app/audio/AudioClipWavDecoder.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Exceptions.h"

namespace Tamsine::Audio {

namespace {

[[noreturn]] void ThrowNotWav() {
    throw Engine::ArgumentException("fileBytes is not the correct Wav file format.", "fileBytes");
}

// Reads the header in order; running past the end means the header is cut short.
class WavHeaderReader {
public:
    explicit WavHeaderReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::span<const std::uint8_t> Take(std::size_t count) {
        // Compares with what is left instead of adding to position_, so a huge count can't wrap
        // around. position_ never exceeds the size, so the subtraction can't go below zero: with
        // 10 bytes and position 8, Take(4) fails as 4 > 2.
        if (count > bytes_.size() - position_) ThrowNotWav();
        auto taken = bytes_.subspan(position_, count);
        position_ += count;
        return taken;
    }
    std::span<const std::uint8_t> ChunkId() { return Take(4); }
    std::uint32_t U16() {
        auto b = Take(2);
        return static_cast<std::uint32_t>(b[0] | (b[1] << 8));
    }
    std::int32_t I32() {
        auto b = Take(4);
        // Each byte is widened before its shift; as a plain int, a top byte of 128 or more would
        // not fit after moving up 24 bits. Bytes 44 AC 00 00 give 0xAC44, or 44100.
        const std::uint32_t value = static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
                                    (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
        return static_cast<std::int32_t>(value);
    }
    void Skip(std::int64_t count) {
        if (count < 0) ThrowNotWav();
        Take(static_cast<std::size_t>(count));
    }
    // The rest of the file, at most `count` bytes.
    std::span<const std::uint8_t> Rest(std::size_t count) const {
        return bytes_.subspan(position_, std::min(count, bytes_.size() - position_));
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

bool IsChunk(std::span<const std::uint8_t> id, const char (&expected)[5]) {
    return std::memcmp(id.data(), expected, 4) == 0;
}

// A byte of the data chunk; the bytes it claims past the end of the file read as 0.
std::uint32_t WavDataByte(std::span<const std::uint8_t> data, std::size_t index) {
    return index < data.size() ? data[index] : 0u;
}

}  // namespace

std::shared_ptr<Engine::AudioClip> AudioClipWavDecoder::ToAudioClip(std::span<const std::uint8_t> fileBytes,
                                                                    const std::string& audioClipName) {
    WavHeaderReader reader(fileBytes);
    if (!IsChunk(reader.ChunkId(), "RIFF")) ThrowNotWav();
    reader.Skip(4);  // RIFF size
    if (!IsChunk(reader.ChunkId(), "WAVE")) ThrowNotWav();
    if (!IsChunk(reader.ChunkId(), "fmt ")) ThrowNotWav();
    const std::int32_t fmtSize = reader.I32();
    reader.Skip(2);  // format tag: any is read as integers
    const auto channels = static_cast<int>(reader.U16());
    const std::int32_t sampleRate = reader.I32();
    reader.Skip(4 + 2);  // byte rate, block align
    const auto bitsPerSample = static_cast<int>(reader.U16());
    // The fields above take 16 bytes; a longer chunk, say 18, has its remaining 2 skipped so that
    // the next read lands on a chunk id.
    if (fmtSize > 16) reader.Skip(std::int64_t{fmtSize} - 16);
    auto chunk = reader.ChunkId();
    if (IsChunk(chunk, "fact")) {
        reader.Skip(reader.I32());
        chunk = reader.ChunkId();
    }
    if (!IsChunk(chunk, "data")) ThrowNotWav();
    const std::int32_t dataSize = reader.I32();
    // The claim sets the size of the sample vector even if the file is short, so this limit bounds
    // the allocation: 64 MiB at 8 bits is 67,108,864 floats, or 256 MiB.
    if (dataSize < 0 || dataSize > MaxDataBytes) ThrowNotWav();
    const auto data = reader.Rest(static_cast<std::size_t>(dataSize));
    return CreateAudioClip(data, dataSize, bitsPerSample, channels, sampleRate, audioClipName);
}

std::shared_ptr<Engine::AudioClip> AudioClipWavDecoder::CreateAudioClip(std::span<const std::uint8_t> data,
                                                                        int claimed, int bitsPerSample, int channels,
                                                                        int sampleRate,
                                                                        const std::string& audioClipName) {
    // Also keeps bytesPerSample at 1, 2 or 4, never a zero divisor.
    if (bitsPerSample != 8 && bitsPerSample != 16 && bitsPerSample != 32)
        throw Engine::ArgumentException(
            "bitPerSample is not supported : bitPerSample = " + std::to_string(bitsPerSample), "bitPerSample");
    if (channels < 1 || sampleRate < 1) ThrowNotWav();
    // Whole samples of the claimed size, whole frames of those; what the file lacks is silence.
    const std::size_t bytesPerSample = static_cast<std::size_t>(bitsPerSample / 8);
    // Both divisions round down: 11 claimed bytes of 16-bit stereo are 5 samples, then 2 frames,
    // so count is 4 and the last 3 bytes are dropped.
    const std::size_t frames = static_cast<std::size_t>(claimed) / bytesPerSample / static_cast<std::size_t>(channels);
    const std::size_t count = frames * static_cast<std::size_t>(channels);
    std::vector<float> samples;
    switch (bitsPerSample) {
        case 8: samples = Create8BITAudioClipData(data, count); break;
        case 16: samples = Create16BITAudioClipData(data, count); break;
        default: samples = Create32BITAudioClipData(data, count); break;
    }
    return Engine::AudioClip::Create(audioClipName, channels, sampleRate, std::move(samples));
}

std::vector<float> AudioClipWavDecoder::Create8BITAudioClipData(std::span<const std::uint8_t> data, std::size_t count) {
    // Samples the file lacks are silence, not the -1 a zero byte stands for.
    std::vector<float> samples(count, 0.0f);
    const std::size_t present = std::min(count, data.size());
    // Maps 0 to -1, 128 to 0 and 255 to about 0.992.
    for (std::size_t i = 0; i < present; ++i) samples[i] = (static_cast<float>(data[i]) - 128.0f) / 128.0f;
    return samples;
}

std::vector<float> AudioClipWavDecoder::Create16BITAudioClipData(std::span<const std::uint8_t> data, std::size_t count) {
    std::vector<float> samples(count, 0.0f);
    for (std::size_t i = 0; i < count; ++i) {
        // A sample cut in half by the end of the file keeps its low byte and gets 0 as the high
        // one. The cast to int16_t restores the sign: FF FF becomes -1.
        const auto value = static_cast<std::int16_t>(WavDataByte(data, 2 * i) | (WavDataByte(data, 2 * i + 1) << 8));
        // The encoder multiplies by the same 32767, so full scale comes back as exactly 1.
        samples[i] = static_cast<float>(value) / 32767.0f;
    }
    return samples;
}

std::vector<float> AudioClipWavDecoder::Create32BITAudioClipData(std::span<const std::uint8_t> data, std::size_t count) {
    std::vector<float> samples(count, 0.0f);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t bits = 0;
        for (std::size_t b = 0; b < 4; ++b) bits |= static_cast<std::uint32_t>(WavDataByte(data, 4 * i + b)) << (8 * b);
        // Divides by 2^31: 0x40000000 gives 0.5 and 0x80000000 gives -1.
        samples[i] = static_cast<float>(static_cast<std::int32_t>(bits)) * 0x1p-31f;
    }
    return samples;
}

}  // namespace Tamsine::Audio
