// The asynclist scene: a virtualised list over a collection the script edits.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/rx/ReactiveCollection.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"
#include "framework/ui/AsyncScrollListView/AsyncListLoadingItem.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "framework/ui/AsyncScrollListView/VerticalScroller.h"
#include "tools/uikit-probe/Scenes.h"

namespace UikitProbe {

namespace {

using Brivel::AsyncScrollListView::AsyncListCellView;
using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::AsyncListLoadingItem;
using Brivel::AsyncScrollListView::AsyncScrollListView;
using Brivel::AsyncScrollListView::RowKind;
using Brivel::AsyncScrollListView::ScrollPos;
using Brivel::AsyncScrollListView::VerticalScroller;

// LoadingCell sets no height itself, so loading rows start at the template's height, which is this
// one, whatever height the script gave.
constexpr float LoadingRowHeight = 60;
// Upper limit for a row's height and also, through ViewOption, for the view height, the cell space
// and both paddings.
constexpr float MaxRowHeight = 100000;

// A record of kind A or B: its cell is as tall as it says.
template <char Letter>
class SizedRow final : public AsyncListItemData {
public:
    SizedRow(std::uint64_t id, float height) : AsyncListItemData(id), height(height) {}
    // Constant for the record's life: a script changes a row's height by putting a new record in
    // its place with replace.
    const float height;
};

// The letter ties a cell to its record: SizedCell<'A'> names SizedRow<'A'> as its data type, so A
// and B are two separate kinds, each with its own template and its own idle cells in the printout.
template <char Letter>
class SizedCell final : public AsyncListCellView {
public:
    // Null until CellTemplateOf fills it in right after adding the component. UpdateData uses it
    // unchecked, so a cell has to be built through that template.
    Harness* harness = nullptr;

    RowKind DataType() const override { return RowKind::Of<SizedRow<Letter>>(); }
    void OnCreate() override {}
    // Nothing is awaited here, so once started the bind runs to its end in one go: event first,
    // then height, then rebuild. The record must not be null, since its id is read before the cast
    // result is tested.
    Engine::Task<void> UpdateData(std::shared_ptr<AsyncListItemData> record) override {
        // Gives null for a record of another type. The bind is still reported then, but the cell
        // keeps the height it had.
        auto* row = dynamic_cast<SizedRow<Letter>*>(record.get());
        harness->Event("bind " + std::to_string(currentIndex) + " " + std::to_string(record->id));
        // Has to come before ForceRebuild, so that the rebuild works with this row's height and
        // not with that of the row the cell showed before.
        if (row) RectTransform()->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, row->height);
        ForceRebuild();
        co_return;
    }
};

// Adds the bind event to the framework's loading item and leaves the rest of the binding to the
// base class.
class LoadingCell final : public AsyncListLoadingItem {
public:
    Harness* harness = nullptr;

    Engine::Task<void> UpdateData(std::shared_ptr<AsyncListItemData> record) override {
        // Reads the record before the next statement moves it away; after that move the pointer
        // must not be used here.
        harness->Event("bind " + std::to_string(currentIndex) + " " + std::to_string(record->id));
        // The base class's task is held in a local, so it lives in the coroutine frame for as long
        // as the wait lasts.
        auto done = AsyncListLoadingItem::UpdateData(std::move(record));
        co_await done;
    }
};

// Wraps a factory that makes one cell object under the parent it is given. It may run long after
// this call, so it holds the harness by reference and the name as a bare pointer: the harness must
// outlive the template, and the name should be a string literal.
template <class Cell>
AsyncScrollListView::CellTemplate CellTemplateOf(Harness& harness, const char* name, Engine::Color color, float height) {
    return AsyncScrollListView::CellTemplate([&harness, name, color, height](Engine::Transform* parent) {
        Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
        auto* rect = static_cast<Engine::RectTransform*>(go->transform());
        // Only a starting height for A and B cells, whose UpdateData sets the record's own: a cell
        // made 100 high for the row A:7:120 becomes 120 at its first bind.
        rect->SetSizeDelta({0, height});
        go->AddComponent<Engine::Image>()->SetColor(color);
        go->AddComponent<Cell>()->harness = &harness;
        return go;
    });
}

// Drives the list from script words. Edits go to the bound collection, scrolling goes to the list
// or the scroller, and Print reads the outcome back from the live cells, so what is printed is
// what the view did and not what was asked of it.
class AsyncListScene final : public Scene {
public:
    AsyncListScene(Harness& harness, float viewHeight, float space, std::optional<std::pair<float, float>> padding)
        : harness_(harness) {
        Engine::GameObject* go = Engine::GameObject::CreateUI("List", harness.Canvas());
        // Woken once its fields are set, as a template's objects are.
        go->SetActive(false);
        auto* view = static_cast<Engine::RectTransform*>(go->transform());
        Harness::Place(view, 0, 0, Harness::ReferenceWidth, viewHeight);
        go->AddComponent<Engine::Image>()->SetColor({0.1f, 0.1f, 0.1f, 1});
        go->AddComponent<Engine::RectMask2D>();
        Engine::GameObject* contentObject = Engine::GameObject::CreateUI("Content", view);
        auto* content = static_cast<Engine::RectTransform*>(contentObject->transform());
        // The content is as wide as the view and starts with no height, since no rows are bound
        // yet.
        content->SetSizeDelta({Harness::ReferenceWidth, 0});

        scroller_ = go->AddComponent<VerticalScroller>();
        scroller_->view = view;
        scroller_->content = content;
        list_ = go->AddComponent<AsyncScrollListView>();
        list_->verticalScroller = scroller_;
        list_->cellSpace = space;
        // Explicit padding replaces the use of the cell space as padding. With 10 and 20,
        // topPadding is 10 and bottomPadding 20; without the option the list's own defaults stay.
        if (padding) {
            list_->useCellSpaceAsPadding = false;
            list_->topPadding = padding->first;
            list_->bottomPadding = padding->second;
        }
        // One template for each kind of record ParseRow can make. A new kind needs a template
        // here, an entry in Kinds() and a branch in ParseRow.
        list_->registerCellViewList = {
            CellTemplateOf<SizedCell<'A'>>(harness, "A", {1, 1, 1, 1}, 100),
            CellTemplateOf<SizedCell<'B'>>(harness, "B", {0.68f, 0.85f, 0.9f, 1}, 100),
            CellTemplateOf<LoadingCell>(harness, "L", {0.5f, 0.5f, 0.5f, 1}, LoadingRowHeight),
        };
        // Both subscriptions are made while the object is still inactive, so events raised from
        // its waking onwards reach the script.
        subscriptions_.Add(list_->OnCreateObs().Subscribe(
            [this](AsyncListCellView* cell) { harness_.Event("create " + KindName(cell->DataType())); }));
        // The pair holds the record first and the cell showing it second: the index comes from the
        // cell, the id from the record.
        subscriptions_.Add(list_->OnDisplayObs().Subscribe([this](const auto& shown) {
            harness_.Event("display " + std::to_string(shown.second->currentIndex) + " " + std::to_string(shown.first->id));
        }));
        go->SetActive(true);
    }

    // Expects at least one word, the command itself. A command it does not know gives nullopt; bad
    // arguments throw ScriptError.
    std::optional<int> Command(const std::vector<std::string>& words) override {
        const std::string& command = words[0];
        if (command == "bind") {
            // Index of the first row word. In "bind top A:1:80 B:2:120" the position word moves it
            // to 2; in "bind A:1:80" it stays 1 and the position is None. With no rows at all an
            // empty collection is bound, which counts as bound for later inserts.
            std::size_t first = 1;
            ScrollPos position = ScrollPos::None;
            if (words.size() > 1 && (words[1] == "top" || words[1] == "bottom" || words[1] == "none")) {
                position = words[1] == "top" ? ScrollPos::Top : words[1] == "bottom" ? ScrollPos::Bottom : ScrollPos::None;
                first = 2;
            }
            std::vector<AsyncScrollListView::Record> rows;
            // All rows are parsed before collection_ is assigned, so a bad row leaves the earlier
            // binding as it was.
            for (std::size_t i = first; i < words.size(); ++i) rows.push_back(ParseRow(words[i]));
            collection_ = AsyncScrollListView::Collection(std::move(rows));
            list_->ReloadAllData(collection_, position);
            return 1;
        }
        if (command == "insert") {
            Arity(words, 2);
            // The upper limit is Count() and not Count() - 1, so that a row can be appended: with
            // three rows, index 3 puts the new one at the end.
            const int index = ParseInt(words[1], "index", 0, Bound().Count());
            Bound().Insert(index, ParseRow(words[2]));
            return 1;
        }
        if (command == "remove") {
            Arity(words, 1);
            Bound().RemoveAt(RowIndex(words[1]));
            return 1;
        }
        if (command == "move") {
            Arity(words, 2);
            // Both indexes are checked against the count before the move, so the target also has
            // to be the index of an existing row.
            const int from = RowIndex(words[1]);
            Bound().Move(from, RowIndex(words[2]));
            return 1;
        }
        if (command == "replace") {
            Arity(words, 2);
            const int index = RowIndex(words[1]);
            Bound().Set(index, ParseRow(words[2]));
            return 1;
        }
        if (command == "reset") {
            Arity(words, 0);
            // Empties the collection but keeps it bound: "insert 0 ROW" works straight after,
            // while remove, move and replace report an empty collection.
            Bound().Clear();
            return 1;
        }
        if (command == "totop" || command == "tobottom") {
            Arity(words, 0);
            command == "totop" ? list_->ToTop() : list_->ToBottom();
            return 1;
        }
        if (command == "toindex") {
            Arity(words, 1);
            // Deliberately wider than RowIndex: the script may hand the list an index outside its
            // rows, even a negative one or one with nothing bound.
            list_->ToIndex(ParseInt(words[1], "index", -1000000, 1000000));
            return 1;
        }
        if (command == "reload") {
            Arity(words, 1);
            list_->ReloadByDataId(ParseId(words[1]));
            return 1;
        }
        if (command == "movey" || command == "velocity") {
            Arity(words, 1);
            const float value = ParseNumber(words[1], command == "movey" ? "distance" : "velocity");
            if (command == "movey")
                scroller_->MoveContentPosY(value);
            else
                scroller_->velocityY = value;
            return 1;
        }
        // The scope is kept in batch_ from one command to the next, so the edits made between
        // batch and endbatch all fall inside it. Only one can be open at a time.
        if (command == "batch") {
            Arity(words, 0);
            if (batch_) throw ScriptError{"a batch is already open"};
            batch_ = list_->IgnoreDisplayUpdateScope();
            return 1;
        }
        if (command == "endbatch") {
            Arity(words, 0);
            if (!batch_) throw ScriptError{"no batch is open"};
            batch_->Dispose();
            // Empties the optional after the scope has ended; otherwise the next batch command
            // would be refused as already open.
            batch_.reset();
            return 1;
        }
        return std::nullopt;
    }

    // Prints the scroll state, then a line per active cell, then a line per kind for idle cells,
    // the last even when the number is 0.
    void Print() override {
        harness_.Answer("offset " + Number(scroller_->ScrollOffset()));
        harness_.Answer("content " + Number(scroller_->Content()->rect().height()));
        harness_.Answer("normalized " + Number(scroller_->NormalizedPosition()));
        const auto range = list_->CurrentDisplayIndexRp().Value();
        harness_.Answer("range " + std::to_string(range.first) + " " + std::to_string(range.second));
        for (AsyncListCellView* cell : list_->ActiveCells()) {
            Engine::RectTransform* rect = cell->RectTransform();
            harness_.Answer("cell " + std::to_string(cell->currentIndex) + " " + std::to_string(cell->dataId) + " " +
                            KindName(cell->DataType()) + " " + Number(rect->anchoredPosition().y) + " " +
                            Number(rect->rect().height()));
        }
        for (const auto& [name, kind] : Kinds())
            harness_.Answer("idle " + name + " " + std::to_string(list_->IdleCells(kind).size()));
    }

private:
    // The one table of kind names, built on first use. Its order is also the order of the idle
    // lines.
    static const std::vector<std::pair<std::string, RowKind>>& Kinds() {
        static const std::vector<std::pair<std::string, RowKind>> kinds = {
            {"A", RowKind::Of<SizedRow<'A'>>()},
            {"B", RowKind::Of<SizedRow<'B'>>()},
            {"L", RowKind::Of<AsyncListLoadingItem::Data>()},
        };
        return kinds;
    }
    static std::string KindName(const RowKind& kind) {
        for (const auto& [name, candidate] : Kinds())
            if (candidate == kind) return name;
        // Reached for a kind that has no entry in the table, so an event is still written.
        return "?";
    }

    // The words include the command itself, hence the + 1: "move 0 2" is three words for a count
    // of 2.
    static void Arity(const std::vector<std::string>& words, std::size_t count) {
        if (words.size() != count + 1)
            throw ScriptError{words[0] + " takes " + std::to_string(count) + " argument" + (count == 1 ? "" : "s")};
    }

    static std::uint64_t ParseId(const std::string& word) {
        std::uint64_t id = 0;
        // Twenty digits are enough for the largest 64-bit value, 18446744073709551615. Leading
        // zeros count towards the limit, and signs are refused.
        if (word.empty() || word.size() > 20 || word.find_first_not_of("0123456789") != std::string::npos)
            throw ScriptError{"'" + word + "' is not a row id"};
        for (char c : word) {
            const std::uint64_t next = id * 10 + static_cast<std::uint64_t>(c - '0');
            // Unsigned arithmetic wraps, so dividing back shows an overflow: for
            // 18446744073709551616 the last step has id 1844674407370955161, next wraps to 0, and
            // 0 / 10 differs from id.
            if (next / 10 != id) throw ScriptError{"row id " + word + " is too large"};
            id = next;
        }
        return id;
    }

    // KIND:ID:HEIGHT.
    static AsyncScrollListView::Record ParseRow(const std::string& word) {
        // For "A:7:120" first is 1 and second is 3, which gives the kind "A", the id "7" and the
        // height "120".
        const auto first = word.find(':');
        // A missing first colon passes npos on to second, so the single test below covers both
        // colons.
        const auto second = first == std::string::npos ? first : word.find(':', first + 1);
        if (second == std::string::npos) throw ScriptError{"a row is KIND:ID:HEIGHT: " + word};
        const std::string kind = word.substr(0, first);
        const std::uint64_t id = ParseId(word.substr(first + 1, second - first - 1));
        // Required and checked for kind L as well, although a loading record is made from its id
        // alone.
        const float height = ParseNumber(word.substr(second + 1), "row height");
        if (height < 0 || height > MaxRowHeight) throw ScriptError{"row height " + word.substr(second + 1) + " is out of range"};
        if (kind == "A") return std::make_shared<SizedRow<'A'>>(id, height);
        if (kind == "B") return std::make_shared<SizedRow<'B'>>(id, height);
        if (kind == "L") return std::make_shared<AsyncListLoadingItem::Data>(id);
        throw ScriptError{"row kind " + kind + " is none of A, B and L"};
    }

    // Every edit goes through here, so a script that edits before its first bind gets an error
    // instead of reading an empty optional.
    AsyncScrollListView::Collection& Bound() {
        if (!collection_) throw ScriptError{"no collection is bound yet (bind first)"};
        return *collection_;
    }
    int RowIndex(const std::string& word) {
        const int count = Bound().Count();
        // Tested first because an empty collection would leave the range 0 to -1, which no index
        // can meet.
        if (count == 0) throw ScriptError{"the collection is empty"};
        return ParseInt(word, "index", 0, count - 1);
    }

    Harness& harness_;
    // Both components belong to the List object; the scene only points at them and does not delete
    // them.
    AsyncScrollListView* list_ = nullptr;
    VerticalScroller* scroller_ = nullptr;
    std::optional<AsyncScrollListView::Collection> collection_;
    std::optional<Brivel::AsyncScrollListView::ListScope> batch_;
    // Declared last, so it is destroyed before the members above it, which the subscribed handlers
    // reach through this.
    Engine::CompositeDisposable subscriptions_;
};

// Callers pass the index after the option's name, which may lie past the end; that is reported as
// a missing value.
float ViewOption(const std::vector<std::string>& options, std::size_t at, const char* what, float least) {
    if (at >= options.size()) throw UsageError{std::string(what) + " needs a value"};
    float value = 0;
    try {
        value = ParseNumber(options[at], what);
    } catch (const ScriptError& error) {
        // ParseNumber reports script errors, but this text comes from the command line, so the
        // message is passed on as a usage error.
        throw UsageError{error.message};
    }
    if (value < least || value > MaxRowHeight) throw UsageError{std::string(what) + " " + options[at] + " is out of range"};
    return value;
}

}  // namespace

const char* const AsyncListHelp =
    "    an AsyncScrollListView with the view (0 0 750 H); rows KIND:ID:HEIGHT of kinds A (white) and B\n"
    "    (light blue), as tall as they say, and the loading row L (60 high)\n"
    "    bind [top|bottom|none] ROW... | insert I ROW | remove I | move I J | replace I ROW | reset\n"
    "    totop | tobottom | toindex I | reload ID | movey D | velocity V | batch | endbatch\n"
    "    events: create KIND, bind I ID, display I ID\n"
    "    print: offset Y, content H, normalized V, range FIRST LAST, cell I ID KIND Y H, idle KIND N\n";

std::unique_ptr<Scene> MakeAsyncListScene(Harness& harness, const std::vector<std::string>& options) {
    float viewHeight = 1000;
    float space = 0;
    std::optional<std::pair<float, float>> padding;
    // Each branch moves i over the values it reads. For "--view 600 --padding 10 20" the view
    // takes index 1, the loop goes on to 2, and the padding takes 3 and 4. An option given twice
    // keeps its last value.
    for (std::size_t i = 0; i < options.size(); ++i) {
        const std::string& option = options[i];
        if (option == "--view") {
            viewHeight = ViewOption(options, ++i, "view height", 1);
        } else if (option == "--space") {
            space = ViewOption(options, ++i, "cell space", 0);
        } else if (option == "--padding") {
            // Read in a statement of its own: both reads advance i, and C++ does not fix the order
            // in which function arguments are evaluated.
            const float top = ViewOption(options, ++i, "top padding", 0);
            padding = std::make_pair(top, ViewOption(options, ++i, "bottom padding", 0));
        } else {
            throw UsageError{"asynclist: unknown option: " + option};
        }
    }
    return std::make_unique<AsyncListScene>(harness, viewHeight, space, padding);
}

}  // namespace UikitProbe
