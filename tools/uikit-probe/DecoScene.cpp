// The deco scene: three decoration draggers over a remover area, a hashtag caption, a speech
// balloon and a text sticker, each reporting what it raises.

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/coord/TextSize.h"
#include "app/coord/TextStampType.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/deco/Balloon.h"
#include "app/ui/deco/Dragger.h"
#include "app/ui/deco/HashTagLayout.h"
#include "app/ui/deco/TextStamp.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/UIFlip.h"
#include "app/utility/graphics/CanvasExtension.h"
#include "app/utility/input/ScreenInput.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Time.h"
#include "engine/input/Screen.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "framework/ui/NativeText.h"
#include "framework/ui/NativeTextService.h"
#include "tools/uikit-probe/Scenes.h"

namespace UikitProbe {

namespace {

using Tamsine::Dragger;

const Engine::Color DecorationOfDeco{0.9f, 0.6f, 0.7f, 1};
const Engine::Color RemoverOfDeco{0.4f, 0.1f, 0.1f, 1};
const Engine::Color FrameOfDeco{1, 1, 1, 0.5f};
// MakeCaption and the hashtag command both place the caption with these two values, so a new WIDTH
// moves only the right edge.
constexpr float CaptionLeftOfDeco = 25;
constexpr float CaptionTopOfDeco = 600;

// The channels come out in the order ParseColorOfDeco reads them: red, green, blue, alpha.
std::string ColorWordOfDeco(Engine::Color c) {
    return Number(c.r) + "," + Number(c.g) + "," + Number(c.b) + "," + Number(c.a);
}

// The word must split at its commas into exactly four parts, otherwise a ScriptError quotes it.
// "1,0.5,0,1" gives r 1, g 0.5, b 0 and a 1. Each channel name is passed along with its part for
// ParseNumber to use.
Engine::Color ParseColorOfDeco(const std::string& word) {
    const std::vector<std::string> parts = SplitAt(word, ',');
    if (parts.size() != 4) throw ScriptError{"a colour is R,G,B,A: " + word};
    Engine::Color c;
    c.r = ParseNumber(parts[0], "red");
    c.g = ParseNumber(parts[1], "green");
    c.b = ParseNumber(parts[2], "blue");
    c.a = ParseNumber(parts[3], "alpha");
    return c;
}

// Only the three anchors of the middle row have names here; an anchor in the upper or lower row
// prints as "Other".
const char* AnchorNameOfDeco(Engine::TextAnchor anchor) {
    switch (anchor) {
    case Engine::TextAnchor::MiddleLeft:
        return "MiddleLeft";
    case Engine::TextAnchor::MiddleCenter:
        return "MiddleCenter";
    case Engine::TextAnchor::MiddleRight:
        return "MiddleRight";
    default:
        return "Other";
    }
}

// Thousandths, so float noise of the canvas mapping does not show.
float TidyOfDeco(float value) { return std::round(value * 1000.0f) / 1000.0f; }

// Degrees within (-180, 180].
float HalfTurnOfDeco(float degrees) {
    // fmod keeps the sign of its input, so r lies strictly between -360 and 360 and one correction
    // is enough. 270 becomes -90, and 540 leaves 180, which stays. The second test includes
    // equality, so -180 becomes 180 and a half turn has a single spelling.
    float r = std::fmod(degrees, 360.0f);
    if (r > 180) r -= 360;
    if (r <= -180) r += 360;
    return r;
}

// The constructor builds the whole scene, Command changes the caption, balloon and sticker, and
// Print reads the current state back from the objects. What the draggers and tags raise goes to
// the harness as events through handlers held in subscriptions_. Those handlers use this scene, so
// they must be cut before it goes.
class DecoScene final : public Scene {
public:
    // The order counts: the native text service and the canvas values are set up before any object
    // is made, and the draggers come last because MakeDragger converts its positions through
    // CanvasExtension.
    explicit DecoScene(Harness& harness) : harness_(harness) {
        // The balloon and the sticker are native texts: without the service they are neither
        // measured nor drawn. No layer stack runs it here, so the scene does, a tick a frame.
        Brivel::UI::NativeTextService::Init({Harness::ReferenceWidth, Harness::ReferenceHeight});
        harness_.SetFrameHook([] { Brivel::UI::NativeTextService::Update(Engine::Time::frameCount()); });
        Tamsine::CanvasExtension::SetStaticValues({Harness::ReferenceWidth, Harness::ReferenceHeight});
        Engine::GameObject::Create("Screen Input")->AddComponent<Tamsine::Input::ScreenInput>();

        // Made before the board, so it is an earlier sibling on the canvas and the decorations lie
        // over it.
        Engine::GameObject* remover = Engine::GameObject::CreateUI("Remover", harness_.Canvas());
        Harness::Place(static_cast<Engine::RectTransform*>(remover->transform()), 0, 1134, 750, 200);
        remover->AddComponent<Engine::Image>()->SetColor(RemoverOfDeco);
        // The tag is Dragger's own constant, so the area and the draggers agree on it without a
        // second spelling here.
        remover->SetTag(Dragger::RemoverTag);

        MakeCaption();
        MakeBalloon();
        MakeStamp();

        // The decorations' board sits at the canvas centre, so their positions are the pointer's
        // canvas positions.
        Engine::GameObject* board = Engine::GameObject::CreateUI("Board", harness_.Canvas());
        // Both anchors at the centre and a size of zero shrink the board to one point. Whatever
        // anchors a child uses, its position is then measured from the canvas centre.
        auto* boardRect = static_cast<Engine::RectTransform*>(board->transform());
        boardRect->SetAnchorMin({0.5f, 0.5f});
        boardRect->SetAnchorMax({0.5f, 0.5f});
        boardRect->SetSizeDelta({0, 0});
        // At scale 1 the 100-wide decorations cover x 150 to 250, 325 to 425 and 500 to 600, which
        // leaves gaps of 75 between them. The loop index becomes the name by which events and
        // Print refer to each one.
        const float centres[3] = {200, 375, 550};
        for (int i = 0; i < 3; ++i) MakeDragger(std::to_string(i), boardRect, centres[i], 400);
    }
    // Teardown runs against the order of setup. The frame hook goes first, so no frame can tick
    // the text service once it is disposed; then the subscriptions, whose handlers capture this
    // scene; the service itself goes last.
    ~DecoScene() override {
        harness_.SetFrameHook({});
        subscriptions_.Dispose();
        Tamsine::CanvasExtension::SetStaticValues({0, 0});
        Brivel::UI::NativeTextService::Dispose();
    }

    // Needs at least one word, the command name. Arguments are checked before anything is changed,
    // and a bad one throws ScriptError. An empty result means the word is not a command of this
    // scene.
    std::optional<int> Command(const std::vector<std::string>& words) override {
        const std::string& command = words[0];
        if (command == "hashtag") {
            if (words.size() != 4) throw ScriptError{"hashtag takes WIDTH MAXLINES TEXT"};
            const float width = ParseNumber(words[1], "width");
            // Written as a negated comparison so that NaN is refused too: every comparison with
            // NaN is false, and a plain width < 0 would let it through.
            if (!(width >= 0) || width > 100000) throw ScriptError{"width " + words[1] + " is out of range"};
            const int maxLines = ParseInt(words[2], "maxLines", 0, 1000);
            const std::string text = ParseText(words[3], "text");
            // The new width and line limit are in place before the text is set, so the caption
            // breaks its lines by the new values.
            Harness::Place(captionRect_, CaptionLeftOfDeco, CaptionTopOfDeco, width, 400);
            caption_->maxLines = maxLines;
            // Clearing first makes the next call a real change even when TEXT is the same as
            // before, for example when a script repeats a caption with only another WIDTH.
            caption_->SetText("");
            caption_->SetText(text);
            return 1;
        }
        if (command == "tagtap") {
            if (words.size() != 3) throw ScriptError{"tagtap takes LINE PIECE"};
            const auto& lines = caption_->lines();
            // LINE and PIECE count from 1, as Print numbers the lines, so "tagtap 2 1" reaches
            // lines[1].pieces[0]. The lower bound of 1 keeps both indexes from going below zero.
            const int line = ParseInt(words[1], "line", 1, 1000000);
            const int piece = ParseInt(words[2], "piece", 1, 1000000);
            // The line is tested first, and the || stops there if it is too large, so lines[line -
            // 1] is read only when that line exists.
            if (line > static_cast<int>(lines.size()) || piece > static_cast<int>(lines[line - 1].pieces.size()))
                throw ScriptError{"no piece " + words[2] + " on line " + words[1]};
            // The reference may be empty, and a piece of plain text has no button. Both cases
            // leave button null and end in the same ScriptError.
            Engine::Text* text = lines[line - 1].pieces[piece - 1].Get();
            auto* button = text ? text->gameObject()->GetComponent<Tamsine::UI::ExButton>() : nullptr;
            if (!button) throw ScriptError{"piece " + words[2] + " on line " + words[1] + " is not a tag button"};
            // The click goes straight to the button's handler and not through a raycast, so the
            // position of the piece and anything lying over it play no part.
            Engine::PointerEventData click;
            click.SetButton(Engine::PointerEventData::InputButton::Left);
            button->OnPointerClick(click);
            return 1;
        }
        if (command == "balloon") {
            // ALIGN and SIZE are told apart by position alone, so a SIZE can be given only after
            // an ALIGN. Left out, they are Center and S.
            if (words.size() < 4 || words.size() > 6) throw ScriptError{"balloon takes W H TEXT [ALIGN] [SIZE]"};
            const float w = ParseNumber(words[1], "width");
            const float h = ParseNumber(words[2], "height");
            const std::string text = ParseText(words[3], "text");
            Tamsine::Balloon::HAlign align = Tamsine::Balloon::HAlign::Center;
            if (words.size() > 4) {
                const auto parsed = Engine::Enums::Parse<Tamsine::Balloon::HAlign>(words[4]);
                if (!parsed) throw ScriptError{"alignment is Left, Center or Right: " + words[4]};
                align = *parsed;
            }
            Tamsine::Coord::TextSize size = Tamsine::Coord::TextSize::S;
            if (words.size() > 5) {
                const auto parsed = Engine::Enums::Parse<Tamsine::Coord::TextSize>(words[5]);
                if (!parsed) throw ScriptError{"size is S, M, L or LL: " + words[5]};
                size = *parsed;
            }
            balloon_->Setup(text, {w, h}, {0, 0}, Engine::Color(0, 0, 0, 0), size, align, false);
            return 1;
        }
        if (command == "stamp") {
            // The two colours come as a pair: three words mean none, five mean both, and four are
            // refused. TEXT is the last word in either form, which is why it is read with
            // words.back().
            if (words.size() != 3 && words.size() != 5) throw ScriptError{"stamp takes TYPE [R,G,B,A R,G,B,A] TEXT"};
            const auto type = Engine::Enums::Parse<Tamsine::TextStampType>(words[1]);
            if (!type) throw ScriptError{"no stamp type " + words[1]};
            // Without colours in the script, Setup receives transparent black for both.
            Engine::Color textColor(0, 0, 0, 0);
            Engine::Color plateColor(0, 0, 0, 0);
            if (words.size() == 5) {
                textColor = ParseColorOfDeco(words[2]);
                plateColor = ParseColorOfDeco(words[3]);
            }
            stamp_->Setup(*type, ParseText(words.back(), "text"), textColor, plateColor);
            return 1;
        }
        return std::nullopt;
    }

    void Print() override {
        for (const auto& [name, ref] : draggers_) {
            // The reference is empty once the element has been destroyed, so a removed decoration
            // simply has no row.
            Dragger* dragger = ref.Get();
            if (!dragger) continue;
            const Engine::Vector3 world = dragger->transform()->position();
            // World y grows upwards and script y downwards. This undoes the flip in MakeDragger:
            // on a screen 1334 high, script y 400 is stored as 934 and printed as 400 again.
            const float y = static_cast<float>(Engine::Screen::height()) - world.y;
            harness_.Answer("dragger " + name + " x " + Number(TidyOfDeco(world.x)) + " y " + Number(TidyOfDeco(y)) + " scale " +
                            Number(TidyOfDeco(dragger->transform()->localScale().x)) + " rot " +
                            Number(TidyOfDeco(HalfTurnOfDeco(dragger->transform()->localEulerAngles().z))) + " current " +
                            (Dragger::Current() == dragger ? "true" : "false"));
        }
        const auto& lines = caption_->lines();
        harness_.Answer("tags lines " + std::to_string(lines.size()));
        // Lines are numbered from 1 to match tagtap. The isHashTag flags run parallel to pieces,
        // so both are read with the same index.
        for (std::size_t k = 0; k < lines.size(); ++k) {
            std::string line = "line " + std::to_string(k + 1);
            for (std::size_t i = 0; i < lines[k].pieces.size(); ++i) {
                Engine::Text* piece = lines[k].pieces[i].Get();
                if (!piece) continue;
                line += " " + std::string(lines[k].isHashTag[i] ? "#" : "") + Text(piece->text());
            }
            harness_.Answer(line);
        }
        const Engine::Vector2 rect = balloon_->textRect->rect().size();
        const Engine::Vector2 field = balloon_->textField->rect().size();
        harness_.Answer("balloon rect " + Number(rect.x) + " " + Number(rect.y) + " field " + Number(field.x) + " " +
                        Number(field.y) + " anchor " + AnchorNameOfDeco(balloon_->text->alignment()) + " size " +
                        std::to_string(balloon_->text->fontSize()) + " text " + Text(balloon_->text->text()));
        harness_.Answer("stamp text " + ColorWordOfDeco(stamp_->text->color()) + " bg " + ColorWordOfDeco(stamp_->background->color()));
    }

private:
    // The template's lambda builds one decoration with its parts wired up, Instantiate puts it
    // under the board, and only then is it named, positioned, enabled and subscribed to. x and y
    // are the centre in script coordinates, with y measured from the top.
    void MakeDragger(const std::string& name, Engine::RectTransform* board, float x, float y) {
        Engine::Template<Dragger> source([](Engine::Transform* parent) {
            Engine::GameObject* object = Engine::GameObject::CreateUI("element", parent);
            auto* rect = static_cast<Engine::RectTransform*>(object->transform());
            rect->SetAnchorMin({0.5f, 0.5f});
            rect->SetAnchorMax({0.5f, 0.5f});
            rect->SetSizeDelta({100, 100});
            auto* graphic = object->AddComponent<Engine::Image>();
            graphic->SetColor(DecorationOfDeco);
            Engine::GameObject* frame = Engine::GameObject::CreateUI("frame", object->transform());
            auto* frameRect = static_cast<Engine::RectTransform*>(frame->transform());
            frameRect->SetAnchorMin({0.5f, 0.5f});
            frameRect->SetAnchorMax({0.5f, 0.5f});
            frameRect->SetSizeDelta({100, 100});
            frame->AddComponent<Engine::CanvasGroup>();
            auto* outline = frame->AddComponent<Engine::Image>();
            outline->SetColor(FrameOfDeco);
            // The frame is a child of the same size as the graphic and would otherwise catch the
            // touches meant for it.
            outline->SetRaycastTarget(false);
            auto* dragger = object->AddComponent<Dragger>();
            dragger->inActiveObj = frame;
            dragger->raycastGraphic = graphic;
            return dragger;
        });
        Dragger* dragger = source.Instantiate(board);
        dragger->gameObject()->SetName(name);
        // Name and id differ on purpose in the output: the name "0" begins each event and print
        // row, while the id is "d0".
        dragger->SetId("d" + name);
        const float height = static_cast<float>(Engine::Screen::height());
        // The pointer's y runs from the bottom, hence the flip. On a 750 x 1334 screen, (375, 400)
        // becomes the pointer position (375, 934), which is 0 across and 267 above the centre.
        const Engine::Vector2 at = Tamsine::CanvasExtension::PointerToPos({x, height - y});
        dragger->Init({at.x, at.y, 0}, 1, {0, 0, 0});
        dragger->SetEnable(true);
        draggers_.emplace_back(name, dragger);

        // Captures the name by value, because the handlers run long after this call has returned.
        // Each handler below keeps its own copy of note.
        const auto note = [this, name](const std::string& what) { harness_.Event(name + " " + what); };
        dragger->TapObservable().Subscribe([note](auto) { note("tap"); }).AddTo(subscriptions_);
        dragger->DragStartObservable().Subscribe([note](int p) { note("dragstart " + std::to_string(p)); }).AddTo(subscriptions_);
        dragger->DragEndObservable().Subscribe([note](int p) { note("dragend " + std::to_string(p)); }).AddTo(subscriptions_);
        // One number stands for the vector: x for the scale here, z for the rotation below, the
        // same components that Print shows.
        dragger->ScaleObservable().Subscribe([note](Engine::Vector3 s) { note("scale " + Number(s.x)); }).AddTo(subscriptions_);
        dragger->RotationObservable().Subscribe([note](Engine::Vector3 r) { note("rotation " + Number(r.z)); }).AddTo(subscriptions_);
        dragger->RemoveOnStateObservable()
            .Subscribe([note](bool on) { note(std::string("removeon ") + (on ? "true" : "false")); })
            .AddTo(subscriptions_);
        dragger->RemoveObservable()
            .Subscribe([note](const std::pair<std::string, Engine::GameObject*>& removed) { note("remove " + Text(removed.first)); })
            .AddTo(subscriptions_);
    }

    // Starts with no text; the hashtag command supplies it. The prefab lambda is the recipe for
    // the text objects of the caption, so font size and colour are set there and not on the
    // caption.
    void MakeCaption() {
        Engine::GameObject* object = Engine::GameObject::CreateUI("Caption", harness_.Canvas());
        captionRect_ = static_cast<Engine::RectTransform*>(object->transform());
        Harness::Place(captionRect_, CaptionLeftOfDeco, CaptionTopOfDeco, 700, 400);
        caption_ = object->AddComponent<Tamsine::HashTagLayout>();
        caption_->textPrefab = Engine::Template<Engine::Text>([](Engine::Transform* parent) {
            auto* text = Engine::GameObject::CreateUI("text", parent)->AddComponent<Engine::Text>();
            text->SetFontSize(24);
            text->SetColor({1, 1, 1, 1});
            return text;
        });
        // tagtap relies on this: it looks for an ExButton on the piece it is given.
        caption_->useTagButton = true;
        caption_->suffix = "\u2026";
        caption_->OnClickTagObservable()
            .Subscribe([this](const std::string& tag) { harness_.Event("tag " + Text(tag)); })
            .AddTo(subscriptions_);
    }

    // The parts are made first and the Balloon component is added last, so all its fields can be
    // filled before the template hands it over. The text area is 40 units smaller than the 300 x
    // 150 balloon each way; the field is 12 units wider than the text area.
    void MakeBalloon() {
        Engine::Template<Tamsine::Balloon> source([](Engine::Transform* parent) {
            Engine::GameObject* root = Engine::GameObject::CreateUI("Balloon", parent);
            Harness::Place(static_cast<Engine::RectTransform*>(root->transform()), 50, 800, 300, 150);
            root->AddComponent<Engine::Image>()->SetColor({1, 1, 1, 1});
            auto* flip = root->AddComponent<Tamsine::UI::UIFlip>();
            Engine::GameObject* area = Engine::GameObject::CreateUI("TextRect", root->transform());
            auto* rect = static_cast<Engine::RectTransform*>(area->transform());
            rect->SetSizeDelta({260, 110});
            auto* label = area->AddComponent<Brivel::UI::NativeText>();
            label->SetColor({0, 0, 0, 1});
            Engine::GameObject* field = Engine::GameObject::CreateUI("TextField", root->transform());
            static_cast<Engine::RectTransform*>(field->transform())->SetSizeDelta({272, 110});
            auto* balloon = root->AddComponent<Tamsine::Balloon>();
            balloon->text = label;
            balloon->textRect = rect;
            balloon->textField = static_cast<Engine::RectTransform*>(field->transform());
            balloon->uiFlip = flip;
            return balloon;
        });
        balloon_ = source.Instantiate(harness_.Canvas());
    }

    // Built directly, without a template. The plate image sits on the same object as the TextStamp
    // and the text on a child, so the text is drawn over the plate.
    void MakeStamp() {
        Engine::GameObject* root = Engine::GameObject::CreateUI("Stamp", harness_.Canvas());
        Harness::Place(static_cast<Engine::RectTransform*>(root->transform()), 400, 800, 300, 80);
        stamp_ = root->AddComponent<Tamsine::TextStamp>();
        stamp_->background = root->AddComponent<Tamsine::UI::ExImage>();
        stamp_->text = Engine::GameObject::CreateUI("Text", root->transform())->AddComponent<Brivel::UI::NativeText>();
    }

    // Held by reference, so the harness must outlive the scene; the destructor still calls it.
    Harness& harness_;
    // A list and not a map, so Print goes through the draggers in the order they were made. The
    // references do not keep an element alive.
    std::vector<std::pair<std::string, Engine::ObjectRef<Dragger>>> draggers_;
    // This and the three pointers below refer to objects that belong to the engine's scene;
    // nothing here deletes them.
    Engine::RectTransform* captionRect_ = nullptr;
    Tamsine::HashTagLayout* caption_ = nullptr;
    Tamsine::Balloon* balloon_ = nullptr;
    Tamsine::TextStamp* stamp_ = nullptr;
    Engine::CompositeDisposable subscriptions_;
};

}  // namespace

// Repeats positions, sizes and ids set in the constructor, MakeDragger and MakeCaption, so a
// change there needs one here. The doubled backslash makes the help show the escape itself and not
// the character.
const char* const DecoHelp =
    "    draggers 0, 1, 2 (100 x 100 at centres (200, 400), (375, 400), (550, 400), ids d0 d1 d2) over a\n"
    "    remover (0 1134 750 200); a hashtag caption at (25, 600) with tag buttons and the suffix \"\\u2026\";\n"
    "    a speech balloon; a text sticker\n"
    "    hashtag WIDTH MAXLINES TEXT | tagtap LINE PIECE | balloon W H TEXT [Left|Center|Right] [S|M|L|LL]\n"
    "    stamp White|Black|BlackWithBg|WhiteWithBg [R,G,B,A R,G,B,A] TEXT\n"
    "    events: D tap, D dragstart P, D dragend P, D scale S, D rotation Z, D removeon BOOL, D remove ID,\n"
    "    tag TEXT\n"
    "    print: dragger D x X y Y scale S rot Z current BOOL per living element, tags lines N, line K\n"
    "    PIECE... (#\"TEXT\" a hashtag), balloon rect W H field W H anchor NAME size N text TEXT,\n"
    "    stamp text R,G,B,A bg R,G,B,A\n";

// The scene has no options, so the first one given is reported as a UsageError before anything is
// built.
std::unique_ptr<Scene> MakeDecoScene(Harness& harness, const std::vector<std::string>& options) {
    if (!options.empty()) throw UsageError{"deco: unknown option: " + options[0]};
    return std::make_unique<DecoScene>(harness);
}

}  // namespace UikitProbe
