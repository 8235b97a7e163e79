// audiovol: the app's four mixer volumes, driven from linear volumes with counted muting.
//
//   audiovol OP...
//
// The operations run in order on one volume table over the engine's mixer, all four volumes at 1
// to begin with:
//   set TYPE V          the type's volume (TYPE: Master, Bgm, Jingle or Se; V a number)
//   mute TYPE           one more mute of the type
//   unmute TYPE         one mute less
//   mute-flag true|false  the Mute setting (it mutes or unmutes Master once)
// After each it prints "TYPE db=D read=V" for the type concerned (Master for mute-flag): the
// decibels the mixer's parameter holds, with four decimals, and the volume the type reads, in its
// shortest exact form. Exit codes: 0 done, 2 bad arguments (nothing is run).

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/audio/AudioVolume.h"
#include "engine/audio/AudioMixer.h"

namespace {

using Tamsine::Audio::AudioVolume;
using Tamsine::Audio::VolumeType;

constexpr const char* usage =
    "usage: audiovol OP... (OP: set TYPE V | mute TYPE | unmute TYPE | mute-flag true|false; "
    "TYPE: Master, Bgm, Jingle, Se)";

struct UsageError {
    std::string message;
};

enum class Kind { Set, Mute, Unmute, MuteFlag };

struct Operation {
    Kind kind;
    VolumeType type = VolumeType::Master;
    float value = 0;
    bool flag = false;
};

VolumeType ParseType(std::string_view text) {
    if (text == "Master") return VolumeType::Master;
    if (text == "Bgm") return VolumeType::Bgm;
    if (text == "Jingle") return VolumeType::Jingle;
    if (text == "Se") return VolumeType::Se;
    throw UsageError{"unknown volume type: " + std::string(text) + " (Master, Bgm, Jingle or Se)"};
}

float ParseVolume(std::string_view text) {
    float value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw UsageError{"not a volume: " + std::string(text)};
    return value;
}

std::vector<Operation> Parse(const std::vector<std::string_view>& args) {
    if (args.empty()) throw UsageError{usage};
    std::vector<Operation> operations;
    for (std::size_t i = 0; i < args.size();) {
        const std::string_view op = args[i++];
        auto next = [&](const char* what) {
            if (i >= args.size()) throw UsageError{std::string(op) + " needs " + what};
            return args[i++];
        };
        if (op == "set") {
            const VolumeType type = ParseType(next("a type"));
            operations.push_back({Kind::Set, type, ParseVolume(next("a volume")), false});
        } else if (op == "mute" || op == "unmute") {
            operations.push_back({op == "mute" ? Kind::Mute : Kind::Unmute, ParseType(next("a type")), 0, false});
        } else if (op == "mute-flag") {
            const std::string_view flag = next("true or false");
            if (flag != "true" && flag != "false") throw UsageError{"mute-flag is true or false"};
            operations.push_back({Kind::MuteFlag, VolumeType::Master, 0, flag == "true"});
        } else if (op.size() > 1 && op[0] == '-') {
            throw UsageError{"unknown option: " + std::string(op)};
        } else {
            throw UsageError{"unknown operation: " + std::string(op)};
        }
    }
    return operations;
}

std::string Shortest(float value) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("?");
}

const char* TypeName(VolumeType type) {
    switch (type) {
        case VolumeType::Master: return "Master";
        case VolumeType::Bgm: return "Bgm";
        case VolumeType::Jingle: return "Jingle";
        case VolumeType::Se: return "Se";
    }
    return "?";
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
    std::vector<Operation> operations;
    try {
        operations = Parse(args);
    } catch (const UsageError& e) {
        std::cerr << "audiovol: " << e.message << "\n";
        return 2;
    }
    auto mixer = Engine::AudioMixer::Load(Engine::AudioMixer::AssetName);
    AudioVolume volume(mixer, 1, 1, 1, 1);
    for (const Operation& op : operations) {
        switch (op.kind) {
            case Kind::Set: volume.ChangeVolume(op.type, op.value); break;
            case Kind::Mute: volume.SetMute(true, {op.type}); break;
            case Kind::Unmute: volume.SetMute(false, {op.type}); break;
            case Kind::MuteFlag: volume.SetMute(op.flag); break;
        }
        float decibels = 0;
        mixer->GetFloat(AudioVolume::ExposedParameter.at(op.type), decibels);
        char db[64];
        std::snprintf(db, sizeof db, "%.4f", static_cast<double>(decibels));
        std::cout << TypeName(op.type) << " db=" << db << " read=" << Shortest(volume.GetVolume(op.type)) << "\n";
    }
    return 0;
}
