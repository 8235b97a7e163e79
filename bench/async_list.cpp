// The virtualised scroll list on a phone-sized view (750 x 1334): 1,000 rows of three kinds, 40 to
// 300 high, one kind sized by a wrapped text. Scrolled by scripted drags to the bottom and back, it
// reports microseconds per frame (mean and worst) and the cells it made; and 100 inserts in one
// display-update scope, the one layout at its end included.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TestClock.h"
#include "engine/core/Vector2.h"
#include "engine/input/InputEvents.h"
#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/StandaloneInputModule.h"
#include "engine/ui/Text.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "framework/ui/AsyncScrollListView/VerticalScroller.h"

using Brivel::AsyncScrollListView::AsyncListCellView;
using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::AsyncScrollListView;
using Brivel::AsyncScrollListView::RowKind;
using Brivel::AsyncScrollListView::VerticalScroller;
using Engine::RectTransform;

namespace {

constexpr int Rows = 1000;
// Scene uses this pair for both the screen resolution and the list's size, so the two agree.
constexpr float ViewWidth = 750;
constexpr float ViewHeight = 1334;

// A row of a given height; Variant tells the two sized kinds apart.
template <int Variant>
class SizedRow final : public AsyncListItemData {
public:
    SizedRow(std::uint64_t id, float height) : AsyncListItemData(id), height(height) {}
    const float height;
};

// Carries no height: TextCell works it out from the text when the row is shown.
class TextRow final : public AsyncListItemData {
public:
    // Inside the initialiser the name means the parameter, so the string is moved from the
    // argument into the member.
    TextRow(std::uint64_t id, std::string text) : AsyncListItemData(id), text(std::move(text)) {}
    const std::string text;
};

// Raised by OnCreate of both cell classes. It is a global because the list makes the cells itself,
// and Scene sets it to zero before the first fill.
int created = 0;

// Each Variant pairs this cell with the row class of the same Variant, so the list sees two
// separate kinds that behave alike.
template <int Variant>
class SizedCell final : public AsyncListCellView {
public:
    RowKind DataType() const override { return RowKind::Of<SizedRow<Variant>>(); }
    void OnCreate() override { ++created; }
    Engine::Task<void> UpdateData(std::shared_ptr<AsyncListItemData> record) override {
        // The unchecked cast relies on the list handing a cell only records of the kind DataType
        // names.
        const auto& row = static_cast<const SizedRow<Variant>&>(*record);
        // RectTransform() calls the inherited accessor, while before :: the same name is looked up
        // as a type, so both uses work on one line.
        RectTransform()->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, row.height);
        ForceRebuild();
        // Nothing is awaited; the co_return is what makes this a coroutine and so yields the Task.
        co_return;
    }
};

// Its height is its wrapped text's, within 40 .. 300.
class TextCell final : public AsyncListCellView {
public:
    // Set by TextTemplate once the component has been added, and needed before the first
    // UpdateData. The label belongs to its own child object, not to this cell.
    Engine::Text* label = nullptr;

    RowKind DataType() const override { return RowKind::Of<TextRow>(); }
    void OnCreate() override { ++created; }
    Engine::Task<void> UpdateData(std::shared_ptr<AsyncListItemData> record) override {
        // The order matters: the new text is set and the layout rebuilt before the preferred
        // height is read, otherwise the height could belong to the row shown before.
        label->SetText(static_cast<const TextRow&>(*record).text);
        ForceRebuild();
        // The 20 is a margin of 10 above and 10 below the label. A text 100 high gives a cell of
        // 120, one of 10 gives 30 and is raised to 40, and one of 400 is cut to 300.
        const float height = std::clamp(label->preferredHeight() + 20, 40.0f, 300.0f);
        RectTransform()->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, height);
        // The label gets the clamped height less the margins, so a cell of 300 leaves it 280. The
        // type is qualified because the plain name would find the accessor here.
        static_cast<Engine::RectTransform*>(label->transform())
            ->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, height - 20);
        co_return;
    }
};

// The height of 100 is only a starting size; the cell's UpdateData replaces it with the row's own.
template <class Cell>
AsyncScrollListView::CellTemplate SizedTemplate() {
    return AsyncScrollListView::CellTemplate([](Engine::Transform* parent) {
        Engine::GameObject* go = Engine::GameObject::CreateUI("Sized", parent);
        static_cast<RectTransform*>(go->transform())->SetSizeDelta({0, 100});
        go->AddComponent<Engine::Image>();
        go->AddComponent<Cell>();
        return go;
    });
}

// Builds the cell and its label child, then hands the label to the TextCell, which resizes both
// for each row.
AsyncScrollListView::CellTemplate TextTemplate() {
    return AsyncScrollListView::CellTemplate([](Engine::Transform* parent) {
        Engine::GameObject* go = Engine::GameObject::CreateUI("Text", parent);
        static_cast<RectTransform*>(go->transform())->SetSizeDelta({0, 100});
        go->AddComponent<Engine::Image>();
        Engine::GameObject* labelObject = Engine::GameObject::CreateUI("Label", go->transform());
        auto* labelRect = static_cast<RectTransform*>(labelObject->transform());
        // Both anchors lie on the parent's top edge and span its width, so the size's x is
        // relative: -40 leaves 20 free on each side, or 710 in a cell 750 wide. The starting
        // height of 80 is the cell's 100 less the two margins of 10.
        labelRect->SetAnchorMin({0, 1});
        labelRect->SetAnchorMax({1, 1});
        labelRect->SetPivot({0.5f, 1});
        labelRect->SetSizeDelta({-40, 80});
        labelRect->SetAnchoredPosition({0, -10});
        auto* label = labelObject->AddComponent<Engine::Text>();
        label->SetFontSize(28);
        // Without wrapping the text's height would not follow its length, and the rows would not
        // vary as intended.
        label->SetHorizontalOverflow(Engine::HorizontalWrapMode::Wrap);
        // The label is still null while AddComponent runs, so nothing the component does on being
        // added may use it.
        go->AddComponent<TextCell>()->label = label;
        return go;
    });
}

// A deterministic mix: kinds in turn, heights and text lengths spread over their ranges.
std::vector<AsyncScrollListView::Record> MakeRows(int count, std::uint64_t firstId) {
    static const std::string words =
        "the quick brown fox jumps over the lazy dog while the list keeps only the cells it shows ";
    std::vector<AsyncScrollListView::Record> rows;
    // A fixed seed gives every call the same heights and texts; only the ids differ, through
    // firstId.
    std::uint32_t seed = 12345;
    for (int i = 0; i < count; ++i) {
        // Unsigned arithmetic wraps at 2^32, which the generator relies on. It steps once per row
        // whatever the kind.
        seed = seed * 1664525u + 1013904223u;
        // The top 24 bits divided by 2^24 give a fraction below one, so heights run from 40 to
        // 300; a fraction of 0.5 gives 170.
        const float height = 40.0f + static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 260.0f;
        const std::uint64_t id = firstId + static_cast<std::uint64_t>(i);
        // For 1,000 rows this makes 334 of the first kind and 333 of each of the others.
        switch (i % 3) {
            case 0:
                rows.push_back(std::make_shared<SizedRow<0>>(id, height));
                break;
            case 1:
                rows.push_back(std::make_shared<SizedRow<1>>(id, height));
                break;
            default: {
                std::string text;
                // Lengths run from 10 to 309 characters.
                const int length = 10 + static_cast<int>((seed >> 4) % 300);
                while (static_cast<int>(text.size()) < length) text += words;
                // The loop appends whole phrases and overshoots, so the text is cut back to the
                // exact length.
                text.resize(static_cast<std::size_t>(length));
                rows.push_back(std::make_shared<TextRow>(id, text));
            }
        }
    }
    return rows;
}

// The members are initialised before the constructor's body runs, so the clock exists before the
// first engine object is made. The scroller and list pointers do not own what they point to.
struct Scene {
    Scene() {
        Engine::Screen::SetResolution(static_cast<int>(ViewWidth), static_cast<int>(ViewHeight));
        // Flick only posts pointer events. The event system, the input module and the canvas's
        // raycaster turn them into drags on the list, whose Image gives the raycaster a target.
        Engine::GameObject* events = Engine::GameObject::Create("EventSystem");
        events->AddComponent<Engine::EventSystem>();
        events->AddComponent<Engine::StandaloneInputModule>();
        Engine::GameObject* canvasObject = Engine::GameObject::CreateUI("Canvas");
        canvasObject->AddComponent<Engine::Canvas>();
        canvasObject->AddComponent<Engine::GraphicRaycaster>();

        Engine::GameObject* go = Engine::GameObject::CreateUI("List", canvasObject->transform());
        // Kept inactive while it is wired up, so that the components start only once the scroller,
        // its rects and the cell templates are in place.
        go->SetActive(false);
        auto* view = static_cast<RectTransform*>(go->transform());
        view->SetSizeDelta({ViewWidth, ViewHeight});
        go->AddComponent<Engine::Image>();
        Engine::GameObject* contentObject = Engine::GameObject::CreateUI("Content", view);
        auto* content = static_cast<RectTransform*>(contentObject->transform());
        content->SetSizeDelta({ViewWidth, 0});
        scroller = go->AddComponent<VerticalScroller>();
        scroller->view = view;
        scroller->content = content;
        list = go->AddComponent<AsyncScrollListView>();
        list->verticalScroller = scroller;
        list->cellSpace = 8;
        // One template for each row kind MakeRows produces.
        list->registerCellViewList = {SizedTemplate<SizedCell<0>>(), SizedTemplate<SizedCell<1>>(), TextTemplate()};
        go->SetActive(true);
        clock.Advance();
        // Zeroed just before the rows are loaded, so the reported count includes the cells of the
        // first fill.
        created = 0;
        rows = AsyncScrollListView::Collection(MakeRows(Rows, 1));
        list->ReloadAllData(rows);
    }

    Engine::TestClock clock;
    VerticalScroller* scroller = nullptr;
    AsyncScrollListView* list = nullptr;
    AsyncScrollListView::Collection rows;
};

// Frame times of one run, in microseconds.
struct FrameTimes {
    std::vector<double> micros;

    // Only the clock's step is timed. The pointer calls come before it, and the end is read before
    // the sample is stored, so growth of the vector is not counted either.
    void Frame(Engine::TestClock& clock) {
        const auto start = std::chrono::steady_clock::now();
        clock.Advance();
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
};

// One flick: down, ten frames of equal steps of `distance` (up scrolls towards the end), up.
void Flick(Scene& scene, FrameTimes& times, float distance) {
    // The start is chosen so that the whole drag stays on the 1,334 high screen: 700 goes from 300
    // to 1000, and -700 from 1034 to 334.
    const Engine::Vector2 from{375, distance > 0 ? 300.0f : 1034.0f};
    const Engine::Vector2 to{375, from.y + distance};
    Engine::InputEvents::PointerDown(0, from);
    times.Frame(scene.clock);
    // At a distance of 700 each step moves 70. With the frame for the press, a flick adds 11
    // samples.
    for (int step = 1; step <= 10; ++step) {
        Engine::InputEvents::PointerMove(0, Engine::Vector2::LerpUnclamped(from, to, static_cast<float>(step) / 10));
        // Released in the same frame as the last move, so no still frame comes between the drag
        // and its end.
        if (step == 10) Engine::InputEvents::PointerUp(0, to);
        times.Frame(scene.clock);
    }
}

void BM_ScrollToTheBottomAndBack(benchmark::State& state) {
    Scene scene;
    FrameTimes times;
    for (auto _ : state) {
        // Flicks repeat until the scroller reports its end, then back until the offset is no
        // longer above zero. The cap of 2,000 flicks each way stops the run if the list never gets
        // there.
        for (int i = 0; i < 2000 && scene.scroller->NormalizedPosition() < 1; ++i) Flick(scene, times, 700);
        for (int i = 0; i < 2000 && scene.scroller->ScrollOffset() > 0; ++i) Flick(scene, times, -700);
    }
    double sum = 0;
    double worst = 0;
    for (double t : times.micros) {
        sum += t;
        worst = std::max(worst, t);
    }
    // The guard avoids dividing zero by zero when no frame was recorded.
    state.counters["us_per_frame_mean"] = times.micros.empty() ? 0 : sum / static_cast<double>(times.micros.size());
    state.counters["us_per_frame_worst"] = worst;
    state.counters["frames"] = static_cast<double>(times.micros.size());
    state.counters["cells_created"] = created;
    state.counters["rows"] = scene.list->DataCount();
}
// One trip down and back is already thousands of rows, so a single iteration is fixed instead of
// letting the library choose a count.
BENCHMARK(BM_ScrollToTheBottomAndBack)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_HundredInsertsInOneScope(benchmark::State& state) {
    Scene scene;
    // Scrolls to the index where the rows go in, so the inserts happen at the place the list is
    // showing.
    scene.list->ToIndex(Rows / 2);
    // Far above the ids 1 to 1000 of the first rows and raised by 100 each round, so no id comes
    // back: 50 rounds end at 104999.
    std::uint64_t nextId = 100000;
    for (auto _ : state) {
        // Built before the timer starts, so making the rows is not measured.
        const std::vector<AsyncScrollListView::Record> added = MakeRows(100, nextId);
        nextId += 100;
        const auto start = std::chrono::steady_clock::now();
        {
            // The inner braces end the scope before the time is read, which puts its closing
            // layout inside the measurement.
            auto batch = scene.list->IgnoreDisplayUpdateScope();
            // Each insert goes to index 500 and pushes the earlier ones down, so the batch fills
            // 500 to 599 in reverse order.
            for (const auto& record : added) scene.rows.Insert(Rows / 2, record);
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        // Back to 1,000 rows for the next round, untimed.
        auto batch = scene.list->IgnoreDisplayUpdateScope();
        // Each removal moves the next row up to index 500, so 100 removals there take out exactly
        // the inserted block.
        for (int i = 0; i < 100; ++i) scene.rows.RemoveAt(Rows / 2);
    }
    state.counters["cells_created"] = created;
    state.counters["rows"] = scene.list->DataCount();
}
// Manual time makes the library use the value given to SetIterationTime, which leaves the removals
// out. The figure is for all 100 inserts together, not for one.
BENCHMARK(BM_HundredInsertsInOneScope)->UseManualTime()->Iterations(50)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
