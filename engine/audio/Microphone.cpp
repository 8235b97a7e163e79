/*
 * Keeps one recording per device name and copies its sound into an AudioClip on the main thread,
 * taking it from a source scripted by settings or from an SDL capture device. Start chooses the
 * source and stores a Recording in State(). From then on AdvanceAll, run in the Input phase and
 * again by Start, End, IsRecording and GetPosition, writes the newly arrived frames through
 * WriteFrames. SDL's sound first waits in a CaptureBuffer, shared with SDL's thread under its
 * mutex. The clip position and the end of a recording follow from the running count in
 * Recording::written, and erasing a Recording closes its device.
 */
#include "engine/audio/Microphone.h"
#include "engine/audio/MonoWav.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <numbers>
#include <optional>
#include <set>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"

namespace Engine {

namespace {

constexpr const char* devicesSetting = "MicDevices";
constexpr const char* sourceSetting = "MicSource";
// The largest WAV file the scripted source reads.
constexpr std::uintmax_t maxWavBytes = std::uintmax_t{64} << 20;
// What SDL's thread may hold for the main thread: 2 s at 44,100 Hz in stereo. A stalled main
// thread loses the oldest sound rather than growing without bound.
constexpr std::size_t maxPendingFloats = 2 * 44100 * 2;

std::string Trim(std::string text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// A blank list is no device; otherwise each entry is one, a blank entry a device without a name
// (as a platform may report one).
std::vector<std::string> ScriptedDevices(const std::string& list) {
    std::vector<std::string> names;
    if (Trim(list).empty()) return names;
    std::size_t begin = 0;
    // The loop still runs when begin equals the length, so a trailing comma yields a last blank
    // entry: "A, ,B" gives A, a blank and B, and "A," gives A and a blank.
    while (begin <= list.size()) {
        const auto comma = std::min(list.find(',', begin), list.size());
        names.push_back(Trim(list.substr(begin, comma - begin)));
        begin = comma + 1;
    }
    return names;
}

// IOException naming the file and what is wrong with it.
Detail::MonoSound ReadWav(const std::string& file) {
    // Opening at the end lets tellg give the size, which is checked before memory is set aside for
    // it.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) throw IOException("cannot open " + file);
    const auto size = static_cast<std::uintmax_t>(in.tellg());
    if (size > maxWavBytes) throw IOException(file + " is larger than " + std::to_string(maxWavBytes) + " bytes");
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) throw IOException("cannot read " + file);
    return Detail::DecodeMonoWav(bytes, file);
}

// The scripted source's sound, as the setting gives it.
struct ScriptedSound {
    // Tone uses hz and amplitude; wav is set for Wav alone, and ReadWav throws rather than leave
    // it null.
    enum class Kind { Silence, Tone, Wav } kind = Kind::Silence;
    double hz = 0;
    float amplitude = 0;
    std::shared_ptr<const Detail::MonoSound> wav;
};

// Gives nothing unless the whole text is one finite number. "440" gives 440; "440Hz" is refused
// because stod uses 3 of its 5 characters; "inf" and "nan" parse but fail the finite check.
std::optional<double> ParseNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    try {
        std::size_t used = 0;
        const double value = std::stod(text, &used);
        if (used != text.size() || !std::isfinite(value)) return std::nullopt;
        return value;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// IOException or ArgumentException for a value that cannot be used.
ScriptedSound ParseSound(const std::string& text) {
    ScriptedSound sound;
    if (text.empty() || text == "silence") return sound;
    if (text.rfind("tone:", 0) == 0) {
        // The search starts just past "tone:". In "tone:440:0.5" the second colon is at 8, so
        // characters 5 to 7 are the frequency and the rest is the amplitude. With no second colon
        // both stay empty and the value is refused.
        const auto colon = text.find(':', 5);
        const auto hz = colon == std::string::npos ? std::nullopt : ParseNumber(text.substr(5, colon - 5));
        const auto amplitude = colon == std::string::npos ? std::nullopt : ParseNumber(text.substr(colon + 1));
        if (!hz || *hz <= 0 || !amplitude || *amplitude < 0 || *amplitude > 1)
            throw ArgumentException("a tone is tone:HZ:AMPLITUDE, HZ above 0 and AMPLITUDE from 0 to 1", sourceSetting);
        sound.kind = ScriptedSound::Kind::Tone;
        sound.hz = *hz;
        sound.amplitude = static_cast<float>(*amplitude);
        return sound;
    }
    if (text.rfind("wav:", 0) == 0) {
        sound.kind = ScriptedSound::Kind::Wav;
        sound.wav = std::make_shared<const Detail::MonoSound>(ReadWav(text.substr(4)));
        return sound;
    }
    throw ArgumentException("not tone:HZ:AMPLITUDE, silence or wav:FILE", sourceSetting);
}

// SDL's capture thread hands its sound over through this.
struct CaptureBuffer {
    std::mutex mutex;
    std::vector<float> pending;

    // Runs on SDL's thread, with the length in bytes: 4,096 bytes are 1,024 floats. When 1,024
    // floats arrive on top of a full 176,400, the first 1,024 are erased.
    static void SDLCALL Receive(void* user, Uint8* stream, int length) {
        auto& buffer = *static_cast<CaptureBuffer*>(user);
        const auto* samples = reinterpret_cast<const float*>(stream);
        const std::size_t count = static_cast<std::size_t>(length) / sizeof(float);
        std::lock_guard lock(buffer.mutex);
        buffer.pending.insert(buffer.pending.end(), samples, samples + count);
        if (buffer.pending.size() > maxPendingFloats)
            buffer.pending.erase(buffer.pending.begin(),
                                 buffer.pending.begin() + static_cast<std::ptrdiff_t>(buffer.pending.size() - maxPendingFloats));
    }
};

struct Recording {
    std::string device;
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    int frequency = 0;
    int channels = 1;
    std::int64_t frames = 0;   // of the clip
    std::int64_t written = 0;  // frames recorded since the start, loops counted
    double startTime = 0;
    // The scripted source: the setting it was last read as, the sound, the tone's phase and the
    // recorded frame where a WAV file started.
    std::optional<std::string> sourceText;
    ScriptedSound sound;
    double phase = 0;
    std::int64_t wavStart = 0;
    // The SDL device, closed before its buffer goes.
    SDL_AudioDeviceID sdlDevice = 0;
    std::unique_ptr<CaptureBuffer> capture;

    // The body runs before the members are destroyed, and closing the device ends its callbacks,
    // so Receive cannot write to a freed buffer. The quit balances the init that OpenCapture keeps
    // on success; a scripted recording has neither.
    ~Recording() {
        if (sdlDevice) {
            SDL_CloseAudioDevice(sdlDevice);
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
};

struct MicrophoneState {
    // Keyed by the resolved device name, never by the empty name a caller may pass for the first
    // device.
    std::map<std::string, std::unique_ptr<Recording>> recordings;
    // Values of the source setting already warned about, shared by all recordings until shutdown.
    std::set<std::string> reportedSources;
    PlayerLoopRegistration frame;
    PlayerLoopRegistration shutdown;
};

MicrophoneState& State() {
    static MicrophoneState state;
    return state;
}

std::vector<std::string> SdlCaptureDevices() {
    // SDL counts subsystem inits, so this pair leaves audio running for a recording that holds its
    // own. A negative count, SDL's answer when it cannot list devices, skips the loop and gives an
    // empty list.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return {};
    std::vector<std::string> names;
    const int count = SDL_GetNumAudioDevices(1);
    for (int i = 0; i < count; ++i)
        if (const char* name = SDL_GetAudioDeviceName(i, 1)) names.emplace_back(name);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return names;
}

// A setting that is present but blank still counts as scripted: there is then no microphone, and
// SDL is not asked.
bool IsScripted() { return Settings::Get(devicesSetting).has_value(); }

void ReadSource(Recording& recording) {
    const std::string text = Trim(Settings::GetOr(sourceSetting, ""));
    // sourceText starts without a value, so the first call goes on even for an empty setting.
    // Later calls parse only when the text changes, so a WAV file is not read again every frame.
    if (recording.sourceText == text) return;
    recording.sourceText = text;
    recording.phase = 0;
    // A WAV chosen after 44,100 recorded frames begins with its own first sample at that frame,
    // not one second in.
    recording.wavStart = recording.written;
    try {
        recording.sound = ParseSound(text);
    } catch (const Exception& e) {
        // A throwing parse leaves the earlier sound in place, so it is replaced by silence here.
        recording.sound = {};
        // Once per value, not every frame.
        if (State().reportedSources.insert(text).second)
            Debug::LogWarning(std::string("Setting \"") + sourceSetting + "\" cannot be used (" + e.Message() +
                              "); the microphone records silence.");
    }
}

// Must be called once per frame in rising order, since a tone moves its phase on with each call. A
// WAV sample depends on the frame number instead.
float NextScriptedSample(Recording& recording, std::int64_t frame) {
    const ScriptedSound& sound = recording.sound;
    switch (sound.kind) {
        case ScriptedSound::Kind::Silence: return 0.0f;
        case ScriptedSound::Kind::Tone: {
            const float value = sound.amplitude * static_cast<float>(std::sin(recording.phase));
            // At 441 Hz and 44,100 frames a second each step is a hundredth of a turn. Keeping the
            // phase in the recording joins blocks without a jump, and wrapping it keeps the sine
            // precise in long recordings.
            recording.phase = std::fmod(recording.phase + 2 * std::numbers::pi * sound.hz / recording.frequency,
                                        2 * std::numbers::pi);
            return value;
        }
        case ScriptedSound::Kind::Wav: {
            const auto& samples = sound.wav->samples;
            // Turns recorded frames into a place in the file. For a 22,050 Hz file recorded at
            // 44,100, frame 3 after the start falls at 1.5, halfway between samples 1 and 2. The
            // last sample has no successor and is blended with itself.
            const double at = static_cast<double>(frame - recording.wavStart) * sound.wav->frequency /
                              recording.frequency;
            const auto index = static_cast<std::size_t>(at);
            if (index >= samples.size()) return 0.0f;
            const float next = index + 1 < samples.size() ? samples[index + 1] : samples[index];
            const auto fraction = static_cast<float>(at - static_cast<double>(index));
            return samples[index] + (next - samples[index]) * fraction;
        }
    }
    return 0.0f;
}

// Writes interleaved frames at the recording position; false once a clip without looping is full.
bool WriteFrames(Recording& recording, std::span<const float> interleaved) {
    const auto channels = static_cast<std::size_t>(recording.channels);
    // The span must hold whole frames, as a remainder shorter than one frame would give a count of
    // 0 and never shrink. With a looping clip of 100 frames and 90 written, 30 new frames go in as
    // 10 at position 90 and 20 at position 0. Without looping, the second pass finds position 100
    // and returns false.
    while (!interleaved.empty()) {
        const std::int64_t at = recording.loop ? recording.written % recording.frames : recording.written;
        if (at >= recording.frames) return false;
        const auto room = static_cast<std::size_t>(recording.frames - at);
        const std::size_t count = std::min(room, interleaved.size() / channels);
        recording.clip->SetData(interleaved.first(count * channels), static_cast<int>(at));
        recording.written += static_cast<std::int64_t>(count);
        interleaved = interleaved.subspan(count * channels);
    }
    return recording.loop || recording.written < recording.frames;
}

bool AdvanceScripted(Recording& recording) {
    ReadSource(recording);
    // Counting from the start time, not adding up frame lengths, keeps rounding errors from
    // building up. At 44,100 Hz, 0.01 s after the start makes 441 frames due.
    const auto due = static_cast<std::int64_t>(
        std::llround((Time::timeAsDouble() - recording.startTime) * recording.frequency));
    std::vector<float> block;
    while (recording.written < due) {
        std::int64_t count = due - recording.written;
        // A clip that does not loop takes only what still fits: with 44,100 frames, 44,000 written
        // and 735 more due, the count becomes 100.
        if (!recording.loop) count = std::min(count, recording.frames - recording.written);
        if (count <= 0) return false;
        // A second at a time keeps a long frame's memory small.
        block.resize(static_cast<std::size_t>(std::min<std::int64_t>(count, recording.frequency)));
        const std::int64_t first = recording.written;
        for (std::size_t i = 0; i < block.size(); ++i)
            block[i] = NextScriptedSample(recording, first + static_cast<std::int64_t>(i));
        if (!WriteFrames(recording, block)) return false;
    }
    return recording.loop || recording.written < recording.frames;
}

bool AdvanceCapture(Recording& recording) {
    std::vector<float> taken;
    {
        std::lock_guard lock(recording.capture->mutex);
        // Swapping holds the lock only for a moment, so SDL's thread does not wait while the clip
        // is written.
        taken.swap(recording.capture->pending);
    }
    // Drops an incomplete last frame, because WriteFrames needs whole ones: with 2 channels, 1,025
    // floats become 1,024.
    taken.resize(taken.size() - taken.size() % static_cast<std::size_t>(recording.channels));
    if (!WriteFrames(recording, taken)) return false;
    // A device unplugged while recording stops.
    return SDL_GetAudioDeviceStatus(recording.sdlDevice) != SDL_AUDIO_STOPPED;
}

bool IsListed(const std::string& device, const std::vector<std::string>& names) {
    return std::find(names.begin(), names.end(), device) != names.end();
}

// Brings every recording up to now, ending those that are full or whose device left.
void AdvanceAll() {
    auto& recordings = State().recordings;
    if (recordings.empty()) return;
    // Filled at the first scripted recording met, so the list is parsed at most once per call and
    // not at all when SDL feeds every recording.
    std::optional<std::vector<std::string>> scripted;
    for (auto it = recordings.begin(); it != recordings.end();) {
        Recording& recording = *it->second;
        bool goesOn;
        // A capture buffer marks an SDL recording, which stays on this path even if the device
        // setting appears while it runs.
        if (recording.capture) {
            goesOn = AdvanceCapture(recording);
        } else {
            if (!scripted) scripted = IsScripted() ? ScriptedDevices(*Settings::Get(devicesSetting)) : std::vector<std::string>{};
            // A device found gone records nothing more: what it gave up to the last look stays.
            goesOn = IsListed(recording.device, *scripted) && AdvanceScripted(recording);
        }
        // Erasing destroys the Recording and gives the next entry. The clip lives on for whoever
        // still shares it.
        it = goesOn ? std::next(it) : recordings.erase(it);
    }
}

void EnsureRunning() {
    MicrophoneState& state = State();
    if (state.frame.IsActive()) return;
    // Before Update, so components read this frame's position.
    state.frame = PlayerLoop::Register(FramePhase::Input, AdvanceAll, 1000, PlayerLoopLifetime::Process);
    // Clearing the recordings closes their SDL devices; forgetting the reported values lets a bad
    // one be logged again after a shutdown.
    state.shutdown = Application::OnShutdown([] {
        State().recordings.clear();
        State().reportedSources.clear();
    });
}

// An empty result means no such device. An empty name stands for the first in the list; any other
// name must match an entry exactly.
std::string ResolveDevice(const std::string& deviceName, const std::vector<std::string>& names) {
    if (deviceName.empty()) return names.empty() ? std::string{} : names.front();
    return IsListed(deviceName, names) ? deviceName : std::string{};
}

// The product is taken in 64 bits because 100,000 s at 44,100 Hz would overflow an int.
// MaxClipFrames is 7,938,000, so 200 s at 44,100 Hz, 8,820,000 frames, is cut at least to that.
std::int64_t CappedFrames(int lengthSec, int frequency, int channels) {
    const std::int64_t asked = std::int64_t{lengthSec} * frequency;
    const std::int64_t byFloats = AudioClip::MaxSamples / channels;
    return std::min({asked, Microphone::MaxClipFrames, byFloats});
}

bool OpenCapture(Recording& recording, int lengthSec) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::LogWarning(std::string("No audio capture: ") + SDL_GetError());
        return false;
    }
    // Must exist before the device opens, since its address is handed to SDL for the callback.
    recording.capture = std::make_unique<CaptureBuffer>();
    SDL_AudioSpec wanted{};
    wanted.freq = recording.frequency;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = 1024;
    wanted.callback = &CaptureBuffer::Receive;
    wanted.userdata = recording.capture.get();
    SDL_AudioSpec obtained{};
    // SDL converts rate and format; the channel count stays the device's own.
    recording.sdlDevice = SDL_OpenAudioDevice(recording.device.c_str(), 1, &wanted, &obtained,
                                              SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (!recording.sdlDevice) {
        Debug::LogWarning("The microphone \"" + recording.device + "\" cannot be opened: " + SDL_GetError());
        // With no device id the destructor does nothing, so the init is undone here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // The device may have more channels than the one asked for, so the clip's size is worked out
    // only now: two channels halve the frames that AudioClip::MaxSamples allows.
    recording.channels = std::max<int>(1, obtained.channels);
    recording.frames = CappedFrames(lengthSec, recording.frequency, recording.channels);
    return true;
}

// Returns a pointer that holds only until the recording is erased. The early exit avoids listing
// devices when nothing records. An empty name means the device that is first now, while a given
// name is looked up directly.
Recording* Find(const std::string& deviceName) {
    auto& recordings = State().recordings;
    if (recordings.empty()) return nullptr;
    const std::string device = deviceName.empty() ? ResolveDevice(deviceName, Microphone::devices()) : deviceName;
    const auto it = recordings.find(device);
    return it == recordings.end() ? nullptr : it->second.get();
}

}  // namespace

std::vector<std::string> Microphone::devices() {
    if (const auto list = Settings::Get(devicesSetting)) return ScriptedDevices(*list);
    return SdlCaptureDevices();
}

std::shared_ptr<AudioClip> Microphone::Start(const std::string& deviceName, bool loop, int lengthSec, int frequency) {
    ENGINE_ASSERT_MAIN_THREAD("Microphone");
    if (lengthSec < 1) throw ArgumentException("The length must be at least one second.", "lengthSec");
    if (frequency < 1) throw ArgumentException("The frequency must be at least 1.", "frequency");
    EnsureRunning();
    // Gives a recording about to be replaced its sound up to this moment.
    AdvanceAll();
    const std::string device = ResolveDevice(deviceName, devices());
    if (device.empty()) {
        Debug::LogWarning(deviceName.empty() ? std::string("There is no microphone.")
                                             : "There is no microphone \"" + deviceName + "\".");
        return nullptr;
    }
    // The old recording goes before the device is opened again, so it has ended even if that
    // opening fails.
    State().recordings.erase(device);

    auto recording = std::make_unique<Recording>();
    recording->device = device;
    recording->loop = loop;
    recording->frequency = frequency;
    recording->startTime = Time::timeAsDouble();
    if (IsScripted()) {
        recording->frames = CappedFrames(lengthSec, frequency, 1);
    } else if (!OpenCapture(*recording, lengthSec)) {
        return nullptr;
    }
    recording->clip = AudioClip::Create("Microphone", static_cast<int>(recording->frames), recording->channels, frequency);
    // SDL opens devices paused; sound starts to flow only once the clip exists.
    if (recording->capture) SDL_PauseAudioDevice(recording->sdlDevice, 0);
    auto clip = recording->clip;
    State().recordings.emplace(device, std::move(recording));
    return clip;
}

void Microphone::End(const std::string& deviceName) {
    ENGINE_ASSERT_MAIN_THREAD("Microphone");
    AdvanceAll();
    // Erases by the stored name, because deviceName may be empty.
    if (Recording* recording = Find(deviceName)) State().recordings.erase(recording->device);
}

bool Microphone::IsRecording(const std::string& deviceName) {
    ENGINE_ASSERT_MAIN_THREAD("Microphone");
    // Advancing first means a recording that has just filled its clip, or lost its device, is
    // already gone from the answer.
    AdvanceAll();
    return Find(deviceName) != nullptr;
}

int Microphone::GetPosition(const std::string& deviceName) {
    ENGINE_ASSERT_MAIN_THREAD("Microphone");
    AdvanceAll();
    const Recording* recording = Find(deviceName);
    if (!recording) return 0;
    // With a looping clip of 441,000 frames and 441,100 written, the position is 100.
    return static_cast<int>(recording->loop ? recording->written % recording->frames
                                            : std::min(recording->written, recording->frames));
}

}  // namespace Engine
