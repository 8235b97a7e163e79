// The screens scene: the app's layer facade with its templates, driven by the script: screens by
// kind under the three opening rules, the common dialog, the top and bottom toasts, the counted
// loading indicator and the scene curtain, each screen numbered as it is created.

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/config/UIConfiguration.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/layer/BottomToastLayer.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/FadeLayer.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/layer/TopToastLayer.h"
#include "app/utility/graphics/RectTransformUtil.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Exceptions.h"
#include "engine/input/InputEvents.h"
#include "engine/input/Screen.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Image.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/ui/AbstractSubLayer.h"
#include "tools/uikit-probe/Scenes.h"

namespace UikitProbe {

namespace {

using Tamsine::AbstractSubLayer;
using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::TransitionType;
using ViewState = Brivel::UI::AbstractSubLayerBase::ViewState;

// The colour of the probe's stand-in screens, for kinds the app has no template for.
constexpr Engine::Color StandInColorOfScreens{200 / 255.0f, 120 / 255.0f, 40 / 255.0f, 1};

// A screen's life state, which the stack keeps to itself; the probe prints it.
struct ViewStateOfScreens : Brivel::UI::AbstractSubLayerBase {
    static ViewState Of(const Brivel::UI::AbstractSubLayerBase& screen) {
        // Naming State through the derived struct satisfies the access check, yet the member
        // pointer has the base's type, so it applies to any screen without a cast.
        return (screen.*&ViewStateOfScreens::State)();
    }
};

// The stand-in screen the probe builds for a kind without a template.
class StandInScreen final : public AbstractSubLayer {};

// Fallback builder that WrapTemplates registers for a resource path with no template of its own.
// The image takes raycasts, so the panel catches touches over its whole stretched area. The
// transition fields are set before the root is returned, so the caller receives a screen that is
// already configured.
Engine::GameObject* BuildStandInOfScreens(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI("StandIn", parent);
    Brivel::RectTransformExtension::Stretch(static_cast<Engine::RectTransform*>(root->transform()));
    auto* image = root->AddComponent<Engine::Image>();
    image->SetColor(StandInColorOfScreens);
    image->SetRaycastTarget(true);
    auto* screen = root->AddComponent<StandInScreen>();
    screen->inTransitionType = TransitionType::Right;
    screen->outTransitionType = TransitionType::Right;
    screen->inTransitionDuration = 0.1f;
    screen->outTransitionDuration = 0.1f;
    return root;
}

// Runs a callback each frame for as long as its object lives.
class TickerOfScreens final : public Engine::MonoBehaviour {
public:
    // May be empty, in which case Update does nothing. The scene's destructor clears it because
    // the lambda stored here holds a raw pointer to the scene.
    std::function<void()> tick;

protected:
    void Update() override {
        if (tick) tick();
    }
};

// Turns a script word into an enum member, and an unknown word into a ScriptError that names it.
// MakeScreensScene parses its kinds itself, since a bad option has to raise UsageError instead.
template <class E>
E ParseMemberOfScreens(const std::string& word, const char* what) {
    const std::optional<E> value = Engine::Enums::Parse<E>(word);
    if (!value) throw ScriptError{std::string("no ") + what + " named " + word};
    return *value;
}

// Rethrowing is the way to reach the text inside an exception_ptr. A null pointer skips the throw,
// and an exception not derived from std::exception is swallowed; both end at "unknown error".
std::string WhatOfScreens(const std::exception_ptr& error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
    }
    return "unknown error";
}

struct ScreensOptions {
    bool camera = false;
    std::vector<SubLayerType> fixed;
};

class ScreensScene final : public Scene {
public:
    // Builds the configuration as JSON text, creates the layer handler on its own canvas root,
    // then wraps the templates and starts the ticker.
    ScreensScene(Harness& harness, const ScreensOptions& options) : harness_(harness) {
        std::ostringstream json;
        json << R"({"referenceResolution": {"x": 750, "y": 1334}, "renderMode": ")"
             << (options.camera ? "ScreenSpaceCamera" : "ScreenSpaceOverlay") << R"(", "fixedSubLayers": [)";
        // The separator is written before each name but the first, so two fixed kinds A and B give
        // "A", "B" inside the brackets and an empty list gives [].
        for (std::size_t i = 0; i < options.fixed.size(); ++i)
            json << (i ? ", " : "") << '"' << Engine::Enums::ToString(options.fixed[i]) << '"';
        json << R"(], "defaultCurtainColo": {"r": 0, "g": 0, "b": 0, "a": 0.5}})";
        const Tamsine::UIConfiguration config = Tamsine::UIConfiguration::FromJson(json.str());

        // The layers are root canvases of their own: under the probe's canvas they would draw as
        // part of it, out of their sorting order.
        canvasRoot_ = Engine::GameObject::CreateUI("CanvasRoot");
        layers_ = std::make_unique<Tamsine::LayerHandler>(canvasRoot_->transform(), config, false);
        // Has to follow the assignment of layers_: a wrapped template calls Created, which asks
        // layers_ for its layers and would go through a null pointer before then.
        WrapTemplates();

        // The ticker sits on an object of its own, outside the canvas root, and polls the loading
        // state once per Update.
        ticker_ = Engine::GameObject::Create("ScreensTicker")->AddComponent<TickerOfScreens>();
        ticker_->tick = [this] { WatchLoading(); };
    }

    ~ScreensScene() override {
        // Teardown reports nothing: the script has ended.
        *alive_ = false;
        if (TickerOfScreens* ticker = ticker_.Get()) ticker->tick = nullptr;
        // Dropped before the layers are disposed, so that screens closed or destroyed by that
        // disposal send no close or destroyed events through a scene that is half torn down.
        subscriptions_.Dispose();
        layers_->Dispose();
        layers_.reset();
        // The template registry is reached through static calls and outlasts the scene, so each
        // path gets back the builder it had. An empty builder records that nothing was registered,
        // and that path is unregistered.
        for (auto& [path, original] : wrapped_) {
            if (original)
                Engine::Templates::Register(path, original);
            else
                Engine::Templates::Unregister(path);
        }
    }

    // Runs one script line, with the command in words[0], so words must not be empty. An unknown
    // command yields nullopt, while a known command with bad arguments throws ScriptError.
    std::optional<int> Command(const std::vector<std::string>& words) override {
        const std::string& command = words[0];
        if (command == "add" || command == "addfirst" || command == "addover") {
            Arity(words, 2, 2);
            const SubLayerType kind = Kind(words[1]);
            const LayerType layer = Layer(words[2]);
            // All three variants return the same task type, so one completion handler serves them.
            // The open event comes from the wrapped template when the screen is built, separately
            // from the result event below.
            Engine::Task<AbstractSubLayer*> call =
                command == "add"        ? layers_->AddAsync<AbstractSubLayer>(layer, kind)
                : command == "addfirst" ? layers_->AddFirstAsync<AbstractSubLayer>(layer, kind)
                                        : layers_->AddOverlappingAsync<AbstractSubLayer>(layer, kind);
            // A successful task may still carry a null screen, which prints as "result none".
            // Every other outcome takes the failed branch.
            WhenDone(std::move(call), [this](const Engine::Task<AbstractSubLayer*>& done) {
                if (done.IsCompletedSuccessfully())
                    harness_.Event("result " + NumberOf(done.Result()));
                else
                    harness_.Event("result failed: " + WhatOfScreens(done.Exception()));
            });
            return 1;
        }
        if (command == "remove") {
            Arity(words, 2, 3);
            const SubLayerType kind = Kind(words[1]);
            const LayerType layer = Layer(words[2]);
            // Four words means the command, the kind, the layer and one extra, which must be
            // exactly "force". The word count alone then decides the force flag passed on the next
            // line.
            if (words.size() == 4 && words[3] != "force") throw ScriptError{"remove takes force or nothing: " + words[3]};
            // The task is not watched, so no result event follows; the script sees the removal
            // through the close and destroyed events that Created subscribed to.
            layers_->RemoveAsync(words.size() == 4, layer, {kind}).Forget();
            return 1;
        }
        if (command == "clear") {
            Arity(words, 1, 1);
            layers_->Clear(Layer(words[1]));
            return 1;
        }
        if (command == "dialog") return Dialog(words);
        if (command == "press") return Press(words);
        if (command == "toptoast") return TopToast(words);
        if (command == "bottomtoast") return BottomToast(words);
        if (command == "cleartoast") {
            Arity(words, 0, 0);
            layers_->ClearToast();
            return 1;
        }
        if (command == "cancel") {
            Arity(words, 1, 1);
            const auto named = toastTokens_.find(words[1]);
            if (named == toastTokens_.end()) throw ScriptError{"no toast request named " + words[1]};
            // The cancelled source stays in the map. TopToast reads its cancelled state as
            // permission to use the name again.
            named->second->Cancel();
            return 1;
        }
        if (command == "loading") return Loading(words);
        if (command == "curtain") {
            Arity(words, 0, 0);
            // The curtain is stored only once its task has succeeded, so a fade issued before then
            // fails with "no curtain was added".
            WhenDone(layers_->AddCurtainAsync(), [this](const Engine::Task<Tamsine::UI::FadeLayer*>& done) {
                if (done.IsCompletedSuccessfully()) curtain_ = done.Result();
            });
            return 1;
        }
        if (command == "fade") {
            Arity(words, 2, 2);
            if (words[1] != "in" && words[1] != "out") throw ScriptError{"fade takes in or out: " + words[1]};
            const float seconds = Seconds(words[2]);
            Tamsine::UI::FadeLayer* curtain = curtain_.Get();
            if (!curtain) throw ScriptError{"no curtain was added"};
            (words[1] == "in" ? curtain->FadeIn(seconds) : curtain->FadeOut(seconds)).Forget();
            return 1;
        }
        return std::nullopt;
    }

    // Writes one answer line per layer, with its screens in child order. Layers without content or
    // without numbered screens are left out.
    void Print() override {
        for (LayerType layer : layers_->LayerTypes()) {
            Engine::RectTransform* content = layers_->GetContentTransform(layer);
            if (!content) continue;
            std::string line;
            for (Engine::Transform* child : content->children()) {
                auto* screen = child->GetComponent<AbstractSubLayer>();
                // Children that are not screens are skipped, and so are screens with no entry in
                // numbers_, such as one whose destroyed event has already erased it.
                if (!screen || !numbers_.contains(screen->GetId())) continue;
                line += " " + NumberOf(screen) + ":" + Engine::Enums::ToString(screen->SubKey()) + ":" +
                        Engine::Enums::ToString(ViewStateOfScreens::Of(*screen));
            }
            if (!line.empty()) harness_.Answer(Engine::Enums::ToString(layer) + line);
        }
    }

    void OnBack() override { layers_->OnBack(); }

private:
    static void Arity(const std::vector<std::string>& words, std::size_t least, std::size_t most) {
        // The command word itself is not counted: "remove KIND LAYER force" is four words and
        // gives 3, inside the range 2 to 3. The subtraction is unsigned, so words must hold at
        // least the command.
        const std::size_t given = words.size() - 1;
        if (given < least || given > most)
            throw ScriptError{words[0] + " takes " +
                              (least == most ? std::to_string(least) : std::to_string(least) + " to " + std::to_string(most)) +
                              " arguments"};
    }

    // None is a member of the enum and parses without trouble, so it has to be refused separately.
    static SubLayerType Kind(const std::string& word) {
        const SubLayerType kind = ParseMemberOfScreens<SubLayerType>(word, "screen kind");
        if (kind == SubLayerType::None) throw ScriptError{"None is no screen kind"};
        return kind;
    }

    LayerType Layer(const std::string& word) const {
        const LayerType layer = ParseMemberOfScreens<LayerType>(word, "layer");
        // A word can name a valid enum member that the handler did not list among its layers.
        // Refusing it here means the commands below can pass the result straight to layers_.
        const auto& ordinary = layers_->LayerTypes();
        if (std::find(ordinary.begin(), ordinary.end(), layer) == ordinary.end())
            throw ScriptError{"the " + word + " layer has no canvas here"};
        return layer;
    }

    static float Seconds(const std::string& word) {
        // Both bounds are accepted, so 0 and 1000000 pass while -1 is refused.
        const float seconds = ParseNumber(word, "seconds");
        if (seconds < 0 || seconds > 1.0e6f) throw ScriptError{"seconds " + word + " are out of range"};
        return seconds;
    }

    // A toast text: one word, or a JSON string; printed as written.
    static std::string Message(const std::string& word) {
        // The empty check must come before word[0] is read. Callers hand the converted text to the
        // toast but keep the raw word for events, so a quoted text is printed with its quotes and
        // escapes.
        return !word.empty() && word[0] == '"' ? ParseText(word, "text") : word;
    }

    // Calls `done` with the task once it completes, unless the scene has gone by then. The task
    // runs on its own; the callback holds no reference to it.
    template <class T, class F>
    void WhenDone(Engine::Task<T> task, F done) {
        // Only a weak pointer goes into the callback: a strong one would have the task's state own
        // a callback that owns the state in turn. If the state has gone by the time the callback
        // runs, `done` is not called.
        std::weak_ptr<Engine::Detail::TaskState<T>> weak = task.State();
        task.OnCompleted([alive = alive_, weak, done = std::move(done)] {
            // Must stay ahead of the call to `done`, since the callers' lambdas capture the scene
            // by raw pointer.
            if (!*alive) return;
            if (auto state = weak.lock()) done(Engine::Task<T>(state));
        });
    }

    // ---- numbering

    // Every template the facade may load, the app's and the probe's stand-ins, reports the screens
    // it builds, so each is numbered as it is created.
    void WrapTemplates() {
        for (const auto& member : Engine::Enums::Members<SubLayerType>()) {
            const SubLayerType kind = member.value;
            const std::string& path = Tamsine::SubLayerTypeExtension::ToResourcePath(kind);
            if (path.empty()) continue;
            std::shared_ptr<const Engine::Detail::TemplateSource> source = Engine::Templates::Find(path);
            Engine::TemplateBuilder original = source ? source->builder : Engine::TemplateBuilder();
            // Saved before Register replaces the entry, so the destructor can put it back. An
            // empty builder is saved as well, to mark a path that had none.
            wrapped_.emplace_back(path, original);
            Engine::TemplateBuilder build = original ? original : Engine::TemplateBuilder(&BuildStandInOfScreens);
            // The builder is captured by value, so the wrapper can still build a screen after the
            // scene has gone. Only the numbering depends on the scene, which is why alive is
            // tested before Created is called.
            Engine::Templates::Register(path, [alive = alive_, this, kind, build](Engine::Transform* parent) {
                Engine::GameObject* root = build(parent);
                if (*alive && root) Created(root, kind, parent);
                return root;
            });
        }
    }

    // Gives a freshly built screen its number, reports it as open and follows it until it is
    // destroyed. A root without an AbstractSubLayer is ignored and uses up no number.
    void Created(Engine::GameObject* root, SubLayerType kind, Engine::Transform* parent) {
        auto* screen = root->GetComponent<AbstractSubLayer>();
        if (!screen) return;
        // Counts up from 0 before use, so the first screen is #1. Numbers are not handed out again
        // after a screen is destroyed.
        const int number = ++lastNumber_;
        const std::int32_t id = screen->GetId();
        numbers_[id] = number;
        // The layer is found by comparing the parent with each layer's content transform. It stays
        // "?" when the screen was built under some other parent.
        std::string layer = "?";
        for (LayerType candidate : layers_->LayerTypes())
            if (layers_->GetContentTransform(candidate) == parent) layer = Engine::Enums::ToString(candidate);
        // The subscriptions below capture this string by value, so the destroyed event can still
        // print the number after its entry has been erased.
        const std::string tag = "#" + std::to_string(number);
        harness_.Event("open " + tag + " " + Engine::Enums::ToString(kind) + " " + layer);
        // The observable carries a bool, and only a true value is reported as a close.
        screen->ClosingObservable()
            .Subscribe([this, tag](bool closing) {
                if (closing) harness_.Event("close " + tag);
            })
            .AddTo(subscriptions_);
        screen->OnDestroyAsObservable()
            .Subscribe([this, tag, id](Engine::Rx::Unit) {
                // Erasing the entry keeps a later screen from being taken for this one should the
                // id come up again.
                numbers_.erase(id);
                harness_.Event("destroyed " + tag);
            })
            .AddTo(subscriptions_);
    }

    // Gives "none" for a null screen, "#?" for one that has no number, and otherwise its number,
    // such as "#3".
    std::string NumberOf(const AbstractSubLayer* screen) const {
        if (!screen) return "none";
        const auto found = numbers_.find(screen->GetId());
        return found == numbers_.end() ? "#?" : "#" + std::to_string(found->second);
    }

    // ---- dialogs

    std::optional<int> Dialog(const std::vector<std::string>& words) {
        if (words.size() < 3) throw ScriptError{"dialog takes LAYER TITLE|BODY|LABEL,..."};
        const LayerType layer = Layer(words[1]);
        // The texts may hold spaces: the rest of the line, its words joined by one space.
        std::string described = words[2];
        // Undoes the script's word splitting: the words "Delete", "item|Are", "you",
        // "sure|OK,-Cancel" become "Delete item|Are you sure|OK,-Cancel", which splits at the bars
        // into title, body and labels.
        for (std::size_t i = 3; i < words.size(); ++i) described += " " + words[i];
        const std::vector<std::string> parts = SplitAt(described, '|');
        // Exactly two bars are required, so none of the texts can contain one. A title, body or
        // label list may still be empty.
        if (parts.size() != 3) throw ScriptError{"dialog takes TITLE|BODY|LABEL,...: " + described};
        std::vector<std::string> labels;
        // An empty third part leaves the list empty, so the dialog gets no buttons instead of one
        // with a blank label.
        if (!parts[2].empty()) labels = SplitAt(parts[2], ',');
        WhenDone(layers_->AddDialog(layer),
                 [this, title = parts[0], body = parts[1], labels](const Engine::Task<Tamsine::UI::DialogLayer*>& done) {
                     Tamsine::UI::DialogLayer* dialog = done.IsCompletedSuccessfully() ? done.Result() : nullptr;
                     if (!dialog) return;
                     // An empty title adds no title, whereas the body is added even when it is
                     // empty.
                     if (!title.empty()) dialog->AddTitle(title);
                     dialog->AddBody(body);
                     for (const std::string& label : labels) {
                         // The leading minus only selects the kind of button and is cut off:
                         // "-Cancel" becomes a negative button reading "Cancel". An empty label
                         // fails the first test and becomes a positive button.
                         if (!label.empty() && label[0] == '-')
                             dialog->AddNegativeButton(label.substr(1));
                         else
                             dialog->AddPositiveButton(label);
                     }
                     // Read here, once, so that later button events carry the number without
                     // looking at the dialog again.
                     const std::string tag = NumberOf(dialog);
                     dialog->ButtonObs()
                         .Subscribe([this, tag](std::int32_t index) {
                             harness_.Event(tag + " result " + std::to_string(index));
                         })
                         .AddTo(subscriptions_);
                 });
        return 1;
    }

    // Taps the button where it is on the screen, as a finger would.
    std::optional<int> Press(const std::vector<std::string>& words) {
        Arity(words, 1, 1);
        const int index = ParseInt(words[1], "button", 0, 1000);
        // The layers are searched from the last listed to the first, and the loop stops at the
        // first dialog found, so a dialog on a later layer hides those on earlier ones from this
        // command.
        Tamsine::UI::DialogLayer* dialog = nullptr;
        const auto& ordinary = layers_->LayerTypes();
        for (auto layer = ordinary.rbegin(); layer != ordinary.rend() && !dialog; ++layer)
            dialog = layers_->GetFirst<Tamsine::UI::DialogLayer>(*layer, SubLayerType::Dialog);
        if (!dialog || !dialog->contentRoot) throw ScriptError{"no dialog is open"};
        // The index counts the buttons in child order under the content root, starting at 0.
        // Children without an ExButton, such as texts, do not count, nor do those already being
        // destroyed.
        std::vector<Engine::RectTransform*> buttons;
        for (Engine::Transform* child : dialog->contentRoot->children())
            if (!child->gameObject()->IsBeingDestroyed() && child->GetComponent<Tamsine::UI::ExButton>())
                buttons.push_back(static_cast<Engine::RectTransform*>(child));
        if (index >= static_cast<int>(buttons.size()))
            throw ScriptError{"the dialog has no button " + words[1]};
        const Engine::Rect rect = Tamsine::RectTransformUtil::GetScreenRect(*buttons[static_cast<std::size_t>(index)]);
        // Takes the centre of the button and flips y, since the pointer position is measured from
        // the opposite edge to the rect. With a screen height of 1334, a rect at y 200 and 100
        // high has its centre at 250, and the pointer goes to 1084.
        const Engine::Vector2 at(rect.x() + rect.width() / 2,
                                 static_cast<float>(Engine::Screen::height()) - (rect.y() + rect.height() / 2));
        Engine::InputEvents::PointerDown(0, at);
        // Puts the press and the release in different frames, so the UI gets to process the
        // pointer going down before it comes up at the same point.
        harness_.RunFrames(1);
        Engine::InputEvents::PointerUp(0, at);
        return 1;
    }

    // ---- toasts

    std::optional<int> TopToast(const std::vector<std::string>& words) {
        // Either three words, or five with "as" in fourth place; four words are refused. The size
        // test comes first, so words[3] is read only when it exists.
        if (words.size() != 3 && !(words.size() == 5 && words[3] == "as"))
            throw ScriptError{"toptoast takes TEXT SECS [as NAME]"};
        const std::string& text = words[1];
        const float seconds = Seconds(words[2]);
        // Stays a default token when the toast is not named, and the cancel command then has no
        // way to reach it.
        Engine::CancellationToken token;
        if (words.size() == 5) {
            // Indexing creates an empty entry for a new name, hence the null test below. A name
            // becomes free again only through cancel; a toast that has run its course still holds
            // it.
            auto& source = toastTokens_[words[4]];
            if (source && !source->IsCancellationRequested())
                throw ScriptError{"the toast request " + words[4] + " is still named"};
            source = std::make_unique<Engine::CancellationTokenSource>();
            token = source->Token();
        }
        WhenDone(layers_->AddTopToast(Message(text), seconds, token),
                 [this, text](const Engine::Task<Tamsine::UI::TopToastLayer*>& done) { Toast("top", text, done); });
        return 1;
    }

    std::optional<int> BottomToast(const std::vector<std::string>& words) {
        Arity(words, 2, 2);
        const std::string& text = words[1];
        const float seconds = Seconds(words[2]);
        WhenDone(layers_->AddBottomToast(Message(text), seconds),
                 [this, text](const Engine::Task<Tamsine::UI::BottomToastLayer*>& done) { Toast("bottom", text, done); });
        return 1;
    }

    // Reports the outcome of either kind of toast. Cancellation and failure are tested before
    // Result() is read, and a task that succeeded with a null toast is reported as "none".
    template <class T>
    void Toast(const char* where, const std::string& text, const Engine::Task<T*>& done) {
        if (done.IsCanceled()) {
            harness_.Event("toast " + text + " cancelled");
        } else if (done.IsFaulted()) {
            harness_.Event("toast " + text + " failed: " + WhatOfScreens(done.Exception()));
        } else if (T* toast = done.Result()) {
            harness_.Event(std::string("toast ") + where + " " + text + " " + NumberOf(toast));
        } else {
            harness_.Event("toast " + text + " none");
        }
    }

    // ---- loading

    struct NamedScope {
        Engine::Disposable scope;
        // Tells an entry that holds a real scope from the blank one that map indexing creates for
        // a new name.
        bool kept = false;
        // Set once the scope has been released. The entry itself stays in the map, so the name can
        // be taken again, and a repeated dispose or pop still finds it.
        bool disposed = false;
    };

    std::optional<int> Loading(const std::vector<std::string>& words) {
        if (words.size() == 2 && words[1] == "open") {
            layers_->OpenLoadingAsync().Forget();
            return 1;
        }
        if (words.size() == 2 && words[1] == "close") {
            layers_->CloseLoading();
            return 1;
        }
        if (words.size() != 3) throw ScriptError{"loading takes open, close, or scope|dispose|push|pop NAME"};
        const std::string& action = words[1];
        const std::string& name = words[2];
        if (action == "scope" || action == "push") {
            // Scopes and pushes live in separate maps, so the same name may be in use once in
            // each. Every other action falls through to the tests further down.
            auto& named = (action == "scope" ? scopes_ : pushes_)[name];
            if (named.kept && !named.disposed) throw ScriptError{"the " + action + " " + name + " is still kept"};
            // Fills the fields in order: the new scope, kept true and disposed false. That also
            // resets an entry whose earlier scope was disposed.
            named = {action == "scope" ? layers_->LoadingScope() : layers_->LoadingPushScope(), true, false};
            return 1;
        }
        if (action == "dispose" || action == "pop") {
            auto& kept = action == "dispose" ? scopes_ : pushes_;
            const auto named = kept.find(name);
            if (named == kept.end()) throw ScriptError{"no " + std::string(action == "dispose" ? "scope" : "push") + " named " + name};
            named->second.disposed = true;
            named->second.scope.Dispose();
            return 1;
        }
        throw ScriptError{"loading takes open, close, or scope|dispose|push|pop NAME: " + action};
    }

    // Runs on each tick but reports only a change from the last value seen. Loading that starts
    // and ends between two ticks therefore leaves no event.
    void WatchLoading() {
        const bool loading = layers_->ExistLoading();
        if (loading == loading_) return;
        loading_ = loading;
        harness_.Event(std::string("loading ") + (loading ? "true" : "false"));
    }

    Harness& harness_;
    // Shared with closures that can outlive the scene. They hold the flag itself, so they can test
    // it after the scene's memory has been released.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    Engine::ObjectRef<Engine::GameObject> canvasRoot_;
    std::unique_ptr<Tamsine::LayerHandler> layers_;
    Engine::ObjectRef<TickerOfScreens> ticker_;
    // Each wrapped path with what was registered there before (empty: nothing).
    std::vector<std::pair<std::string, Engine::TemplateBuilder>> wrapped_;
    // Maps a screen's GetId() to its printed number. Created adds the entry and the destroyed
    // subscription removes it.
    std::map<std::int32_t, int> numbers_;
    int lastNumber_ = 0;
    // Holds the subscriptions to screens and dialog buttons, whose handlers capture the scene by
    // raw pointer, so the destructor can end them all at once.
    Engine::CompositeDisposable subscriptions_;
    std::map<std::string, std::unique_ptr<Engine::CancellationTokenSource>> toastTokens_;
    std::map<std::string, NamedScope> scopes_;
    std::map<std::string, NamedScope> pushes_;
    Engine::ObjectRef<Tamsine::UI::FadeLayer> curtain_;
    // The last state reported. It starts false, so a scene that begins without loading sends no
    // first event.
    bool loading_ = false;
};

}  // namespace

const char* const ScreensHelp =
    "    the app's layer facade (reference 750 x 1334, overlay or with --camera the UI camera, no\n"
    "    safe-area layers, the --fixed kinds, curtain 0,0,0,0.5) with the app's templates; a kind\n"
    "    without one gets a full-screen opaque (200, 120, 40) panel, no curtain, in and out Right 0.1 s.\n"
    "    Screens are numbered #1, #2, ... as they are created; KIND, LAYER and STATE are member names.\n"
    "    add|addfirst|addover KIND LAYER | remove KIND LAYER [force] | clear LAYER\n"
    "    dialog LAYER TITLE|BODY|LABEL,... (a label starting with - is negative) | press I\n"
    "    toptoast TEXT SECS [as NAME] | bottomtoast TEXT SECS | cleartoast | cancel NAME\n"
    "    loading open|close | loading scope|dispose|push|pop NAME | curtain | fade in|out SECS\n"
    "    events: open #N KIND LAYER, close #N, destroyed #N, loading BOOL, result #N|none,\n"
    "    #N result I, toast top|bottom TEXT #N, toast TEXT none, toast TEXT cancelled\n"
    "    print: LAYER #N:KIND:STATE ... per layer holding screens, bottom to top\n";

// Parses the options from left to right and throws UsageError on the first bad one, before any
// scene object is created.
std::unique_ptr<Scene> MakeScreensScene(Harness& harness, const std::vector<std::string>& options) {
    ScreensOptions parsed;
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (options[i] == "--camera") {
            parsed.camera = true;
        } else if (options[i] == "--fixed") {
            // Checked before the index moves on, because the list of kinds is the next option and
            // is consumed together with --fixed.
            if (i + 1 >= options.size()) throw UsageError{"screens: --fixed needs KIND,..."};
            for (const std::string& name : SplitAt(options[++i], ',')) {
                const std::optional<SubLayerType> kind = Engine::Enums::Parse<SubLayerType>(name);
                if (!kind || *kind == SubLayerType::None) throw UsageError{"screens: no screen kind named " + name};
                // Kinds are appended, so "--fixed A,B --fixed C" leaves A, B and C in that order,
                // and a repeated kind is kept twice.
                parsed.fixed.push_back(*kind);
            }
        } else {
            throw UsageError{"screens: unknown option: " + options[i]};
        }
    }
    return std::make_unique<ScreensScene>(harness, parsed);
}

}  // namespace UikitProbe
