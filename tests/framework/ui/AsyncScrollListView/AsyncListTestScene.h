#pragma once

// A headless list for the tests: an overlay canvas whose units are screen pixels (750 x 1334),
// an event system, and a list whose view hangs from the top of the screen, 750 wide. Two row
// kinds A and B are as tall as their records say; cells note every binding and can keep their
// binding's work running for a while on the cell's token.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/input/InputSimulator.h"
#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/tasks/Tasks.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/StandaloneInputModule.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"
#include "framework/ui/AsyncScrollListView/AsyncListLoadingItem.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "framework/ui/AsyncScrollListView/VerticalScroller.h"

namespace AsyncListTest {

using Brivel::AsyncScrollListView::AsyncListCellView;
using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::AsyncListLoadingItem;
using Brivel::AsyncScrollListView::AsyncScrollListView;
using Brivel::AsyncScrollListView::RowKind;
using Brivel::AsyncScrollListView::ScrollPos;
using Brivel::AsyncScrollListView::VerticalScroller;
using Engine::Vector2;

template <char Letter>
class Row final : public AsyncListItemData {
public:
    Row(std::uint64_t id, float height) : AsyncListItemData(id), height(height) {}
    const float height;
};
using RowA = Row<'A'>;
using RowB = Row<'B'>;

// What the cells did, shared by all of them.
struct CellJournal {
    // "KIND INDEX ID" per UpdateData.
    std::vector<std::string> binds;
    int created = 0;
    // Records handed to a cell of another kind.
    int wrongKind = 0;
    // While above 0, each binding's work waits this long on the cell's token before it ends.
    double workSeconds = 0;
    std::vector<std::uint64_t> finished;
    std::vector<std::uint64_t> cancelled;
    // A binding of one of these ids sets the height given here instead of the record's.
    std::map<std::uint64_t, float> heightOverride;
};

template <char Letter>
class Cell final : public AsyncListCellView {
public:
    CellJournal* journal = nullptr;
    // The record the cell last drew.
    std::uint64_t shownId = 0;

    RowKind DataType() const override { return RowKind::Of<Row<Letter>>(); }
    void OnCreate() override { ++journal->created; }
    Engine::Task<void> UpdateData(std::shared_ptr<AsyncListItemData> record) override {
        auto* row = dynamic_cast<Row<Letter>*>(record.get());
        if (!row) {
            ++journal->wrongKind;
            co_return;
        }
        journal->binds.push_back(std::string(1, Letter) + " " + std::to_string(currentIndex) + " " +
                                 std::to_string(record->id));
        shownId = record->id;
        const auto over = journal->heightOverride.find(record->id);
        RectTransform()->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical,
                                                   over != journal->heightOverride.end() ? over->second : row->height);
        ForceRebuild();
        if (journal->workSeconds <= 0) co_return;
        CellJournal* j = journal;
        const std::uint64_t id = record->id;
        auto wait = Engine::Tasks::Delay(journal->workSeconds, GetAwaitCancellationToken());
        try {
            co_await wait;
        } catch (const Engine::OperationCanceledException&) {
            j->cancelled.push_back(id);
            throw;
        }
        j->finished.push_back(id);
    }
};
using CellA = Cell<'A'>;
using CellB = Cell<'B'>;

inline std::vector<float> Heights(int count, float height) {
    return std::vector<float>(static_cast<std::size_t>(count), height);
}

inline Engine::RectTransform* RectOf(Engine::GameObject* go) {
    return static_cast<Engine::RectTransform*>(go->transform());
}

template <class C>
AsyncScrollListView::CellTemplate CellTemplate(CellJournal& journal, float height = 100) {
    return AsyncScrollListView::CellTemplate([&journal, height](Engine::Transform* parent) {
        Engine::GameObject* go = Engine::GameObject::CreateUI("Cell", parent);
        RectOf(go)->SetSizeDelta({0, height});
        go->AddComponent<Engine::Image>();
        if constexpr (requires(C c) { c.journal; }) go->AddComponent<C>()->journal = &journal;
        else go->AddComponent<C>();
        return go;
    });
}

struct SceneOptions {
    float viewHeight = 200;
    float cellSpace = 0;
    // Top and bottom padding instead of the cell space.
    std::optional<std::pair<float, float>> padding = std::nullopt;
    bool registerA = true;
    bool registerB = true;
    bool registerLoading = true;
};

struct ListScene {
    explicit ListScene(const SceneOptions& options = {}) {
        Engine::Screen::SetResolution(750, 1334);
        Engine::GameObject* events = Engine::GameObject::Create("EventSystem");
        events->AddComponent<Engine::EventSystem>();
        events->AddComponent<Engine::StandaloneInputModule>();
        Engine::GameObject* canvasObject = Engine::GameObject::CreateUI("Canvas");
        canvasObject->AddComponent<Engine::Canvas>();
        canvasObject->AddComponent<Engine::GraphicRaycaster>();

        Engine::GameObject* go = Engine::GameObject::CreateUI("List", canvasObject->transform());
        go->SetActive(false);
        view = RectOf(go);
        view->SetAnchorMin({0, 1});
        view->SetAnchorMax({0, 1});
        view->SetPivot({0.5f, 0.5f});
        view->SetSizeDelta({750, options.viewHeight});
        view->SetAnchoredPosition({375, -options.viewHeight / 2});
        go->AddComponent<Engine::Image>();
        Engine::GameObject* contentObject = Engine::GameObject::CreateUI("Content", view);
        content = RectOf(contentObject);
        content->SetSizeDelta({750, 0});
        scroller = go->AddComponent<VerticalScroller>();
        scroller->view = view;
        scroller->content = content;
        list = go->AddComponent<AsyncScrollListView>();
        list->verticalScroller = scroller;
        list->cellSpace = options.cellSpace;
        if (options.padding) {
            list->useCellSpaceAsPadding = false;
            list->topPadding = options.padding->first;
            list->bottomPadding = options.padding->second;
        }
        if (options.registerA) list->registerCellViewList.push_back(CellTemplate<CellA>(journal));
        if (options.registerB) list->registerCellViewList.push_back(CellTemplate<CellB>(journal));
        if (options.registerLoading) list->registerCellViewList.push_back(CellTemplate<AsyncListLoadingItem>(journal, 60));
        go->SetActive(true);
        // The scroller's loop starts with the first frame.
        clock.Advance();
    }

    // Rows of kind A of the given heights, ids 1, 2, ...
    static AsyncScrollListView::Collection RowsA(const std::vector<float>& heights, std::uint64_t firstId = 1) {
        std::vector<AsyncScrollListView::Record> records;
        for (float h : heights) records.push_back(std::make_shared<RowA>(firstId++, h));
        return AsyncScrollListView::Collection(std::move(records));
    }

    void Bind(const AsyncScrollListView::Collection& collection, ScrollPos position = ScrollPos::None) {
        rows = collection;
        list->ReloadAllData(rows, position);
    }

    // (row, id) of each active cell.
    std::vector<std::pair<int, std::uint64_t>> Active() const {
        std::vector<std::pair<int, std::uint64_t>> shown;
        for (AsyncListCellView* cell : list->ActiveCells()) shown.emplace_back(cell->currentIndex, cell->dataId);
        return shown;
    }
    std::vector<int> ActiveRows() const {
        std::vector<int> shown;
        for (AsyncListCellView* cell : list->ActiveCells()) shown.push_back(cell->currentIndex);
        return shown;
    }
    // The vertical position of each active cell below the content's top.
    std::vector<float> Positions() const {
        std::vector<float> ys;
        for (AsyncListCellView* cell : list->ActiveCells()) ys.push_back(cell->RectTransform()->anchoredPosition().y);
        return ys;
    }
    AsyncListCellView* CellShowing(std::uint64_t id) const {
        for (AsyncListCellView* cell : list->ActiveCells())
            if (cell->dataId == id) return cell;
        return nullptr;
    }
    // Where the top edge of the cell showing the record is on screen (world y), or nothing.
    std::optional<float> ScreenTop(std::uint64_t id) const {
        AsyncListCellView* cell = CellShowing(id);
        if (!cell) return std::nullopt;
        return cell->RectTransform()->GetWorldCorners()[1].y;
    }
    float Offset() const { return scroller->ScrollOffset(); }
    float ContentHeight() const { return content->rect().height(); }
    // A screen point over the view, x 375, `fromTop` pixels below the screen's top edge.
    static Vector2 OverView(float fromTop) { return {375, 1334 - fromTop}; }

    // Outlives the engine: work that ends with its shutdown still notes itself here.
    CellJournal journal;
    Engine::TestClock clock;
    Engine::InputSimulator input{clock};
    Engine::RectTransform* view = nullptr;
    Engine::RectTransform* content = nullptr;
    VerticalScroller* scroller = nullptr;
    AsyncScrollListView* list = nullptr;
    AsyncScrollListView::Collection rows;
};

}  // namespace AsyncListTest
