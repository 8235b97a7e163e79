/*
 * Plays script lines that put stickers, balloons and text on an outfit picture, move or remove
 * what is there, and print the state that results. Run picks a handler from the words; the handler
 * looks up the live screen, acts on it through `fingers` or by a direct call on the view, and may
 * run frames so that the app can catch up. A view can go away while frames run, so handlers that
 * still need one afterwards hold an ObjectRef and ask it again. A line that cannot be carried out
 * ends in a BadLine. Poll works apart from the commands: it follows whichever text maker is open
 * and prints its hashtag searches.
 */
#include "tools/coordprobe/SceneDecoCommands.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "app/application/ApplicationOperator.h"
#include "app/coord/DecoItem.h"
#include "app/coord/model/Model.h"
#include "app/coord/presenter/CoordFinishPresenter.h"
#include "app/coord/presenter/CoordPresenter.h"
#include "app/coord/scene/CoordModel.h"
#include "app/coord/scene/CoordScene.h"
#include "app/stamp/Presenter.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordBalloon.h"
#include "app/ui/coord/CoordBalloonItems.h"
#include "app/ui/widget/SpriteHolders.h"
#include "engine/render/Sprite.h"
#include "app/ui/coord/CoordConfirm.h"
#include "app/ui/coord/CoordText.h"
#include "app/ui/deco/Dragger.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/utility/GiphyUtility.h"
#include "engine/input/Screen.h"
#include "engine/input/TouchScreenKeyboard.h"
#include "engine/platform/LoopbackNativeInput.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/tasks/CancellationToken.h"
#include "framework/input/NativeEditText.h"
#include "tools/coordprobe/ProbeLines.h"
#include "tools/coordprobe/ProbeViews.h"
#include "tools/coordprobe/SceneFinishCommands.h"

namespace Tools::CoordSceneDeco {

namespace {

using ProbeLines::BadLine;
using ProbeLines::Bool;
using ProbeLines::Integer;
using ProbeLines::JsonText;
using ProbeViews::FindOpen;

// After a pick, the frames until the presenter has placed it.
constexpr int SettleFrames = 4;
// After a cell's tap, the frames until buttons take clicks again (ExButton::MashLimitTime).
constexpr int TapSettleFrames = 20;
// A page of the GIF service comes from a loopback server.
constexpr int MaxReplyFrames = 600;
// The panels open through their templates; a press waits this long for one.
constexpr int MaxPanelFrames = 120;

// Six decimals whatever the value, so 1.5 gives "1.500000". snprintf keeps within the buffer: a
// number of more than 63 characters would be cut, not overrun it.
std::string Fixed(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

// A finite number within [-limit, limit], or a BadLine that opens with `what`.
float Number(const std::string& word, double limit, const std::string& what) {
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    // strtod stops at the first character it cannot use, so `end` must have reached the end of the
    // word: "12px" is refused. It also reads "nan" and "inf", and turns an overflow into infinity,
    // hence the finite test. With a limit of 1e5, "100000" passes and "100001" does not.
    if (word.empty() || end != word.c_str() + word.size() || !std::isfinite(value) || std::fabs(value) > limit)
        throw BadLine{what + " takes a number within +-" + std::to_string(static_cast<long long>(limit)) + ": " + word};
    return static_cast<float>(value);
}

// The kind word in PrintDecos' lines. A type without a case of its own prints as "none".
const char* KindName(Tamsine::Coord::DecoType type) {
    switch (type) {
        case Tamsine::Coord::DecoType::Giphy: return "gif";
        case Tamsine::Coord::DecoType::Text: return "text";
        case Tamsine::Coord::DecoType::HashTag: return "hashtag";
        case Tamsine::Coord::DecoType::Balloon: return "balloon";
        default: return "none";
    }
}

// Appends one code point as one to four UTF-8 bytes: the lead byte takes the top bits, each byte
// after it six more. U+3042 is below 0x10000 and gives E3 81 82. The code is not checked here;
// Unescape passes no surrogate and nothing above U+10FFFF.
void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The four hex digits at `at`, or a BadLine.
char32_t Unit(const std::string& text, std::size_t at) {
    // Checked before the loop, which indexes the text without a test of its own. The end of the
    // text may fall right after the last digit.
    if (at + 4 > text.size()) throw BadLine{"\\u takes four hex digits: " + text};
    char32_t value = 0;
    for (std::size_t i = at; i < at + 4; ++i) {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) throw BadLine{"\\u takes four hex digits: " + text};
        // Each digit shifts the earlier ones up by four bits: "0041" runs through 0, 0, 4 and ends
        // at 65, the letter A.
        value = value * 16 + static_cast<char32_t>(digit);
    }
    return value;
}

}  // namespace

// Inside the initialisers the plain names mean the parameters, so the moves empty the arguments
// and not the members. `input` may be null; "text type" is then refused with a BadLine.
Commands::Commands(Print print, Frame frame, CoordSceneFinish::Commands& fingers,
                   std::shared_ptr<Engine::Platform::LoopbackNativeInput> input)
    : print(std::move(print)), frame(std::move(frame)), fingers(fingers), input(std::move(input)) {}

// Ends the hashtag subscription that Poll may have left open.
Commands::~Commands() { watch.Dispose(); }

std::string Commands::Unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // Tested before the step to the next character, which would otherwise read past the last
        // one.
        if (i + 1 >= text.size()) throw BadLine{"a lone \\ at the end: " + text};
        const char kind = text[++i];
        if (kind == 't') {
            out += '\t';
        } else if (kind == '\\') {
            out += '\\';
        } else if (kind == 'u') {
            char32_t code = Unit(text, i + 1);
            // Leaves `i` on the last hex digit; the loop's own step then moves on to the character
            // after the escape.
            i += 4;
            // A low surrogate is only valid as the second half of a pair, and the branch below
            // consumes that half itself. One that turns up here has no partner.
            if (code >= 0xDC00 && code <= 0xDFFF) throw BadLine{"a lone low surrogate: " + text};
            if (code >= 0xD800 && code <= 0xDBFF) {
                // With `i` on the last digit of the high half, the next escape's backslash is at i
                // + 1, its "u" at i + 2 and its digits from i + 3.
                if (i + 2 >= text.size() || text[i + 1] != '\\' || text[i + 2] != 'u')
                    throw BadLine{"a high surrogate without its low one: " + text};
                const char32_t low = Unit(text, i + 3);
                if (low < 0xDC00 || low > 0xDFFF) throw BadLine{"a high surrogate without its low one: " + text};
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                // Skips the whole second escape: backslash, "u" and four digits.
                i += 6;
            }
            AppendUtf8(out, code);
        } else {
            throw BadLine{std::string("unknown escape \\") + kind + " (\\t, \\\\ and \\uXXXX are known): " + text};
        }
    }
    return out;
}

// True once a command has run, false if no form matches, in which case nothing has been done. The
// word count is part of the match, so "sticker pick" without its address returns false. A "text"
// line of two or more words and a "deco" line of three or more do not come back as false: their
// handlers throw on an unknown verb. `words` must hold at least one word, or at(0) throws
// std::out_of_range.
bool Commands::Run(const std::vector<std::string>& words, const std::string& line, Tamsine::ApplicationOperator& app,
                   Tamsine::Coord::CoordScene* scene) {
    const std::string& command = words.at(0);
    if (command == "sticker" && words.size() == 3 && (words[1] == "pick" || words[1] == "trend")) {
        Sticker(words, scene);
        return true;
    }
    if (command == "sticker" && words.size() == 2 && words[1] == "close") {
        if (!scene || !scene->StampList().IsOpen()) throw BadLine{"sticker close: the sticker picker is not open"};
        scene->StampList().CloseStampView();
        Settle(SettleFrames);
        return true;
    }
    if (command == "balloon" && words.size() == 3 && words[1] == "pick") {
        PickBalloon(words[2], app);
        return true;
    }
    if (command == "text" && words.size() >= 2) {
        Text(words, line, app, scene);
        return true;
    }
    if (command == "deco" && words.size() >= 3) {
        Deco(words, scene);
        return true;
    }
    // The print methods return nothing; the comma operator runs them and then yields true.
    if (command == "print" && words.size() == 2 && words[1] == "decos") return PrintDecos(scene), true;
    if (command == "print" && words.size() == 2 && words[1] == "text") return PrintText(scene), true;
    return false;
}

void Commands::Settle(int frames) {
    for (int i = 0; i < frames; ++i) frame();
}

// For "pick" the third word is the sticker's address itself; for "trend" it is an index into the
// trending page, which is fetched first to get the address. Both end in the same SelectGif call on
// the open picker.
void Commands::Sticker(const std::vector<std::string>& words, Tamsine::Coord::CoordScene* scene) {
    const std::string command = "sticker " + words[1];
    if (!scene) throw BadLine{command + ": the outfit scene is not open"};
    Tamsine::Stamp::Presenter& picker = scene->StampList();
    if (!picker.IsOpen()) throw BadLine{command + ": the sticker picker is not open"};
    std::string url = words[2];
    if (words[1] == "trend") {
        // Read before the request goes out, so a bad index costs no wait.
        const auto index = static_cast<std::size_t>(Integer(words[2], 0, Tamsine::GiphyUtility::Limit - 1));
        // The picker's first page of trending stickers, as it would ask for it.
        Engine::CancellationTokenSource cancel;
        Engine::Task<Tamsine::GiphyPage> page =
            Tamsine::GiphyUtility::Trending(GiphyRequester::Type::Sticker, cancel.Token());
        // Frames run until the page is there, at most MaxReplyFrames of them; a page that is
        // already complete costs none.
        for (int i = 0; i < MaxReplyFrames && !page.IsCompleted(); ++i) frame();
        if (!page.IsCompleted()) {
            // Nothing waits for the page after the throw, so the request is called off first.
            cancel.Cancel();
            throw BadLine{command + ": the GIF service gave no page of trending stickers"};
        }
        if (page.IsFaulted()) throw BadLine{command + ": the GIF service's trending stickers failed"};
        const Tamsine::GiphyPage shown = page.Result();
        // The page can hold fewer stickers than the limit the index was checked against. With 5 on
        // it, index 4 is the last that passes.
        if (index >= shown.urls.size())
            throw BadLine{command + ": the first page has " + std::to_string(shown.urls.size()) + " stickers"};
        url = shown.urls[index];
        // The picker may have gone while the page came.
        if (!picker.IsOpen()) throw BadLine{command + ": the sticker picker closed"};
    }
    picker.SelectGif(url);
    Settle(SettleFrames);
}

// Picks a balloon by its key as a finger would: go to the tab of the balloon's type, find the cell
// that shows the key, scroll to it if needed, and click it. The key is looked up in the table
// first, both to refuse an unknown one and to learn which tab it belongs to.
void Commands::PickBalloon(const std::string& key, Tamsine::ApplicationOperator& app) {
    using Tamsine::UI::CoordBalloon;
    CoordBalloon* picker = FindOpen<CoordBalloon>(*app.Layer());
    if (!picker) throw BadLine{"balloon pick: the balloon picker is not open"};
    const Tamsine::BalloonData* entry = picker->spriteHolder ? picker->spriteHolder->Get(key) : nullptr;
    if (!entry) throw BadLine{"balloon pick: the balloon table has no " + key};
    // The raw pointer is not used after the tab click; later steps ask this reference and handle a
    // picker that has gone.
    Engine::ObjectRef<CoordBalloon> open(picker);
    // The tab is clicked only when another one is showing.
    if (picker->CurrentTabType() != entry->Type) {
        Tamsine::UI::CoordBalloonTab* tab = picker->Tab(entry->Type);
        Tamsine::UI::ExButton* button = tab ? tab->Button() : nullptr;
        if (!button) throw BadLine{"balloon pick: the picker has no tab for " + key};
        fingers.Click(*button);
    }
    // The button of the visible cell whose shown entry bears the key, or null if the picker or its
    // list has gone or no such cell is on screen. It is a lambda because the search runs twice,
    // before and after scrolling, and has to see the rows of that moment.
    const auto shownCell = [&]() -> Tamsine::UI::ExButton* {
        CoordBalloon* still = open.Get();
        Tamsine::UI::CoordBalloonScrollView* list = still ? still->balloonList.Get() : nullptr;
        if (!list) return nullptr;
        for (Tamsine::UI::CoordBalloonItemGroup* row : list->ShownRows())
            for (const auto& item : row->balloonItems) {
                Tamsine::UI::CoordBalloonItem* cell = item.Get();
                if (cell && cell->gameObject()->activeInHierarchy() && cell->Shown() && cell->Shown()->name() == key)
                    return cell->button.Get();
            }
        return nullptr;
    };
    Tamsine::UI::ExButton* cell = shownCell();
    if (!cell) {
        // Below the rows on screen: the list is scrolled to the key's row first.
        CoordBalloon* still = open.Get();
        if (!still) throw BadLine{"balloon pick: the balloon picker closed"};
        const auto& rows = still->CurrentData();
        for (int row = 0; row < rows.Count(); ++row) {
            // Rows of another data type give null here and are passed over; they still count in
            // `row`, which is the index ToIndex takes.
            const auto* data = dynamic_cast<const Tamsine::UI::CoordBalloonItemGroup::Data*>(rows[row].get());
            if (!data) continue;
            for (const Tamsine::BalloonData& balloon : data->BalloonDataList)
                if (balloon.Key == key && still->balloonList && still->balloonList->scrollListView)
                    still->balloonList->scrollListView->ToIndex(row);
        }
        // The search is repeated only after some frames, so that the list can bring up the cells
        // of its new position.
        Settle(SettleFrames);
        cell = shownCell();
    }
    if (!cell) throw BadLine{"balloon pick: the cell of " + key + " does not show"};
    fingers.Click(*cell);
}

// The open text maker, or a BadLine that starts with `command`. A maker that is inactive or being
// destroyed counts as not open. The check holds for the moment of the call, so each command asks
// afresh instead of keeping the reference.
Tamsine::UI::CoordText& Commands::Maker(Tamsine::Coord::CoordScene* scene, const std::string& command) const {
    Tamsine::Coord::CoordPresenter* presenter = scene ? scene->CoordPresenter().Presenter() : nullptr;
    Tamsine::UI::CoordText* maker = presenter ? presenter->FinishPresenter().CoordText() : nullptr;
    if (!maker || maker->gameObject()->IsBeingDestroyed() || !maker->gameObject()->activeInHierarchy())
        throw BadLine{command + ": the text maker is not open"};
    return *maker;
}

// Clicks the button of that name below `root`. The fallback, a direct call on the view, runs only
// if there is no such object or it has no ExButton. A button that exists but is hidden is an error
// and not a case for the fallback, since a user could not press it either.
void Commands::PressNamed(Engine::Transform* root, const std::string& name, const std::function<void()>& fallback) {
    Engine::GameObject* object = CoordSceneFinish::FindNamed(root, name);
    Tamsine::UI::ExButton* button = object ? object->GetComponent<Tamsine::UI::ExButton>() : nullptr;
    if (!button) {
        fallback();
        return Settle(TapSettleFrames);
    }
    if (!object->activeInHierarchy()) throw BadLine{name + " does not show"};
    fingers.Click(*button);
}

// Runs one "text" verb. `line` is needed beside `words` for "type", whose text keeps its blanks;
// the other verbs use the words alone. A known verb with the wrong number of words falls through
// to the throw at the end.
void Commands::Text(const std::vector<std::string>& words, const std::string& line, Tamsine::ApplicationOperator& app,
                    Tamsine::Coord::CoordScene* scene) {
    const std::string& verb = words[1];
    const std::string command = "text " + verb;
    if (verb == "type") {
        // The rest of the line after "type" and one blank, as written.
        const std::size_t at = line.find("type");
        std::string rest = at == std::string::npos ? std::string() : line.substr(at + 4);
        // One blank only is the separator, so "type" followed by two blanks and "hi" types " hi".
        // Blanks at the end stay too, as only line ends are cut.
        if (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.erase(0, 1);
        while (!rest.empty() && (rest.back() == '\r' || rest.back() == '\n')) rest.pop_back();
        // Comes before the maker is looked up and the field touched, so a bad escape leaves the
        // field as it was.
        const std::string text = Unescape(rest);
        Tamsine::UI::CoordText& maker = Maker(scene, command);
        auto* field = maker.gameObject()->GetComponentInChildren<Brivel::Input::NativeEditText>(true);
        if (!field || !input) throw BadLine{command + ": the text maker has no text field"};
        // The text goes in on the native side, addressed by the field's receiver name. False means
        // that no field is known there by that name.
        if (!input->Replace(field->ReceiverName(), text)) throw BadLine{command + ": the maker's field has no native side"};
        return Settle(SettleFrames);
    }
    if (verb == "create" && words.size() == 2) {
        Tamsine::UI::CoordText& maker = Maker(scene, command);
        return PressNamed(maker.transform(), "textCreateBtn", [&maker] { maker.PressCreate(); });
    }
    if (verb == "color" && words.size() == 4) {
        // A rough bound for both numbers; the real one is the length of the panel's lists, which
        // can be checked only once the panel is open.
        const auto fg = static_cast<std::size_t>(Integer(words[2], 0, 1000));
        const auto bg = static_cast<std::size_t>(Integer(words[3], 0, 1000));
        Tamsine::UI::CoordText& maker = Maker(scene, command);
        // An option frame that already shows is left alone, and the button is not pressed a second
        // time.
        if (maker.ShownOptionFrame() != "color")
            PressNamed(maker.transform(), "colorSelectBtn", [&maker] { maker.PressColor(); });
        Tamsine::UI::CoordTextColor* panel = nullptr;
        // The condition looks for the panel before each frame, so one that is already open is
        // found without waiting.
        for (int i = 0; i < MaxPanelFrames && !(panel = FindOpen<Tamsine::UI::CoordTextColor>(*app.Layer())); ++i) frame();
        if (!panel) throw BadLine{command + ": the colour panel did not open"};
        // Frames run between the two taps below, and the panel may close in them.
        Engine::ObjectRef<Tamsine::UI::CoordTextColor> open(panel);
        if (fg >= panel->TextColors().size())
            throw BadLine{command + ": the text colour list has " + std::to_string(panel->TextColors().size()) + " colours"};
        // A balloon's panel has no background list to choose from.
        if (!panel->IsTabHidden() && bg >= panel->BgColors().size())
            throw BadLine{command + ": the background list has " + std::to_string(panel->BgColors().size()) + " colours"};
        // Both indexes have been checked by now, so a bad background index does not leave the text
        // colour changed. If the background tab is hidden, `bg` is neither checked nor used.
        panel->TapTextColor(fg);
        Settle(TapSettleFrames);
        // Asked again after the wait: the background is tapped only if the panel is still there
        // and shows its tab.
        if (Tamsine::UI::CoordTextColor* still = open.Get(); still && !still->IsTabHidden()) {
            still->TapBgColor(bg);
            Settle(TapSettleFrames);
        }
        return;
    }
    if ((verb == "size" || verb == "align") && words.size() == 3) {
        // Wide enough for both verbs. Alignment has one option fewer, which is checked further
        // down: "text align 3" passes here and is refused there.
        const auto index = static_cast<std::int32_t>(Integer(words[2], 0, 3));
        Tamsine::UI::CoordText& maker = Maker(scene, command);
        using OptionType = Tamsine::UI::ICoordTextOption::OptionType;
        const OptionType type = verb == "size" ? OptionType::TextSize : OptionType::TextAlign;
        // The verbs are also the names the maker gives its frames, so they compare directly.
        if (maker.ShownOptionFrame() != verb) {
            if (verb == "size")
                PressNamed(maker.transform(), "sizeSelectBtn", [&maker] { maker.PressSize(); });
            else
                PressNamed(maker.transform(), "alignSelectBtn", [&maker] { maker.PressAlign(); });
        }
        // The open panel of that kind: size and alignment share the view class.
        Tamsine::UI::CoordTextOption* panel = nullptr;
        for (int i = 0; i < MaxPanelFrames && !panel; ++i) {
            // The same walk as FindOpen, which cannot serve here: it stops at the first view of
            // the class, and that may be the other panel. The title tells the two apart.
            for (Tamsine::LayerType layer : app.Layer()->LayerTypes()) {
                Engine::RectTransform* content = app.Layer()->GetContentTransform(layer);
                if (!content) continue;
                for (auto* view : content->gameObject()->GetComponentsInChildren<Tamsine::UI::CoordTextOption>())
                    if (!view->gameObject()->IsBeingDestroyed() && view->gameObject()->activeInHierarchy() &&
                        view->Title() == (type == OptionType::TextSize ? "サイズ" : "配置"))
                        panel = view;
            }
            // No frame runs once the panel is found, so the pointer is still fresh when it is used
            // below.
            if (!panel) frame();
        }
        if (!panel) throw BadLine{command + ": the " + verb + " panel did not open (only a balloon has one)"};
        const std::string button = "option" + std::to_string(index);
        if (index > (type == OptionType::TextSize ? 3 : 2)) throw BadLine{command + ": the panel has no " + button};
        return PressNamed(panel->transform(), button, [panel, index] { panel->Tap(index); });
    }
    throw BadLine{"unknown text command '" + verb + "' or wrong number of words (see --help)"};
}

// The mover of the decoration at position `word` in the picture's list, the same number PrintDecos
// prints. It throws if the number is outside the list, if the decoration has no active object with
// a Dragger, or, with `mustBeCurrent`, if another decoration is selected.
Tamsine::Dragger& Commands::MoverAt(Tamsine::Coord::CoordScene* scene, const std::string& word,
                                    const std::string& command, bool mustBeCurrent) {
    // The screen it returns is not used here. The call has to stay ahead of the next lines, which
    // dereference `scene` without a test of their own.
    fingers.Screen(scene, command);
    const auto& items = scene->Model()->Coord().DecoModel().DecoItems();
    const auto index = static_cast<std::size_t>(Integer(word, 0, std::numeric_limits<std::int32_t>::max()));
    if (index >= items.size())
        throw BadLine{command + ": no decoration " + word + " (the picture has " + std::to_string(items.size()) + ")"};
    Engine::GameObject* object = items[index].SceneObject.Get();
    Tamsine::Dragger* mover = object ? object->GetComponent<Tamsine::Dragger>() : nullptr;
    if (!mover || !object->activeInHierarchy()) throw BadLine{command + ": decoration " + word + " has no mover on the screen"};
    // Only the selected decoration follows a finger; a tap selects one.
    if (mustBeCurrent && Tamsine::Dragger::Current() != mover)
        throw BadLine{command + ": decoration " + word + " is not the current one (tap it first)"};
    return *mover;
}

// Drag and remove need the decoration to be the current one, so a script taps it first; tap takes
// any that has a mover on the screen. Each verb makes sure of an event system before it sends its
// gesture.
void Commands::Deco(const std::vector<std::string>& words, Tamsine::Coord::CoordScene* scene) {
    const std::string& verb = words[1];
    const std::string command = "deco " + verb;
    if (verb == "drag" && words.size() == 5) {
        // Both numbers are read before the decoration is looked up, so a malformed one is reported
        // first and nothing moves.
        const float x = Number(words[3], 1e5, command);
        const float y = Number(words[4], 1e5, command);
        Tamsine::Dragger& mover = MoverAt(scene, words[2], command, true);
        fingers.EnsureEventSystem();
        return fingers.Drag(mover, x, y, nullptr);
    }
    if (verb == "tap" && words.size() == 3) {
        Tamsine::Dragger& mover = MoverAt(scene, words[2], command, false);
        fingers.EnsureEventSystem();
        fingers.Tap(mover);
        return Settle(SettleFrames);
    }
    if (verb == "remove" && words.size() == 3) {
        Tamsine::Dragger& mover = MoverAt(scene, words[2], command, true);
        Tamsine::UI::CoordConfirm& screen = fingers.Screen(scene, command);
        Engine::GameObject* remover = screen.remover.Get();
        if (!remover) throw BadLine{command + ": the finish screen has no decoration remover"};
        fingers.EnsureEventSystem();
        // Removal is a drag as well: the offsets are zero and the remover object is passed as the
        // target, where a plain drag passes null.
        return fingers.Drag(mover, 0, 0, remover);
    }
    throw BadLine{"unknown deco command '" + verb + "' or wrong number of words (see --help)"};
}

// One line for each decoration in list order, and no line for a picture without any. The number
// after "deco" is the one the deco commands take.
void Commands::PrintDecos(Tamsine::Coord::CoordScene* scene) {
    if (!scene || !scene->Model()) throw BadLine{"print decos: the outfit scene is not open"};
    const auto& items = scene->Model()->Coord().DecoModel().DecoItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Tamsine::Coord::DecoItem& item = items[i];
        // Stands in for a missing or empty id, so the line keeps its number of fields. Only
        // balloons and gifs can have an id here.
        std::string id = "-";
        if (item.DecoType == Tamsine::Coord::DecoType::Balloon && item.BalloonKey && !item.BalloonKey->empty())
            id = *item.BalloonKey;
        else if (item.DecoType == Tamsine::Coord::DecoType::Giphy && item.Value && !item.Value->empty())
            id = *item.Value;
        // A gif's Value is printed as its id, so its text stays empty. For the other kinds Value
        // is the text; a balloon has both, with its key as the id.
        const bool hasText = item.DecoType != Tamsine::Coord::DecoType::Giphy;
        print("deco " + std::to_string(i) + " " + KindName(item.DecoType) + " " + id + " x=" + Fixed(item.Position.x) +
              " y=" + Fixed(item.Position.y) + " scale=" + Fixed(item.Scale) + " rot=" + Fixed(item.Rotate) +
              " text=" + JsonText(hasText ? item.Value.value_or("") : "") + " flip=" + Bool(item.IsFlip) +
              " uid=" + item.Id);
    }
}

// Prints the open maker's text and state on one line; without an open maker it throws.
void Commands::PrintText(Tamsine::Coord::CoordScene* scene) {
    Tamsine::UI::CoordText& maker = Maker(scene, "print text");
    const std::string& frameShown = maker.ShownOptionFrame();
    // The keyboard's height in screen units, rounded to a whole number, and 0 while the field has
    // no focus. A height of 1920 and a ratio of 0.4 would give 768.
    const int keyboard = maker.IsEditTextFocused()
                             ? static_cast<int>(std::lround(Engine::Screen::height() * Engine::TouchScreenKeyboard::heightRatio()))
                             : 0;
    // "create" is 1 only when the button is both enabled and interactable.
    print("text " + JsonText(maker.Text()) + " create=" + Bool(maker.IsCreateEnabled() && maker.IsCreateInteractable()) +
          " panel=" + (frameShown.empty() ? std::string("none") : frameShown) + " keyboard=" + std::to_string(keyboard));
}

// Keeps one hashtag subscription on the text maker that is open now. Repeated calls cost only the
// lookup while the same maker stays open; a change of maker drops the old subscription and starts
// a new one.
void Commands::Poll(Tamsine::ApplicationOperator& app) {
    // Found on the layers: asking the scene for its presenter would build one.
    Tamsine::UI::CoordText* maker = app.Layer() ? FindOpen<Tamsine::UI::CoordText>(*app.Layer()) : nullptr;
    // Makers are compared by instance id, with 0 for none. A pointer would not do, since a new
    // maker can land at the address of a destroyed one.
    const std::int32_t id = maker ? maker->GetInstanceID() : 0;
    if (id == watchedMaker) return;
    watch.Dispose();
    // Stored before the return for a closed maker, so that closing is remembered too: ids 42, 0,
    // 57 subscribe, drop and subscribe again.
    watchedMaker = id;
    if (!maker) return;
    // What the presenter searches: the watcher's text less its "#".
    watch = maker->HashTagTextChangedObservable().Subscribe([print = print](const std::string& text) {
        // Only the first "#" is cut: "#cat" prints as "cat", "##cat" as "#cat", and text without
        // one as it is. The handler uses its own copy of `print` and does not reach back into this
        // object.
        print("hashtag search " + (text.starts_with('#') ? text.substr(1) : text));
    });
}

}  // namespace Tools::CoordSceneDeco
