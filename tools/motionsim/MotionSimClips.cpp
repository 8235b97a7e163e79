// motionsim clips: one clip player on an animator, driven frame by frame under the test clock.

#include <cmath>
#include <cstdio>
#include <istream>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Animator.h"
#include "engine/core/TestClock.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Transform.h"
#include "framework/common/PlayableAnimation.h"
#include "tools/ToolSupport.h"
#include "tools/motionsim/MotionSim.h"

namespace {

// Runs a script of clip commands against one animation player and prints what the player reports.
// RunClipsScript splits each line into words and passes them to Run, which picks one handler per
// command. The handlers check their words with Arity, Number, Flag and Find; these end in Fail,
// whose exception stops the whole script with status 2. A clip has to be defined before a line can
// name it, because names are looked up when the line runs. Only the frames command advances the
// clock, and the player's notifications go to the same stream as the print results, in the order
// they fire.
constexpr const char* kToolOfClips = "motionsim";
constexpr double kLongestOfClips = 3600;      // seconds: clip lengths, event times, blends, frame steps
constexpr double kMostFramesOfClips = 1e6;    // frames in one line
constexpr double kFastestOfClips = 100;       // speed
constexpr double kFarthestJumpOfClips = 100;  // normalised time

std::string SixDecimalsOfClips(double value) {
    // Negative zero compares equal to 0, so the assignment swaps it for positive zero.
    if (value == 0) value = 0;  // no "-0.000000"
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

// The owner's frame update, in the Update phase before the graph advances.
class ClipsDriverOfMotionSim : public Engine::MonoBehaviour {
public:
    // Borrowed: the script object owns the player. It is null between AddComponent and the
    // assignment that follows, hence the test in Update.
    Brivel::PlayableAnimation* player = nullptr;
    void Update() override {
        if (player) player->UpdateFrame();
    }
};

class ClipsScriptOfMotionSim {
public:
    explicit ClipsScriptOfMotionSim(std::ostream& out) : out(out) {
        avatar = Engine::GameObject::Create("Avatar");
        // The child's name must match the path "Body" that Clip gives its curve.
        Engine::GameObject::Create("Body", avatar->transform());
        animator = avatar->AddComponent<Engine::Animator>();
        player = std::make_unique<Brivel::PlayableAnimation>("motionsim", animator);
        avatar->AddComponent<ClipsDriverOfMotionSim>()->player = player.get();
        // The three handlers capture this and write through Note, so they need the script object
        // alive whenever the player can notify.
        player->EventObservable().Subscribe(
            [this](const Engine::AnimationEvent& e) { Note("event " + e.functionName); });
        player->RestartObservable().Subscribe(
            [this](const std::shared_ptr<Engine::AnimationClip>& c) { Note("restart " + c->name()); });
        player->PlayedDefaultObservable().Subscribe(
            [this](const std::shared_ptr<Engine::AnimationClip>& c) { Note("default " + c->name()); });
    }
    // Disposed in the destructor's body, while the output, the clips and the clock still exist;
    // members are destroyed only after the body ends.
    ~ClipsScriptOfMotionSim() { player->Dispose(); }

    // Expects at least one word; RunClipsScript skips lines without any.
    void Run(int number, const std::vector<std::string>& words) {
        // Set before the dispatch so that a failure in any handler names this line.
        lineNumber = number;
        const std::string& command = words[0];
        if (command == "clip")
            Clip(words);
        else if (command == "play")
            Play(words);
        else if (command == "default")
            player->SetDefault(Find(Arity(words, 2)[1]));
        else if (command == "pause")
            player->Pause(Flag(Arity(words, 2)[1]));
        else if (command == "speed")
            player->SetSpeed(Number(Arity(words, 2)[1], kFastestOfClips, "speed"));
        else if (command == "jump")
            player->SetNormalizeTime(static_cast<float>(Number(Arity(words, 2)[1], kFarthestJumpOfClips, "jump")));
        else if (command == "frames")
            Frames(Arity(words, 3));
        else if (command == "print")
            Print(Arity(words, 1));
        else
            Fail("unknown command '" + command + "'");
    }

private:
    // Being noreturn, it lets Number and Find dereference their result straight after the check.
    [[noreturn]] void Fail(const std::string& why) const { Tools::FailScriptLine(kToolOfClips, lineNumber, why); }

    // The count includes the command word, so "speed" alone, checked against 2, fails with "speed
    // takes 1 value". Returning the words lets a caller index them in the same expression.
    const std::vector<std::string>& Arity(const std::vector<std::string>& words, std::size_t count) const {
        if (words.size() != count)
            Fail(words[0] + " takes " + std::to_string(count - 1) + " value" + (count == 2 ? "" : "s"));
        return words;
    }

    // The limit and the name both go into the message: Number("x", 100, "speed") fails with "speed
    // must be a number from 0 to 100.000000, not 'x'".
    double Number(const std::string& text, double largest, const std::string& what) const {
        const auto value = Tools::ScriptNumber(text, largest);
        if (!value) Fail(what + " must be a number from 0 to " + SixDecimalsOfClips(largest) + ", not '" + text + "'");
        return *value;
    }

    // Only the exact texts 0 and 1 pass; "true" or "01" fails the line.
    bool Flag(const std::string& text) const {
        if (text != "0" && text != "1") Fail("expected 0 or 1, not '" + text + "'");
        return text == "1";
    }

    // Hands out a shared pointer, so the clip stays alive for as long as its holder needs it,
    // apart from the map's own reference.
    std::shared_ptr<Engine::AnimationClip> Find(const std::string& name) const {
        const auto found = clips.find(name);
        if (found == clips.end()) Fail("no clip '" + name + "'");
        return found->second;
    }

    void Note(const std::string& what) {
        out << "t=" << SixDecimalsOfClips(Engine::Time::timeAsDouble()) << " " << what << "\n";
    }

    // clip NAME LENGTH [loop] [event TIME FUNCTION]...
    void Clip(const std::vector<std::string>& words) {
        if (words.size() < 3) Fail("clip takes a name and a length");
        const std::string& name = words[1];
        // A clip cannot be redefined, so a name means the same clip for the rest of the script.
        if (clips.count(name)) Fail("clip '" + name + "' is defined already");
        const double length = Number(words[2], kLongestOfClips, "a clip's length");
        auto clip = Engine::AnimationClip::Create(name);
        // A curve over the whole length gives the clip that length.
        clip->SetCurve<Engine::Transform>("Body", "m_LocalPosition.x",
                                          Engine::AnimationCurve::Linear(0, 0, static_cast<float>(length), 1));
        // Options may come in any order, and each branch moves on by the words it used: loop by
        // one, event by three. For "clip a 2 loop event 1.5 Hit" the index goes 3, 4, 7 and stops.
        for (std::size_t at = 3; at < words.size();) {
            if (words[at] == "loop") {
                clip->SetLooping(true);
                ++at;
            } else if (words[at] == "event") {
                // The function is two words after "event". In "clip a 2 event 1" the index is 3
                // and there are 5 words, so 3 + 2 >= 5 fails before anything is read past the end.
                if (at + 2 >= words.size()) Fail("event takes a time and a function");
                const double time = Number(words[at + 1], kLongestOfClips, "an event's time");
                // Compared as floats because the curve and the event both receive floats. An event
                // exactly at the clip's end is accepted.
                if (static_cast<float>(time) > static_cast<float>(length)) Fail("an event's time is past the clip's end");
                clip->AddEvent(Engine::AnimationEvent(static_cast<float>(time), words[at + 2]));
                at += 3;
            } else {
                Fail("unknown clip option '" + words[at] + "'");
            }
        }
        // Reached only after every option has parsed, so a bad line adds no clip to the map.
        clips.emplace(name, std::move(clip));
    }

    // play NAME [sub NAME] [blend S] [loop] [finish]
    void Play(const std::vector<std::string>& words) {
        if (words.size() < 2) Fail("play takes a clip");
        const auto clip = Find(words[1]);
        std::shared_ptr<Engine::AnimationClip> sub;
        double blend = 0;
        // blendGiven is kept apart from blend because 0 is a valid blend and could not show that
        // the option was seen.
        bool loop = false, finish = false, blendGiven = false;
        // Each option is accepted once. A repeat fails its own condition and falls to the last
        // branch, so "blend 0 blend 1" is refused at the second blend.
        for (std::size_t at = 2; at < words.size();) {
            const std::string& option = words[at];
            if (option == "sub" && !sub) {
                if (at + 1 >= words.size()) Fail("sub takes a clip");
                sub = Find(words[at + 1]);
                at += 2;
            } else if (option == "blend" && !blendGiven) {
                if (at + 1 >= words.size()) Fail("blend takes seconds");
                blend = Number(words[at + 1], kLongestOfClips, "a blend");
                blendGiven = true;
                at += 2;
            } else if (option == "loop" && !loop) {
                loop = true;
                ++at;
            } else if (option == "finish" && !finish) {
                finish = true;
                ++at;
            } else {
                Fail("unknown or repeated play option '" + option + "'");
            }
        }
        // Stays empty without "finish". Otherwise it holds its own copy of the clip's name, since
        // the local clip pointer is gone by the time a later frame calls it.
        Brivel::PlayableAnimation::FinishCallback onFinish;
        if (finish) onFinish = [this, name = clip->name()] { Note("finish " + name); };
        player->Play(clip, sub, static_cast<float>(blend), loop, std::move(onFinish));
    }

    // frames N DT: each frame the player's update, then the graph's advance by DT.
    void Frames(const std::vector<std::string>& words) {
        const std::string& count = words[1];
        // Digits only, so "1.5", "1e3" and "-2" are refused here. What passes is whole and at most
        // a million, so the cast to int below loses nothing.
        if (count.empty() || count.find_first_not_of("0123456789") != std::string::npos)
            Fail("a frame count must be a whole number, not '" + count + "'");
        const double frames = Number(count, kMostFramesOfClips, "a frame count");
        const double delta = Number(words[2], kLongestOfClips, "a frame's duration");
        clock.AdvanceFrames(static_cast<int>(frames), delta);
    }

    // Gives name:weight:time for one slot of the main mixer, such as "walk:1.000000:0.500000", or
    // "-" when the slot has no valid clip.
    std::string SlotText(int index) const {
        const auto& slot = player->Main().Slot(index);
        if (!slot.Clip().IsValid()) return "-";
        return slot.GetAnimationName() + ":" +
               SixDecimalsOfClips(player->Main().Mixer().GetInputWeight(index)) + ":" +
               SixDecimalsOfClips(slot.GetTime());
    }

    void Print(const std::vector<std::string>&) {
        out << "main " << SlotText(0) << " " << SlotText(1) << "\n";
        // The weight is input 1 of the layer mixer; the pause flag is read from the sub player
        // itself.
        out << "sub " << SixDecimalsOfClips(player->LayerMixer().GetInputWeight(1)) << " "
            << (player->Sub().IsPaused() ? 1 : 0) << "\n";
        // An empty name is shown as "-" so the line always has a value after "current".
        const std::string current = player->CurrentAnimation();
        out << "current " << (current.empty() ? "-" : current) << "\n";
    }

    // First: the engine starts clean, and shuts down after everything below is gone.
    Engine::TestClock clock;
    std::ostream& out;
    Engine::GameObject* avatar = nullptr;
    Engine::Animator* animator = nullptr;
    std::unique_ptr<Brivel::PlayableAnimation> player;
    std::map<std::string, std::shared_ptr<Engine::AnimationClip>> clips;
    // The script line being run, kept for Fail's messages.
    int lineNumber = 0;
};

}  // namespace

int RunClipsScript(std::istream& in, std::ostream& out, std::ostream& err) {
    ClipsScriptOfMotionSim script(out);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Counts blank and comment lines too, so a reported number matches the line in the script.
        ++number;
        const auto words = Tools::Words(line);
        // The empty test must come first, as it guards words[0]. A # starts a comment only at the
        // beginning of the first word; later in a line it is ordinary text.
        if (words.empty() || words[0][0] == '#') continue;
        try {
            script.Run(number, words);
        } catch (const Tools::BadScriptLine& bad) {
            // Flushed first so that results from the earlier lines come out before the error
            // message. The message is printed as it is, since Fail already passed on the tool's
            // name and the line number.
            out.flush();
            err << bad.message << "\n";
            return 2;
        }
    }
    return 0;
}
