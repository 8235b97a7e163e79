/*
 * Turns script words into calls on the home scene or a click on an open prompt, and prints the
 * app's reactions as lines. Preload, opener and visit lines come from subscriptions the moment
 * they happen, while browser, review and prompt lines come from Poll, which compares the journals
 * and the layers with what it has already told. The handlers reach print through the object, so it
 * has to outlive the subscription WatchScene returns.
 */
#include "tools/homeprobe/LinkCommands.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <google/protobuf/util/json_util.h>
#include <nlohmann/json.hpp>

#include "app/application/ApplicationOperator.h"
#include "app/asset/facade/LocalAssetService.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/home/HomeScene.h"
#include "app/home/VisitType.h"
#include "app/savedata/PromptDataAccessor.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/EnumInfo.h"
#include "engine/platform/Browser.h"
#include "engine/platform/InAppReview.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "proto/activity_notify.pb.h"
#include "tools/ToolSupport.h"
#include "tools/homeprobe/BarCommands.h"
#include "tools/homeprobe/ModelCommands.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type

namespace HomeProbe {
namespace {

// A line's word for an argument: never empty, never broken over lines.
std::string Word(const std::string& text) {
    if (text.empty()) return "-";
    std::string out;
    // A newline becomes a backslash and an n and a carriage return is dropped, so a Windows line
    // end inside the text leaves just the two characters \n in the output.
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c != '\r')
            out.push_back(c);
    }
    return out;
}

const char* TrueFalse(bool value) { return value ? "true" : "false"; }

// The open prompt of that kind on any layer, topmost last; null when none is open.
Tamsine::AbstractSubLayer* OpenScreen(Tamsine::LayerHandler& layers, Tamsine::SubLayerType kind) {
    // The walk does not stop at a match: a later child or a later layer replaces it, so of two
    // matching prompts the one visited last is returned.
    Tamsine::AbstractSubLayer* found = nullptr;
    for (Tamsine::LayerType layer : layers.LayerTypes()) {
        Engine::RectTransform* content = layers.GetContentTransform(layer);
        if (!content) continue;
        for (Engine::Transform* child : content->children())
            if (auto* screen = child->GetComponent<Tamsine::AbstractSubLayer>(); screen && screen->SubKey() == kind)
                found = screen;
    }
    return found;
}

}  // namespace

LinkCommands::LinkCommands(Tamsine::ApplicationOperator& app, std::function<void(const std::function<bool()>&)> until,
                           std::function<void(const std::string&)> print)
    : app(app), until(std::move(until)), print(std::move(print)) {
    // The stand-ins start empty, and the browser never reaches the desktop's.
    auto& browser = Engine::Platform::Browser::Instance();
    // Poll counts both journals from index 0, so they are emptied before the first call.
    browser.Reset();
    browser.SetLaunchesSystemBrowser(false);
    Engine::Platform::InAppReview::Instance().Reset();
    if (Tamsine::LocalAssetService* assets = app.LocalAsset()) {
        subscriptions.Add(assets->DownloadStartObservable().Subscribe([this](const std::vector<std::string>& names) {
            std::string list;
            for (const auto& name : names) list += (list.empty() ? "" : ",") + Word(name);
            // The parameter print was moved from and is not captured, so the handler has to name
            // the member. Names a and b give "preload a,b".
            this->print("preload " + (list.empty() ? std::string("-") : list));
        }));
    }
}

// The preload handler uses this, so it has to be cut off before the members go.
LinkCommands::~LinkCommands() { subscriptions.Dispose(); }

// Reads the raw line rather than the split words, so spaces inside the string survive: link "app:a
// b" leaves "app:a b" to parse, quotes included. The parser skips leading blanks but refuses text
// after the closing quote. When the command is not on the line, the empty rest fails to parse and
// ends in the same UsageError.
std::string LinkCommands::JsonStringArgument(const std::string& line, const std::string& command) {
    const auto start = line.find(command);
    const std::string rest = start == std::string::npos ? std::string() : line.substr(start + command.size());
    nlohmann::json value;
    try {
        value = nlohmann::json::parse(rest);
    } catch (const nlohmann::json::exception&) {
        throw UsageError{command + " takes a JSON string: " + Word(rest)};
    }
    // Valid JSON of another kind, such as 12 or null, is refused as well.
    if (!value.is_string()) throw UsageError{command + " takes a JSON string: " + Word(rest)};
    return value.get<std::string>();
}

// Expects at least one word. The count given to argumentsAre leaves out the command itself, so
// prompt with 1 needs two words.
bool LinkCommands::Run(const std::vector<std::string>& words, const std::string& line, Tamsine::Home::HomeScene& scene) {
    const std::string& command = words[0];
    const auto argumentsAre = [&](std::size_t count) {
        if (words.size() != count + 1) throw UsageError{Tools::ArgumentCountMessage(command, count)};
    };
    if (command == "link") {
        Link(words, line, scene);
    } else if (command == "activity") {
        Activity(words, line, scene);
    } else if (command == "prompt") {
        argumentsAre(1);
        Prompt(words[1]);
    } else if (command == "promptdata") {
        argumentsAre(0);
        PromptData();
    } else {
        return false;
    }
    return true;
}

void LinkCommands::Link(const std::vector<std::string>& words, const std::string& line, Tamsine::Home::HomeScene& scene) {
    // Only the presence of an argument is checked, since a string with spaces arrives as several
    // words.
    if (words.size() < 2) throw UsageError{"link takes a JSON string"};
    scene.HandleAppScheme(JsonStringArgument(line, "link"));
}

void LinkCommands::Activity(const std::vector<std::string>& words, const std::string& line,
                            Tamsine::Home::HomeScene& scene) {
    if (words.size() < 2) throw UsageError{"activity takes a pb.Activity in protobuf JSON"};
    // The 8 is the length of "activity"; everything after it is the message, spaces included.
    const std::string json = line.substr(line.find("activity") + 8);
    pb::Activity activity;
    const auto status = google::protobuf::util::JsonStringToMessage(json, &activity);
    if (!status.ok()) throw UsageError{"activity takes a pb.Activity in protobuf JSON: " + Word(std::string(status.message()))};
    scene.TransitionByActivity(std::move(activity));
}

void LinkCommands::Prompt(const std::string& button) {
    using Tamsine::SubLayerType;
    auto& layers = *app.Layer();
    // The button's object name on each prompt.
    static const std::vector<std::pair<std::string, std::string>> names = {
        {"later", "LaterButton"}, {"setting", "SettingButton"}, {"review", "ReviewButton"}, {"noshow", "NoShowButton"}};
    // The word is checked before any frame runs, so a misspelt one fails at once.
    std::string objectName;
    for (const auto& [word, name] : names)
        if (word == button) objectName = name;
    if (objectName.empty()) throw UsageError{"prompt takes later, setting, review or noshow: " + button};
    // The review prompt goes first: the linkage prompt is looked for only when no review prompt is
    // open.
    const auto openPrompt = [&layers] {
        Tamsine::AbstractSubLayer* screen = OpenScreen(layers, SubLayerType::ReviewDialog);
        return screen ? screen : OpenScreen(layers, SubLayerType::LinkageDialog);
    };
    // As a user waits for the prompt to stop moving: one that is closing is gone by then.
    until([&] {
        Tamsine::AbstractSubLayer* screen = openPrompt();
        // Having no prompt ends the wait too, so that case reaches the usage error below instead
        // of running into the limit of until.
        return !screen || !screen->ShowPlaying();
    });
    // Looked up again because the frames just run may have removed a prompt that was closing.
    Tamsine::AbstractSubLayer* screen = openPrompt();
    if (!screen) throw UsageError{"no prompt is open"};
    Tamsine::UI::ExButton* found = nullptr;
    for (auto* candidate : screen->GetComponentsInChildren<Tamsine::UI::ExButton>(true))
        if (candidate->name() == objectName) found = candidate;
    // A hidden button cannot be tapped.
    if (!found || !found->gameObject()->activeInHierarchy())
        throw UsageError{"the open prompt has no " + button + " button"};
    Click(found);
}

void LinkCommands::PromptData() {
    using Data = Tamsine::SaveData::PromptData::PromptDataAccessor::Data;
    auto& prompts = app.LocalDbAccessor()->PromptDataAccessor();
    const std::optional<Data> stored = prompts.getCollection().Query().First();
    // Without a stored document the defaults are printed. Time stamps are told only as zero or
    // not, so the line does not change with the time of the run.
    const Data data = stored ? *stored : Data{};
    const auto& linkage = data.LinkageData;
    const auto& review = data.ReviewData;
    print(std::string("promptdata linkage base ") + TrueFalse(linkage.BaseTimeStampMillis != 0) + " complete " +
          TrueFalse(linkage.IsComplete) + " first " + TrueFalse(linkage.AlreadyFirstPrompt) + " review base " +
          TrueFalse(review.BaseTimeStampMillis != 0) + " count " + std::to_string(review.PostCount) + " noshow " +
          TrueFalse(review.NoShow) + " first " + TrueFalse(review.AlreadyFirstShow));
}

Engine::Disposable LinkCommands::WatchScene(Tamsine::Home::HomeScene& scene) {
    auto watching = std::make_shared<Engine::CompositeDisposable>();
    watching->Add(scene.OpenerObservable().Subscribe([this](const Tamsine::Home::HomeScene::ViewerAction& opener) {
        // An opener X with the arguments "a" and "" gives "opener X a -", which keeps the argument
        // positions readable.
        std::string text = "opener " + opener.name;
        for (const auto& arg : opener.args) text += " " + Word(arg);
        print(text);
    }));
    watching->Add(scene.VisitObservable().Subscribe([this](const std::pair<Tamsine::Home::VisitType, std::string>& visit) {
        print("visit " + Engine::Enums::ToString(visit.first) + " " + Word(visit.second));
    }));
    return Engine::Disposable(watching);
}

// Both counters are positions in lists that are expected only to grow: with 2 of 3 addresses told,
// just the third is printed. Emptying a journal between calls would hide new entries until it
// passed the old count.
void LinkCommands::Poll() {
    const auto& opened = Engine::Platform::Browser::Instance().Opened();
    for (; browserSeen < opened.size(); ++browserSeen) print("browser " + Word(opened[browserSeen]));
    const auto& journal = Engine::Platform::InAppReview::Instance().Journal();
    // The counter also moves past entries that print nothing, so each entry is looked at once.
    for (; reviewSeen < journal.size(); ++reviewSeen)
        if (journal[reviewSeen] == "RequestReviewFlow") print("review requested");
    PollPrompts();
}

void LinkCommands::PollPrompts() {
    auto& layers = *app.Layer();
    for (Tamsine::LayerType layer : layers.LayerTypes()) {
        Engine::RectTransform* content = layers.GetContentTransform(layer);
        if (!content) continue;
        for (Engine::Transform* child : content->children()) {
            auto* screen = child->GetComponent<Tamsine::AbstractSubLayer>();
            // The insert both tests and records the id, so each screen is looked at once, whatever
            // its kind. A prompt is told only if a poll finds it among a layer's children.
            if (!screen || !promptsSeen.insert(screen->GetId()).second) continue;
            if (screen->SubKey() == Tamsine::SubLayerType::LinkageDialog)
                print("prompt linkage");
            else if (screen->SubKey() == Tamsine::SubLayerType::ReviewDialog)
                print("prompt review");
        }
    }
}

}  // namespace HomeProbe
