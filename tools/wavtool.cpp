// wavtool: the voice-message WAV codec on files.
//
//   wavtool encode --channels C --rate R [--trim] IN OUT.wav
//   wavtool decode IN.wav OUT
//   wavtool silent --channels C IN
//
// IN and OUT of encode, decode and silent hold interleaved samples as raw little-endian 32-bit
// floats. encode writes the 16-bit WAV file of those samples (--trim: without the silent frames at
// the end); decode writes the samples of a WAV file and prints "channels=C rate=R frames=F";
// silent prints True when every frame is silent, else False. Exit codes: 0 done, 1 the input could
// not be read or decoded (the reason on stderr), 2 bad arguments.

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/audio/AudioClipWavDecoder.h"
#include "app/audio/AudioClipWavEncoder.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "tools/ToolSupport.h"

namespace {

constexpr const char* usage =
    "usage: wavtool encode --channels C --rate R [--trim] IN OUT.wav | wavtool decode IN.wav OUT | "
    "wavtool silent --channels C IN";

// A WAV file may hold the largest data chunk the decoder takes and a little around it.
constexpr std::uintmax_t maxInputBytes = Tamsine::Audio::AudioClipWavDecoder::MaxDataBytes + (1 << 20);

struct UsageError {
    std::string message;
};

struct InputError {
    std::string message;
};

struct Arguments {
    std::string command;
    std::optional<int> channels;
    std::optional<int> rate;
    bool trim = false;
    std::vector<std::string> files;
};

int ParseCount(std::string_view option, std::string_view text, int most) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 1 || value > most)
        throw UsageError{std::string(option) + " is a whole number from 1 to " + std::to_string(most)};
    return value;
}

Arguments Parse(const std::vector<std::string_view>& args) {
    Arguments parsed;
    if (args.empty()) throw UsageError{usage};
    parsed.command = args[0];
    if (parsed.command.size() > 1 && parsed.command[0] == '-') throw UsageError{"unknown option: " + parsed.command};
    if (parsed.command != "encode" && parsed.command != "decode" && parsed.command != "silent")
        throw UsageError{"unknown command: " + parsed.command};
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--channels" || arg == "--rate") {
            if (i + 1 >= args.size()) throw UsageError{std::string(arg) + " needs a value"};
            if (arg == "--channels")
                parsed.channels = ParseCount(arg, args[++i], 65535);
            else
                parsed.rate = ParseCount(arg, args[++i], std::numeric_limits<std::int32_t>::max());
        } else if (arg == "--trim") {
            parsed.trim = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            throw UsageError{"unknown option: " + std::string(arg)};
        } else {
            parsed.files.emplace_back(arg);
        }
    }
    const bool encode = parsed.command == "encode", decode = parsed.command == "decode";
    if (decode && (parsed.channels || parsed.rate || parsed.trim))
        throw UsageError{"decode takes no options"};
    if (!encode && (parsed.rate || parsed.trim)) throw UsageError{parsed.command + " takes no --rate or --trim"};
    if (!decode && !parsed.channels) throw UsageError{parsed.command + " needs --channels"};
    if (encode && !parsed.rate) throw UsageError{"encode needs --rate"};
    const std::size_t files = parsed.command == "silent" ? 1 : 2;
    if (parsed.files.size() != files)
        throw UsageError{parsed.command + " takes " + (files == 1 ? "one file" : "two files")};
    return parsed;
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw InputError{"cannot read " + path};
    std::vector<std::uint8_t> bytes;
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.insert(bytes.end(), buffer, buffer + in.gcount());
        if (bytes.size() > maxInputBytes) throw InputError{path + " is too large"};
    }
    if (in.bad()) throw InputError{"cannot read " + path};
    return bytes;
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (out) out.close();
    if (!out) throw InputError{"cannot write " + path};
}

std::vector<float> ReadFloats(const std::string& path, int channels) {
    const auto bytes = ReadFile(path);
    if (bytes.size() % 4 != 0) throw InputError{path + " is not whole 32-bit floats"};
    std::vector<float> samples;
    samples.reserve(bytes.size() / 4);
    for (std::size_t at = 0; at < bytes.size(); at += 4) {
        const std::uint32_t bits = static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
                                   (static_cast<std::uint32_t>(bytes[at + 2]) << 16) |
                                   (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
        samples.push_back(std::bit_cast<float>(bits));
    }
    if (samples.size() % static_cast<std::size_t>(channels) != 0)
        throw InputError{path + " does not hold whole frames of " + std::to_string(channels) + " channels"};
    return samples;
}

std::vector<std::uint8_t> FloatBytes(const std::vector<float>& samples) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(samples.size() * 4);
    for (float sample : samples) {
        const auto bits = std::bit_cast<std::uint32_t>(sample);
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
    }
    return bytes;
}

std::shared_ptr<Engine::AudioClip> ClipFrom(const std::string& path, int channels, int rate) {
    return Engine::AudioClip::Create("wavtool", channels, rate, ReadFloats(path, channels));
}

void Run(const Arguments& args) {
    using namespace Tamsine::Audio;
    if (args.command == "encode") {
        auto clip = ClipFrom(args.files[0], *args.channels, *args.rate);
        WriteFile(args.files[1], AudioClipWavEncoder::ToWav(clip, args.trim).Result());
    } else if (args.command == "decode") {
        auto clip = AudioClipWavDecoder::ToAudioClip(ReadFile(args.files[0]), "VoiceMessage");
        WriteFile(args.files[1], FloatBytes(clip->GetData()));
        std::cout << "channels=" << clip->channels() << " rate=" << clip->frequency() << " frames=" << clip->samples()
                  << "\n";
    } else {
        // The rate plays no part in silence.
        auto clip = ClipFrom(args.files[0], *args.channels, 44100);
        std::cout << (Tools::RunToEnd(AudioClipWavEncoder::IsAllSilent(clip, {})) ? "True" : "False") << "\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    for (auto arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::cout << usage << "\n";
            return 0;
        }
    }
    Arguments parsed;
    try {
        parsed = Parse(args);
    } catch (const UsageError& e) {
        std::cerr << "wavtool: " << e.message << "\n";
        return 2;
    }
    Engine::Debug::SetLogEnabled(false);
    int code = 0;
    try {
        Run(parsed);
    } catch (const InputError& e) {
        std::cerr << "wavtool: " << e.message << "\n";
        code = 1;
    } catch (const std::exception& e) {
        std::cerr << "wavtool: " << Engine::ExceptionMessage(e) << "\n";
        code = 1;
    }
    Engine::Application::Shutdown();
    return code;
}
