#pragma once

// A small UI scene for pointer tests: an event system with its input module and an overlay canvas
// whose units are screen pixels (the screen is 750 x 1334), plus a probe component that records
// the events it receives.

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/StandaloneInputModule.h"

namespace EventTest {

using namespace Engine;

// What a handler saw, as "name:event".
using EventLog = std::vector<std::string>;

// Records every pointer event as "<object name>:<event>".
class EventProbe : public MonoBehaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IDropHandler,
                   public IScrollHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    EventLog* log = nullptr;
    PointerEventData last;
    std::vector<int> clickCounts;
    std::vector<Vector2> scrolls;

    void OnPointerEnter(PointerEventData& e) override { Note("enter", e); }
    void OnPointerExit(PointerEventData& e) override { Note("exit", e); }
    void OnPointerDown(PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(PointerEventData& e) override {
        clickCounts.push_back(e.clickCount());
        Note("click", e);
    }
    void OnInitializePotentialDrag(PointerEventData& e) override { Note("initdrag", e); }
    void OnBeginDrag(PointerEventData& e) override { Note("begindrag", e); }
    void OnDrag(PointerEventData& e) override { Note("drag", e); }
    void OnEndDrag(PointerEventData& e) override { Note("enddrag", e); }
    void OnDrop(PointerEventData& e) override { Note("drop", e); }
    void OnScroll(PointerEventData& e) override {
        scrolls.push_back(e.scrollDelta());
        Note("scroll", e);
    }
    void OnSelect(BaseEventData&) override { Add("select"); }
    void OnDeselect(BaseEventData&) override { Add("deselect"); }

    int Count(const std::string& event) const {
        int n = 0;
        for (const auto& e : seen)
            if (e == event) ++n;
        return n;
    }
    std::vector<std::string> seen;

private:
    void Note(const char* event, PointerEventData& e) {
        last = e;
        Add(event);
    }
    void Add(const char* event) {
        seen.emplace_back(event);
        if (log) log->push_back(name() + ":" + event);
    }
};

// Only takes clicks: presses fall through to it from children without handlers.
class ClickOnlyProbe : public MonoBehaviour, public IPointerClickHandler {
public:
    int clicks = 0;
    void OnPointerClick(PointerEventData&) override { ++clicks; }
};

// Down, up, click, enter and exit only: no drag handler, so moving never drags.
class PressProbe : public MonoBehaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler {
public:
    EventLog* log = nullptr;
    void OnPointerEnter(PointerEventData&) override { Add("enter"); }
    void OnPointerExit(PointerEventData&) override { Add("exit"); }
    void OnPointerDown(PointerEventData&) override { Add("down"); }
    void OnPointerUp(PointerEventData&) override { Add("up"); }
    void OnPointerClick(PointerEventData&) override { Add("click"); }

private:
    void Add(const char* event) {
        if (log) log->push_back(name() + ":" + event);
    }
};

struct EventScene {
    EventScene() {
        GameObject* systemObject = GameObject::Create("EventSystem");
        eventSystem = systemObject->AddComponent<EventSystem>();
        inputModule = systemObject->AddComponent<StandaloneInputModule>();
        canvas = MakeCanvas("Canvas", 0);
        systemObject_ = systemObject;
    }
    // The event system goes first: its hovers end with exit events while the log still exists.
    ~EventScene() { Object::DestroyImmediate(systemObject_.Get()); }
    EventScene(const EventScene&) = delete;
    EventScene& operator=(const EventScene&) = delete;

    // An overlay canvas with a raycaster.
    static Canvas* MakeCanvas(const std::string& name, int sortingOrder) {
        GameObject* go = GameObject::CreateUI(name);
        auto* c = go->AddComponent<Canvas>();
        c->SetSortingOrder(sortingOrder);
        go->AddComponent<GraphicRaycaster>();
        return c;
    }

    // An image covering `area` in screen pixels (from the bottom-left) under `parent`.
    static Image* MakeImage(const std::string& name, Transform* parent, const Rect& area) {
        GameObject* go = GameObject::CreateUI(name, parent);
        auto* rect = static_cast<RectTransform*>(go->transform());
        Vector3 corners[4];
        if (auto* parentRect = dynamic_cast<RectTransform*>(parent)) {
            parentRect->GetWorldCorners(corners);
        }
        // Placed from the parent's bottom-left corner, assuming parents at scale 1 without rotation.
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({0, 0});
        rect->SetPivot({0, 0});
        rect->SetSizeDelta({area.width(), area.height()});
        rect->SetAnchoredPosition({area.x() - corners[0].x, area.y() - corners[0].y});
        return go->AddComponent<Image>();
    }

    // An image with an EventProbe.
    EventProbe* MakeProbe(const std::string& name, Transform* parent, const Rect& area) {
        Image* image = MakeImage(name, parent, area);
        auto* probe = image->gameObject()->AddComponent<EventProbe>();
        probe->log = &log;
        return probe;
    }

    PressProbe* MakePressProbe(const std::string& name, Transform* parent, const Rect& area) {
        Image* image = MakeImage(name, parent, area);
        auto* probe = image->gameObject()->AddComponent<PressProbe>();
        probe->log = &log;
        return probe;
    }

    Transform* root() const { return canvas->transform(); }

    EventSystem* eventSystem = nullptr;
    StandaloneInputModule* inputModule = nullptr;
    Canvas* canvas = nullptr;
    EventLog log;

private:
    ObjectRef<GameObject> systemObject_;
};

}  // namespace EventTest
