// motionsim springs: a spring manager on "root" at the origin with bones, colliders and a wind
// volume, stepped frame by frame under the test clock.

#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <istream>
#include <map>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "app/avatar/spring/SpringBone.h"
#include "app/avatar/spring/SpringCollider.h"
#include "app/avatar/spring/SpringManager.h"
#include "app/avatar/spring/WindVolume.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/TestClock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tools/ToolSupport.h"
#include "tools/motionsim/MotionSim.h"

namespace {

using Engine::Vector3;
using Tamsine::SpringBone;

// Builds a small scene of spring bones, colliders and wind from a script, steps it and prints the
// bone tips and the wind force. RunSpringsScript splits each line and passes it to Run, which
// picks a handler; a handler that meets bad input throws BadLineOfSprings, and the runner adds the
// line number and returns 2. Nodes are kept by name, so a parent or bone must be created before a
// line refers to it. The set, wind, ratio and turn commands change state at once, while only
// frames advances the clock. Results therefore depend on the order of the lines.
constexpr double kMostFramesOfSprings = 1e6;    // frames in one line
constexpr double kLongestFrameOfSprings = 3600; // seconds
constexpr double kFarthestOfSprings = 1e6;      // positions, radii and field values
// The root, the named nodes and the colliders all count towards this one limit.
constexpr std::size_t kMostNodesOfSprings = 10000;

// A line that cannot be run; the message says why.
struct BadLineOfSprings {
    std::string message;
};

// The sign is judged on the finished text, after rounding: -0.0000001 becomes "-0.000000", holds
// nothing but '-', '0' and '.', and loses its sign. "-0.500000" has a 5 and keeps it.
std::string SixDecimalsOfSprings(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", value);
    std::string shown = text;
    // A value that rounds to zero prints without a sign.
    if (shown.find_first_not_of("-0.") == std::string::npos && shown[0] == '-') shown.erase(0, 1);
    return shown;
}

// Degrees into -180 up to 180.
float SignedDegreesOfSprings(float degrees) {
    // fmod leaves a value strictly between -360 and 360 with the sign of its input, so one shift
    // by a full turn is enough. 270 becomes -90, -270 becomes 90, and both 180 and -180 give 180.
    float z = std::fmod(degrees, 360.0f);
    if (z > 180) z -= 360;
    if (z <= -180) z += 360;
    return z;
}

class SpringsScriptOfMotionSim {
public:
    explicit SpringsScriptOfMotionSim(std::ostream& out) : out_(out) {
        // The calm's random part draws the same numbers every run.
        Engine::Random::InitState(1);
        auto* root = Engine::GameObject::Create("root");
        // Registered like any other node, so scripts can use "root" as a parent or turn it, and
        // cannot create a second node of that name.
        nodes_["root"] = root->transform();
        manager_ = root->AddComponent<Tamsine::SpringManager>();
    }

    // Needs at least one word, which the runner ensures by skipping empty lines.
    void Run(const std::vector<std::string>& words) {
        const std::string& command = words[0];
        // Both commands share one handler; the flag decides whether the node also gets a spring
        // bone.
        if (command == "bone" || command == "node")
            Node(words, command == "bone");
        else if (command == "set")
            Set(words);
        else if (command == "collider")
            Collider(words);
        else if (command == "wind")
            Wind(words);
        else if (command == "ratio")
            Ratio(words);
        else if (command == "turn")
            Turn(words);
        else if (command == "frames")
            Frames(words);
        else if (command == "print")
            Print(words);
        else
            throw BadLineOfSprings{"unknown command " + command};
    }

private:
    // The count includes the command word, so a check against 6 reports "takes 5 values".
    static const std::vector<std::string>& Arity(const std::vector<std::string>& words, std::size_t count) {
        if (words.size() != count)
            throw BadLineOfSprings{words[0] + " takes " + std::to_string(count - 1) + " values"};
        return words;
    }

    // The limit is on the magnitude, so negative numbers pass; Frames, which cannot take them,
    // checks the sign itself.
    static double Number(const std::string& text, double limit, const std::string& what) {
        double value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole word has to be used up, so "1.5x" fails at the x. from_chars also reads "inf"
        // and "nan", which is why the finite test is needed.
        if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
            throw BadLineOfSprings{what + " is not a number: " + text};
        if (std::abs(value) > limit) throw BadLineOfSprings{what + " is out of range: " + text};
        return value;
    }

    static float Float(const std::string& text, const std::string& what) {
        return static_cast<float>(Number(text, kFarthestOfSprings, what));
    }

    // Reads three words starting at from without checking that they exist; callers check the word
    // count first.
    static Vector3 Vector(const std::vector<std::string>& words, std::size_t from, const std::string& what) {
        return {Float(words[from], what), Float(words[from + 1], what), Float(words[from + 2], what)};
    }

    static bool Flag(const std::string& text, const std::string& what) {
        if (text == "0") return false;
        if (text == "1") return true;
        throw BadLineOfSprings{what + " is not 0 or 1: " + text};
    }

    // Finds the root and nodes made by bone or node lines. Colliders and the wind are not in the
    // map, so a script cannot name them.
    Engine::Transform* Find(const std::string& name) const {
        const auto found = nodes_.find(name);
        if (found == nodes_.end()) throw BadLineOfSprings{"no node " + name};
        return found->second;
    }

    SpringBone* FindBone(const std::string& name) const {
        // A plain node, or the root, has no SpringBone and fails here, even though its name is
        // known.
        auto* bone = Find(name)->gameObject()->GetComponent<SpringBone>();
        if (!bone) throw BadLineOfSprings{name + " is not a bone"};
        return bone;
    }

    void Node(const std::vector<std::string>& words, bool bone) {
        Arity(words, 6);
        const std::string& name = words[1];
        if (nodes_.count(name)) throw BadLineOfSprings{"a node " + name + " exists already"};
        // Tested before anything is created. The map already holds the root, so at most 9999 nodes
        // and colliders can be added.
        if (nodes_.size() + colliders_ >= kMostNodesOfSprings) throw BadLineOfSprings{"too many nodes"};
        Engine::Transform* parent = Find(words[2]);
        // The position is parsed before the object is created, so a bad number leaves no half-made
        // node behind.
        const Vector3 at = Vector(words, 3, "the position");
        auto* node = Engine::GameObject::Create(name, parent)->transform();
        node->SetLocalPosition(at);
        nodes_[name] = node;
        // Appending keeps the manager's list in script order. Print follows that order, and its
        // wind line uses the first bone found in it.
        if (bone) manager_->springBones.emplace_back(node->gameObject()->AddComponent<SpringBone>());
    }

    void Set(const std::vector<std::string>& words) {
        // Three words are enough to read the field's name; the helper chosen for that field then
        // demands the exact count, 4 for a single value and 6 for a vector.
        if (words.size() < 3) throw BadLineOfSprings{"set takes a bone, a field and its value"};
        SpringBone* bone = FindBone(words[1]);
        const std::string& field = words[2];
        // The new value is parsed in full before the assignment, so a bad number leaves the bone's
        // field as it was.
        const auto vector = [&](Vector3& member) {
            Arity(words, 6);
            member = Vector(words, 3, field);
        };
        const auto number = [&](float& member) { member = Float(Arity(words, 4)[3], field); };
        const auto flag = [&](bool& member) { member = Flag(Arity(words, 4)[3], field); };
        if (field == "radius") number(bone->radius);
        else if (field == "isUseEachBoneForceSettings") flag(bone->isUseEachBoneForceSettings);
        else if (field == "stiffnessForce") number(bone->stiffnessForce);
        else if (field == "dragForce") number(bone->dragForce);
        else if (field == "springForce") vector(bone->springForce);
        else if (field == "isColliderTarget") flag(bone->isColliderTarget);
        else if (field == "threshold") number(bone->threshold);
        else if (field == "isAnimated") flag(bone->isAnimated);
        else if (field == "floatingForce") number(bone->floatingForce);
        else if (field == "floatingTime") number(bone->floatingTime);
        else if (field == "floatingSinTheta") number(bone->floatingSinTheta);
        else if (field == "floatingRotPrev") number(bone->floatingRotPrev);
        else if (field == "windInfluence") number(bone->windInfluence);
        else if (field == "springLength") number(bone->springLength);
        else if (field == "currTipPos") vector(bone->currTipPos);
        else if (field == "prevTipPos") vector(bone->prevTipPos);
        else if (field == "child") bone->SetChild(FindBone(Arity(words, 4)[3]));
        else throw BadLineOfSprings{"no bone field " + field};
    }

    void Collider(const std::vector<std::string>& words) {
        Arity(words, 5);
        if (nodes_.size() + colliders_ >= kMostNodesOfSprings) throw BadLineOfSprings{"too many nodes"};
        const Vector3 at = Vector(words, 1, "the position");
        const float radius = Float(words[4], "the radius");
        // The counter goes up before it is used, so the names run collider1, collider2 and so on.
        auto* node = Engine::GameObject::Create("collider" + std::to_string(++colliders_));
        node->transform()->SetPosition(at);
        auto* collider = node->AddComponent<Tamsine::SpringCollider>();
        collider->radius = radius;
        // Both radius fields get the same value, so they agree before the first frame.
        collider->RadiusInternal = radius;
    }

    void Wind(const std::vector<std::string>& words) {
        if (words.size() < 2) throw BadLineOfSprings{"wind takes a field and its value"};
        // Created by the first wind line and reused by later ones. A script without such a line
        // has no wind volume, and Print then reports a zero force.
        if (!wind_) wind_ = Engine::GameObject::Create("wind")->AddComponent<Tamsine::WindVolume>();
        const std::string& field = words[1];
        // Handled apart from the table below because it takes three values and goes to the
        // transform, not to a float member.
        if (field == "rotation") {
            Arity(words, 5);
            wind_->transform()->SetRotation(Engine::Quaternion::Euler(Vector(words, 2, field)));
            return;
        }
        Tamsine::WindVolume& w = *wind_;
        // Maps each script name to the address of the member it sets, so one assignment serves all
        // of them. The addresses point into the live component and the table is rebuilt on every
        // call.
        const std::map<std::string, float*> fields{
            {"weight", &w.weight},
            {"strength", &w.strength},
            {"amplitude", &w.amplitude},
            {"period", &w.period},
            {"spinPeriod", &w.spinPeriod},
            {"peakDistance", &w.peakDistance},
            {"periodIntervalAbs", &w.periodIntervalAbs},
            {"periodIntervalRnd", &w.periodIntervalRnd},
            {"currentTime", &w.currentTime},
            {"spinTime", &w.spinTime},
        };
        // Looked up before the words are counted, so an unknown field is reported as such even
        // when its values are missing.
        const auto member = fields.find(field);
        if (member == fields.end()) throw BadLineOfSprings{"no wind field " + field};
        *member->second = Float(Arity(words, 3)[2], field);
    }

    void Ratio(const std::vector<std::string>& words) {
        const float ratio = Float(Arity(words, 2)[1], "the ratio");
        // Stored before the reset, so ResetBoneParams runs with the new ratio in place. Zero or a
        // negative ratio is stored too, but leaves the bones' parameters alone; repeating a
        // positive ratio resets them again.
        manager_->dynamicRatio = ratio;
        if (ratio > 0) manager_->ResetBoneParams();
    }

    void Turn(const std::vector<std::string>& words) {
        Arity(words, 3);
        // Sets the rotation outright, with x and y at zero: "turn a 30" twice leaves the node at
        // 30 degrees, not 60.
        Find(words[1])->SetLocalRotation(Engine::Quaternion::Euler(0, 0, Float(words[2], "the angle")));
    }

    void Frames(const std::vector<std::string>& words) {
        Arity(words, 3);
        const double count = Number(words[1], kMostFramesOfSprings, "the frame count");
        // Works on the value, not the spelling: "2.0" and "2e0" both mean 2 frames, while "2.5"
        // and "-1" fail. The cast to int below is then exact.
        if (count < 0 || count != std::floor(count)) throw BadLineOfSprings{"the frame count is not a whole number: " + words[1]};
        const double delta = Number(words[2], kLongestFrameOfSprings, "the frame's duration");
        // Zero is allowed and gives frames of no duration.
        if (delta < 0) throw BadLineOfSprings{"the frame's duration is negative: " + words[2]};
        clock_.AdvanceFrames(static_cast<int>(count), delta);
    }

    void Print(const std::vector<std::string>& words) {
        Arity(words, 1);
        const SpringBone* first = nullptr;
        for (const auto& ref : manager_->springBones) {
            // An entry may no longer lead to a bone; such entries are skipped and cannot serve as
            // the first bone.
            const SpringBone* bone = ref.Get();
            if (!bone) continue;
            if (!first) first = bone;
            const Vector3 tip = bone->currTipPos;
            out_ << "bone " << bone->gameObject()->name() << ' ' << SixDecimalsOfSprings(tip.x) << ' '
                 << SixDecimalsOfSprings(tip.y) << ' ' << SixDecimalsOfSprings(tip.z) << ' '
                 << SixDecimalsOfSprings(SignedDegreesOfSprings(bone->transform()->rotation().eulerAngles().z)) << '\n';
        }
        // The wind force is measured on a bone, so without one the wind line is left out and print
        // writes nothing.
        if (!first) return;
        const Vector3 force = wind_ ? wind_->GetForceOnBone(*first) : Vector3::zero();
        out_ << "wind " << SixDecimalsOfSprings(force.x) << ' ' << SixDecimalsOfSprings(force.y) << ' '
             << SixDecimalsOfSprings(force.z) << ' ' << (wind_ && wind_->isPeriodInterval ? 1 : 0) << '\n';
    }

    std::ostream& out_;
    // As a member it is built before the constructor's body runs, so the clock exists before the
    // random seed is set and the root is created.
    Engine::TestClock clock_;
    std::map<std::string, Engine::Transform*> nodes_;
    std::size_t colliders_ = 0;
    Tamsine::SpringManager* manager_ = nullptr;
    // Null until the first wind line.
    Tamsine::WindVolume* wind_ = nullptr;
};

}  // namespace

int RunSpringsScript(std::istream& in, std::ostream& out, std::ostream& err) {
    SpringsScriptOfMotionSim script(out);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        const auto words = Tools::Words(line);
        // The empty test guards words[0]. Skipped lines have already been counted, so later line
        // numbers still match the script.
        if (words.empty() || words[0].starts_with('#')) continue;
        try {
            script.Run(words);
        } catch (const BadLineOfSprings& bad) {
            // Writes out the results of earlier lines before the error appears on the other
            // stream.
            out.flush();
            err << "motionsim: line " << number << ": " << bad.message << "\n";
            return 2;
        }
    }
    return 0;
}
