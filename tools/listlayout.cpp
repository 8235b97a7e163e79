// listlayout: runs a script against a recycling list or grid on a headless scroll view and prints
// what the layout does.
//
//   listlayout < SCRIPT
//
// One command per line; each is echoed as "> COMMAND" and followed by one frame of 1/60 s.
// Settings, before init:
//   viewport W H                  the viewport's size (300 300); its pivot is its top-left corner
//   list vertical|horizontal [reverse] [loop] [topanchor] [autoresize]
//   grid [horizontal] [autoresize]
//   padding L R T B | spacing S | spacing2 S
//   cellsize W H                  the cell template's size and the default element size (100 100)
//   itemsize ID W H               with autoresize, a cell showing data ID takes that size
//   scrollrect [snap] [threshold T]   adds the snapping scroll rect
// Data:   init N (data 0..N-1, Initialize, four frames) | data ID... | forcedata ID... | hide ID...
// Moves:  scroll X Y | begindrag | enddrag | snapmove INDEX DURATION | frames N
// Queries: print | pos INDEX | loopindex INDEX | center
// Reload notifications print "reload DX DY" when they fire. Numbers print in the shortest form that
// reads back as the same float. Exit codes: 0 done, 1 the engine failed, 2 a malformed command or
// argument.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <exception>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/core/Vector2.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/ScrollRect.h"
#include "framework/ui/IListItem.h"
#include "framework/ui/LayoutGroup.h"
#include "framework/ui/LayoutGroupGrid.h"
#include "framework/ui/LayoutGroupList.h"
#include "framework/ui/LayoutGroupScrollRect.h"
#include "tools/ToolSupport.h"

namespace {

using Engine::Vector2;

constexpr const char* Usage =
    "usage: listlayout < SCRIPT\n"
    "Runs a script (one command per line, on stdin) against a recycling list or grid on a headless\n"
    "scroll view. Each command is echoed as \"> COMMAND\" and followed by one frame of 1/60 s.\n"
    "settings (before init):\n"
    "  viewport W H            viewport size, pivot at its top-left corner (default 300 300)\n"
    "  list vertical|horizontal [reverse] [loop] [topanchor] [autoresize]\n"
    "  grid [horizontal] [autoresize]\n"
    "  padding L R T B         spacing S         spacing2 S\n"
    "  cellsize W H            cell template size and default element size (default 100 100)\n"
    "  itemsize ID W H         with autoresize, a cell showing data ID takes that size\n"
    "  scrollrect [snap] [threshold T]\n"
    "data:    init N | data ID... | forcedata ID... | hide ID...\n"
    "moves:   scroll X Y | begindrag | enddrag | snapmove INDEX DURATION | frames N\n"
    "queries: print | pos INDEX | loopindex INDEX | center\n"
    "Cells are anchored at their upper-left corner (lower-left in a reverse vertical list,\n"
    "upper-right in a reverse horizontal one). Exit codes: 0 done, 1 engine failure, 2 malformed.\n";

// Bounds that keep a script's numbers within what a layout can hold.
constexpr int MaxElements = 1000000;
constexpr int MaxFrames = 1000000;
constexpr float MaxLength = 1.0e7f;
constexpr int MaxPadding = 10000000;

struct UsageError {
    std::string message;
};

[[noreturn]] void Malformed(const std::string& message) { throw UsageError{message}; }

// The shortest digits that read back as the same float, written out in full between 1e-6 and 1e21
// (100000, not 1e+05) and with an exponent outside; zero of either sign is "0".
std::string Number(float value) {
    if (value == 0) return "0";
    char buffer[64];
    const float magnitude = std::abs(value);
    const auto format =
        magnitude >= 1e-6f && magnitude < 1e21f ? std::chars_format::fixed : std::chars_format::scientific;
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format);
    return std::string(buffer, result.ptr);
}

int ParseInt(const std::string& text, const char* what, long long min, long long max) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (text.empty() || result.ec != std::errc() || result.ptr != end)
        Malformed("'" + text + "' is not a whole number (" + what + ")");
    if (value < min || value > max)
        Malformed(std::string(what) + " " + text + " is out of range " + std::to_string(min) + ".." +
                  std::to_string(max));
    return static_cast<int>(value);
}

float ParseFloat(const std::string& text, const char* what, float min, float max) {
    float value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') ++begin;
    const auto result = std::from_chars(begin, end, value);
    if (begin == end || result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
        Malformed("'" + text + "' is not a number (" + what + ")");
    if (value < min || value > max)
        Malformed(std::string(what) + " " + text + " is out of range " + Number(min) + ".." + Number(max));
    return value;
}

// What the cells show, shared by every cell.
struct DataSet {
    std::vector<int> ids;
    std::set<int> hidden;
    std::map<int, Vector2> sizes;
    bool autoResize = false;
    Vector2 cellSize{100, 100};
};

// A cell that shows one data id; with autoresize it takes the id's size when filled.
class ListCell final : public Engine::MonoBehaviour, public Brivel::UI::IListItem {
public:
    const DataSet* data = nullptr;
    int shownId = -1;
    bool holding = false;

    Engine::RectTransform* RectTransform() override { return dynamic_cast<Engine::RectTransform*>(transform()); }

    bool UpdateData(int index) override {
        holding = index >= 0 && static_cast<std::size_t>(index) < data->ids.size();
        if (!holding) return false;
        shownId = data->ids[static_cast<std::size_t>(index)];
        if (data->autoResize) {
            const auto size = data->sizes.find(shownId);
            RectTransform()->SetSizeDelta(size != data->sizes.end() ? size->second : data->cellSize);
        }
        return !data->hidden.contains(shownId);
    }

    void Release() override {}

    bool DataEquals(int index) override {
        return holding && index >= 0 && static_cast<std::size_t>(index) < data->ids.size() &&
               data->ids[static_cast<std::size_t>(index)] == shownId;
    }
};

struct Settings {
    Vector2 viewport{300, 300};
    bool grid = false;
    bool horizontal = false;
    bool reverse = false;
    bool loop = false;
    bool topAnchor = false;
    Engine::RectOffset padding;
    float spacing = 0;
    float spacing2 = 0;
    bool scrollRect = false;
    bool snap = false;
    std::optional<float> threshold;
};

class Script {
public:
    // Parses one command; the returned action runs it and gives the frames to run after it.
    std::function<int()> Parse(const std::vector<std::string>& words);

private:
    void NeedSetup(const std::string& command) const {
        if (group) Malformed(command + " is a setting and must come before init");
    }
    void NeedInit(const std::string& command) const {
        if (!group) Malformed(command + " needs init first");
    }
    static void Arity(const std::vector<std::string>& words, std::size_t count) {
        if (words.size() != count + 1)
            Malformed(words[0] + " takes " + std::to_string(count) + " argument" + (count == 1 ? "" : "s"));
    }
    std::vector<int> Ids(const std::vector<std::string>& words) const;

    std::function<int()> ParseList(const std::vector<std::string>& words);
    std::function<int()> ParseGrid(const std::vector<std::string>& words);
    std::function<int()> ParseScrollRect(const std::vector<std::string>& words);

    void Build(int elementCount);
    void Print() const;
    void SendDrag(bool begin);

    Settings settings;
    DataSet data;
    Engine::GameObject* scrollObject = nullptr;
    Engine::ScrollRect* scroll = nullptr;
    Engine::RectTransform* content = nullptr;
    Brivel::UI::LayoutGroup* group = nullptr;
    Brivel::UI::LayoutGroupScrollRect* snapper = nullptr;
};

std::vector<int> Script::Ids(const std::vector<std::string>& words) const {
    if (words.size() - 1 > static_cast<std::size_t>(MaxElements))
        Malformed(words[0] + " takes at most " + std::to_string(MaxElements) + " ids");
    std::vector<int> ids;
    ids.reserve(words.size() - 1);
    for (std::size_t i = 1; i < words.size(); ++i) ids.push_back(ParseInt(words[i], "id", INT32_MIN, INT32_MAX));
    return ids;
}

std::function<int()> Script::Parse(const std::vector<std::string>& words) {
    const std::string& command = words[0];
    if (command == "viewport") {
        NeedSetup(command);
        Arity(words, 2);
        const Vector2 size(ParseFloat(words[1], "width", 0, MaxLength), ParseFloat(words[2], "height", 0, MaxLength));
        return [this, size] { settings.viewport = size; return 1; };
    }
    if (command == "list") return ParseList(words);
    if (command == "grid") return ParseGrid(words);
    if (command == "padding") {
        NeedSetup(command);
        Arity(words, 4);
        Engine::RectOffset padding(ParseInt(words[1], "left", -MaxPadding, MaxPadding),
                                   ParseInt(words[2], "right", -MaxPadding, MaxPadding),
                                   ParseInt(words[3], "top", -MaxPadding, MaxPadding),
                                   ParseInt(words[4], "bottom", -MaxPadding, MaxPadding));
        return [this, padding] { settings.padding = padding; return 1; };
    }
    if (command == "spacing" || command == "spacing2") {
        NeedSetup(command);
        Arity(words, 1);
        const float value = ParseFloat(words[1], command.c_str(), -MaxLength, MaxLength);
        const bool second = command == "spacing2";
        return [this, value, second] {
            (second ? settings.spacing2 : settings.spacing) = value;
            return 1;
        };
    }
    if (command == "cellsize") {
        NeedSetup(command);
        Arity(words, 2);
        const Vector2 size(ParseFloat(words[1], "width", 0, MaxLength), ParseFloat(words[2], "height", 0, MaxLength));
        return [this, size] { data.cellSize = size; return 1; };
    }
    if (command == "itemsize") {
        NeedSetup(command);
        Arity(words, 3);
        const int id = ParseInt(words[1], "id", INT32_MIN, INT32_MAX);
        const Vector2 size(ParseFloat(words[2], "width", 0, MaxLength), ParseFloat(words[3], "height", 0, MaxLength));
        return [this, id, size] {
            data.sizes[id] = size;
            return 1;
        };
    }
    if (command == "scrollrect") return ParseScrollRect(words);
    if (command == "init") {
        NeedSetup(command);
        Arity(words, 1);
        const int count = ParseInt(words[1], "element count", 0, MaxElements);
        return [this, count] {
            Build(count);
            return 4;
        };
    }
    if (command == "data" || command == "forcedata") {
        NeedInit(command);
        std::vector<int> ids = Ids(words);
        const bool force = command == "forcedata";
        return [this, ids = std::move(ids), force]() mutable {
            data.ids = std::move(ids);
            const int count = static_cast<int>(data.ids.size());
            if (force)
                group->ForceUpdateElementCount(count);
            else
                group->UpdateElementCount(count);
            return 1;
        };
    }
    if (command == "hide") {
        NeedInit(command);
        std::vector<int> ids = Ids(words);
        return [this, ids = std::move(ids)] {
            data.hidden = std::set<int>(ids.begin(), ids.end());
            return 1;
        };
    }
    if (command == "scroll") {
        NeedInit(command);
        Arity(words, 2);
        const Vector2 position(ParseFloat(words[1], "x", -MaxLength * 100, MaxLength * 100),
                               ParseFloat(words[2], "y", -MaxLength * 100, MaxLength * 100));
        return [this, position] {
            content->SetAnchoredPosition(position);
            scroll->StopMovement();
            return 1;
        };
    }
    if (command == "begindrag" || command == "enddrag") {
        NeedInit(command);
        Arity(words, 0);
        const bool begin = command == "begindrag";
        return [this, begin] {
            SendDrag(begin);
            return 1;
        };
    }
    if (command == "snapmove") {
        NeedInit(command);
        Arity(words, 2);
        if (!snapper) Malformed("snapmove needs the scrollrect setting");
        const int index = ParseInt(words[1], "index", INT32_MIN, INT32_MAX);
        const float duration = ParseFloat(words[2], "duration", 0, 3600);
        return [this, index, duration] {
            snapper->SnapMove(index, duration);
            return 1;
        };
    }
    if (command == "frames") {
        NeedInit(command);
        Arity(words, 1);
        const int frames = ParseInt(words[1], "frame count", 0, MaxFrames);
        return [frames] { return frames; };
    }
    if (command == "print") {
        NeedInit(command);
        Arity(words, 0);
        return [this] {
            Print();
            return 1;
        };
    }
    if (command == "pos") {
        NeedInit(command);
        Arity(words, 1);
        const int index = ParseInt(words[1], "index", INT32_MIN, INT32_MAX);
        return [this, index] {
            const Engine::Rect r = group->GetLocalPosition(index);
            std::cout << "pos " << index << ' ' << Number(r.x()) << ' ' << Number(r.y()) << ' ' << Number(r.width())
                      << ' ' << Number(r.height()) << '\n';
            return 1;
        };
    }
    if (command == "loopindex") {
        NeedInit(command);
        Arity(words, 1);
        const int index = ParseInt(words[1], "index", INT32_MIN, INT32_MAX);
        return [this, index] {
            const auto position = group->LoopIndex(index);
            std::cout << "loopindex " << index << ' ' << position.dataIndex << ' ' << position.loops << ' '
                      << position.sign << '\n';
            return 1;
        };
    }
    if (command == "center") {
        NeedInit(command);
        Arity(words, 0);
        return [this] {
            int index = 0;
            const Engine::Rect r = group->GetCenterElementRect(index);
            std::cout << "center " << index << ' ' << Number(r.x()) << ' ' << Number(r.y()) << ' ' << Number(r.width())
                      << ' ' << Number(r.height()) << '\n';
            return 1;
        };
    }
    Malformed("unknown command '" + command + "'");
}

std::function<int()> Script::ParseList(const std::vector<std::string>& words) {
    NeedSetup("list");
    if (words.size() < 2 || (words[1] != "vertical" && words[1] != "horizontal"))
        Malformed("list needs vertical or horizontal first");
    Settings next = settings;
    next.grid = false;
    next.horizontal = words[1] == "horizontal";
    next.reverse = next.loop = next.topAnchor = false;
    bool autoResize = false;
    std::set<std::string> seen;
    for (std::size_t i = 2; i < words.size(); ++i) {
        const std::string& flag = words[i];
        if (!seen.insert(flag).second) Malformed("list flag '" + flag + "' given twice");
        if (flag == "reverse")
            next.reverse = true;
        else if (flag == "loop")
            next.loop = true;
        else if (flag == "topanchor")
            next.topAnchor = true;
        else if (flag == "autoresize")
            autoResize = true;
        else
            Malformed("unknown list flag '" + flag + "'");
    }
    return [this, next, autoResize] {
        settings = next;
        data.autoResize = autoResize;
        return 1;
    };
}

std::function<int()> Script::ParseGrid(const std::vector<std::string>& words) {
    NeedSetup("grid");
    Settings next = settings;
    next.grid = true;
    next.horizontal = next.reverse = next.loop = next.topAnchor = false;
    bool autoResize = false;
    std::set<std::string> seen;
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& flag = words[i];
        if (!seen.insert(flag).second) Malformed("grid flag '" + flag + "' given twice");
        if (flag == "horizontal")
            next.horizontal = true;
        else if (flag == "autoresize")
            autoResize = true;
        else
            Malformed("unknown grid flag '" + flag + "'");
    }
    return [this, next, autoResize] {
        settings = next;
        data.autoResize = autoResize;
        return 1;
    };
}

std::function<int()> Script::ParseScrollRect(const std::vector<std::string>& words) {
    NeedSetup("scrollrect");
    bool snap = false;
    std::optional<float> threshold;
    for (std::size_t i = 1; i < words.size(); ++i) {
        if (words[i] == "snap" && !snap) {
            snap = true;
        } else if (words[i] == "threshold" && !threshold) {
            if (i + 1 >= words.size()) Malformed("threshold needs a value");
            threshold = ParseFloat(words[++i], "threshold", -MaxLength, MaxLength);
        } else {
            Malformed("unexpected scrollrect argument '" + words[i] + "'");
        }
    }
    return [this, snap, threshold] {
        settings.scrollRect = true;
        settings.snap = snap;
        settings.threshold = threshold;
        return 1;
    };
}

void Script::Build(int elementCount) {
    data.ids.resize(static_cast<std::size_t>(elementCount));
    for (int i = 0; i < elementCount; ++i) data.ids[static_cast<std::size_t>(i)] = i;

    // Built inactive so the scroll rect's settings are in place when it wakes.
    scrollObject = Engine::GameObject::CreateUI("scroll");
    scrollObject->SetActive(false);
    auto* scrollRect = static_cast<Engine::RectTransform*>(scrollObject->transform());
    scrollRect->SetAnchorMin({0, 1});
    scrollRect->SetAnchorMax({0, 1});
    scrollRect->SetPivot({0, 1});
    scrollRect->SetSizeDelta(settings.viewport);
    scroll = scrollObject->AddComponent<Engine::ScrollRect>();
    scroll->SetHorizontal(settings.horizontal);
    scroll->SetVertical(!settings.horizontal);

    Engine::GameObject* viewportObject = Engine::GameObject::CreateUI("viewport", scrollObject->transform());
    auto* viewport = static_cast<Engine::RectTransform*>(viewportObject->transform());
    viewport->SetAnchorMin({0, 0});
    viewport->SetAnchorMax({1, 1});
    viewport->SetPivot({0, 1});
    viewport->SetSizeDelta({0, 0});
    viewport->SetAnchoredPosition({0, 0});

    Engine::GameObject* contentObject = Engine::GameObject::CreateUI("content", viewport);
    content = static_cast<Engine::RectTransform*>(contentObject->transform());
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({0, 1});
    content->SetPivot({0, 1});
    content->SetSizeDelta({0, 0});

    if (settings.grid) {
        auto* grid = contentObject->AddComponent<Brivel::UI::LayoutGroupGrid>();
        grid->spacing2 = settings.spacing2;
        group = grid;
    } else {
        auto* list = contentObject->AddComponent<Brivel::UI::LayoutGroupList>();
        list->topAnchor = settings.topAnchor;
        group = list;
    }
    group->autoResize = data.autoResize;
    group->padding = settings.padding;
    group->spacing = settings.spacing;
    group->reverse = settings.reverse;
    group->loop = settings.loop;
    if (settings.reverse)
        group->anchor = settings.horizontal ? Engine::TextAnchor::UpperRight : Engine::TextAnchor::LowerLeft;

    scroll->SetViewport(viewport);
    scroll->SetContent(content);
    if (settings.scrollRect) {
        snapper = scrollObject->AddComponent<Brivel::UI::LayoutGroupScrollRect>();
        snapper->snap = settings.snap;
        if (settings.threshold) snapper->threshold = *settings.threshold;
        snapper->ReloadObservable().Subscribe([](Vector2 direction) {
            std::cout << "reload " << Number(direction.x) << ' ' << Number(direction.y) << '\n';
        });
    }
    scrollObject->SetActive(true);

    const DataSet* shared = &data;
    group->Initialize(settings.horizontal, !settings.horizontal, viewport, elementCount, data.cellSize, [shared] {
        Engine::GameObject* cellObject = Engine::GameObject::CreateUI("cell");
        static_cast<Engine::RectTransform*>(cellObject->transform())->SetSizeDelta(shared->cellSize);
        auto* cell = cellObject->AddComponent<ListCell>();
        cell->data = shared;
        return static_cast<Brivel::UI::IListItem*>(cell);
    });
}

void Script::SendDrag(bool begin) {
    Engine::PointerEventData eventData;
    eventData.SetButton(Engine::PointerEventData::InputButton::Left);
    if (begin)
        Engine::ExecuteEvents::Execute(scrollObject, eventData, Engine::ExecuteEvents::beginDragHandler);
    else
        Engine::ExecuteEvents::Execute(scrollObject, eventData, Engine::ExecuteEvents::endDragHandler);
}

void Script::Print() const {
    const Engine::Rect contentRect = content->rect();
    std::cout << "content " << Number(contentRect.width()) << ' ' << Number(contentRect.height()) << '\n';
    const Vector2 anchored = content->anchoredPosition();
    std::cout << "anchored " << Number(anchored.x) << ' ' << Number(anchored.y) << '\n';
    std::cout << "range " << group->renderingMin() << ' ' << group->renderingMax() << '\n';
    std::cout << "effective " << (group->EffectiveScroll() ? "true" : "false") << '\n';
    if (const auto* grid = dynamic_cast<const Brivel::UI::LayoutGroupGrid*>(group))
        std::cout << "columns " << grid->ColumnCount() << " padding " << grid->padding.left << ' '
                  << grid->padding.right << '\n';
    for (const auto& [index, item] : group->activeItems()) {
        const auto* cell = dynamic_cast<const ListCell*>(item);
        Engine::RectTransform* rect = item->RectTransform();
        const Vector2 position = rect->anchoredPosition();
        const Engine::Rect bounds = rect->rect();
        std::cout << "cell " << index << ' ' << (cell && cell->holding ? cell->shownId : -1) << ' '
                  << Number(position.x) << ' ' << Number(position.y) << ' ' << Number(bounds.width()) << ' '
                  << Number(bounds.height()) << ' ' << (rect->gameObject()->activeSelf() ? "active" : "inactive")
                  << '\n';
    }
    std::cout << "pool " << group->poolCount() << '\n';
    if (snapper)
        std::cout << "scrollrect moving " << (snapper->Moving() ? "true" : "false") << " index " << snapper->Index()
                  << '\n';
}

std::string Trimmed(const std::string& line) {
    const auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = line.find_last_not_of(" \t\r");
    return line.substr(first, last - first + 1);
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << Usage;
            return 0;
        }
        std::cerr << "listlayout: unknown option '" << arg << "' (see --help)\n";
        return 2;
    }

    Engine::TestClock clock;
    Script script;
    std::string line;
    int lineNumber = 0;
    try {
        while (std::getline(std::cin, line)) {
            ++lineNumber;
            const std::string command = Trimmed(line);
            if (command.empty()) continue;
            const std::function<int()> action = script.Parse(Tools::Words(command));
            std::cout << "> " << command << '\n';
            const int frames = action();
            clock.AdvanceFrames(frames);
        }
    } catch (const UsageError& error) {
        std::cout.flush();
        std::cerr << "listlayout: line " << lineNumber << ": " << error.message << '\n';
        return 2;
    } catch (const Engine::Exception& error) {
        std::cout.flush();
        std::cerr << "listlayout: line " << lineNumber << ": " << error.Message() << '\n';
        return 1;
    } catch (const std::exception& error) {
        std::cout.flush();
        std::cerr << "listlayout: line " << lineNumber << ": " << error.what() << '\n';
        return 1;
    }
    std::cout.flush();
    return 0;
}
