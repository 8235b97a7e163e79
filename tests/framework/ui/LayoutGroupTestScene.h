#pragma once

// A headless scroll view for the recycling group: a scroll object with a viewport child (pivot at
// its top-left corner, so the viewport's local space runs from (0, 0) to (W, -H)) and a content
// child carrying a list or a grid, plus test cells that show integer ids and count what is done to
// them. The scroll object is built inactive and woken at the end, as a screen template would be.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/core/Vector2.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/StandaloneInputModule.h"
#include "framework/ui/IListItem.h"
#include "framework/ui/LayoutGroup.h"
#include "framework/ui/LayoutGroupGrid.h"
#include "framework/ui/LayoutGroupList.h"
#include "framework/ui/LayoutGroupScrollRect.h"

namespace LayoutGroupTest {

using Brivel::UI::IListItem;
using Brivel::UI::LayoutGroup;
using Brivel::UI::LayoutGroupGrid;
using Brivel::UI::LayoutGroupList;
using Brivel::UI::LayoutGroupScrollRect;
using Engine::Rect;
using Engine::Vector2;

// What the cells show and what happened to them.
struct CellData {
    std::vector<int> ids;
    std::set<int> hidden;
    // The size a cell takes when it shows an id (others keep theirs).
    std::map<int, Vector2> sizes;
    Vector2 cellSize{100, 100};
    // Ids whose fill throws; DataEquals throws for every index while set.
    std::set<int> throwOnFill;
    bool throwOnEquals = false;
    // The next this many factory calls throw.
    int factoryFailures = 0;
    // Cells size themselves through a content size fitter instead of setting their size.
    bool fitted = false;
    // Runs inside a fill, after the cell took its data.
    std::function<void(int id)> onFill;

    int created = 0;
    int fills = 0;
    int releases = 0;
};

class TestCell final : public Engine::MonoBehaviour, public IListItem {
public:
    CellData* data = nullptr;
    int shownId = -1;
    bool holding = false;
    int fills = 0;
    int releases = 0;

    Engine::RectTransform* RectTransform() override { return dynamic_cast<Engine::RectTransform*>(transform()); }

    bool UpdateData(int index) override {
        ++fills;
        ++data->fills;
        holding = index >= 0 && static_cast<std::size_t>(index) < data->ids.size();
        if (!holding) return false;
        shownId = data->ids[static_cast<std::size_t>(index)];
        if (data->throwOnFill.contains(shownId)) throw Engine::InvalidOperationException("fill failed");
        if (data->onFill) data->onFill(shownId);
        if (!gameObject()) return false;
        if (const auto size = data->sizes.find(shownId); size != data->sizes.end()) {
            if (data->fitted)
                GetComponent<Engine::LayoutElement>()->SetPreferredHeight(size->second.y);
            else
                RectTransform()->SetSizeDelta(size->second);
        }
        return !data->hidden.contains(shownId);
    }

    void Release() override {
        ++releases;
        ++data->releases;
    }

    bool DataEquals(int index) override {
        if (data->throwOnEquals) throw Engine::InvalidOperationException("compare failed");
        return holding && index >= 0 && static_cast<std::size_t>(index) < data->ids.size() &&
               data->ids[static_cast<std::size_t>(index)] == shownId;
    }
};

struct SceneOptions {
    Vector2 viewport{300, 300};
    // The scroll view's flags: horizontal only, or both.
    bool horizontal = false;
    bool bothFlags = false;
    bool grid = false;
    // Settings of the group, made before Initialize.
    std::function<void(LayoutGroup&)> configure;
    bool scrollRect = false;
    bool snap = false;
    float threshold = 200;
    Engine::ScrollRect::MovementType movement = Engine::ScrollRect::MovementType::Elastic;
    // Under an overlay canvas with an event system, the scroll object covering the screen's
    // top-left corner, so real pointers can drag it.
    bool canvas = false;
};

class LayoutGroupScene {
public:
    explicit LayoutGroupScene(SceneOptions options = {}) : options(std::move(options)) { Build(); }
    LayoutGroupScene(const LayoutGroupScene&) = delete;
    LayoutGroupScene& operator=(const LayoutGroupScene&) = delete;

    // Data 0..count-1, then Initialize.
    void Init(int count) {
        data.ids.resize(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) data.ids[static_cast<std::size_t>(i)] = i;
        InitializeGroup(count);
    }
    void InitializeGroup(int count) {
        group->Initialize(options.horizontal || options.bothFlags, !options.horizontal, viewport, count,
                          data.cellSize, [this]() -> IListItem* { return MakeCell(); });
    }

    // Puts the content there (stopping the scroll view) and runs a frame.
    void ScrollTo(Vector2 anchored, int frames = 1) {
        content->SetAnchoredPosition(anchored);
        scroll->StopMovement();
        clock.AdvanceFrames(frames);
    }

    TestCell* CellAt(int index) const { return dynamic_cast<TestCell*>(group->ActiveItem(index)); }
    std::vector<int> ActiveIndexes() const {
        std::vector<int> indexes;
        for (const auto& [index, item] : group->activeItems()) indexes.push_back(index);
        return indexes;
    }
    // Every cell the factory made, active or pooled.
    std::size_t CellCount() const { return group->activeItems().size() + group->poolCount(); }

    void SendDrag(bool begin) {
        Engine::PointerEventData eventData;
        if (begin)
            Engine::ExecuteEvents::Execute(scrollObject, eventData, Engine::ExecuteEvents::beginDragHandler);
        else
            Engine::ExecuteEvents::Execute(scrollObject, eventData, Engine::ExecuteEvents::endDragHandler);
    }

    // Declared first: the engine is reset before anything is built and shut down after it all.
    Engine::TestClock clock;
    SceneOptions options;
    CellData data;
    Engine::GameObject* scrollObject = nullptr;
    Engine::ScrollRect* scroll = nullptr;
    Engine::RectTransform* viewport = nullptr;
    Engine::RectTransform* content = nullptr;
    LayoutGroup* group = nullptr;
    LayoutGroupScrollRect* snapper = nullptr;

private:
    static Engine::RectTransform* RT(Engine::GameObject* object) {
        return static_cast<Engine::RectTransform*>(object->transform());
    }

    void Build() {
        Engine::Transform* parent = nullptr;
        if (options.canvas) {
            Engine::GameObject* system = Engine::GameObject::Create("EventSystem");
            system->AddComponent<Engine::EventSystem>();
            system->AddComponent<Engine::StandaloneInputModule>();
            Engine::GameObject* canvasObject = Engine::GameObject::CreateUI("Canvas");
            canvasObject->AddComponent<Engine::Canvas>();
            canvasObject->AddComponent<Engine::GraphicRaycaster>();
            parent = canvasObject->transform();
        }
        scrollObject = Engine::GameObject::CreateUI("scroll", parent);
        scrollObject->SetActive(false);
        Engine::RectTransform* scrollRect = RT(scrollObject);
        scrollRect->SetAnchorMin({0, 1});
        scrollRect->SetAnchorMax({0, 1});
        scrollRect->SetPivot({0, 1});
        scrollRect->SetSizeDelta(options.viewport);
        scrollRect->SetAnchoredPosition({0, 0});
        if (options.canvas) scrollObject->AddComponent<Engine::Image>();
        scroll = scrollObject->AddComponent<Engine::ScrollRect>();
        scroll->SetHorizontal(options.horizontal || options.bothFlags);
        scroll->SetVertical(!options.horizontal);
        scroll->SetMovementType(options.movement);

        viewport = RT(Engine::GameObject::CreateUI("viewport", scrollRect));
        viewport->SetAnchorMin({0, 0});
        viewport->SetAnchorMax({1, 1});
        viewport->SetPivot({0, 1});
        viewport->SetSizeDelta({0, 0});
        viewport->SetAnchoredPosition({0, 0});

        Engine::GameObject* contentObject = Engine::GameObject::CreateUI("content", viewport);
        content = RT(contentObject);
        content->SetAnchorMin({0, 1});
        content->SetAnchorMax({0, 1});
        content->SetPivot({0, 1});
        if (options.grid)
            group = contentObject->AddComponent<LayoutGroupGrid>();
        else
            group = contentObject->AddComponent<LayoutGroupList>();
        if (options.configure) options.configure(*group);

        scroll->SetViewport(viewport);
        scroll->SetContent(content);
        if (options.scrollRect) {
            snapper = scrollObject->AddComponent<LayoutGroupScrollRect>();
            snapper->snap = options.snap;
            snapper->threshold = options.threshold;
        }
        scrollObject->SetActive(true);
    }

    IListItem* MakeCell() {
        if (data.factoryFailures > 0) {
            --data.factoryFailures;
            throw Engine::InvalidOperationException("no cell today");
        }
        ++data.created;
        Engine::GameObject* object = Engine::GameObject::CreateUI("cell");
        RT(object)->SetSizeDelta(data.cellSize);
        if (data.fitted) {
            object->AddComponent<Engine::LayoutElement>()->SetPreferredHeight(data.cellSize.y);
            object->AddComponent<Engine::ContentSizeFitter>()->SetVerticalFit(
                Engine::ContentSizeFitter::FitMode::PreferredSize);
        }
        auto* cell = object->AddComponent<TestCell>();
        cell->data = &data;
        return cell;
    }
};

inline void ExpectRect(const Rect& actual, const Rect& expected, const char* what = "") {
    EXPECT_FLOAT_EQ(actual.x(), expected.x()) << what;
    EXPECT_FLOAT_EQ(actual.y(), expected.y()) << what;
    EXPECT_FLOAT_EQ(actual.width(), expected.width()) << what;
    EXPECT_FLOAT_EQ(actual.height(), expected.height()) << what;
}

}  // namespace LayoutGroupTest
