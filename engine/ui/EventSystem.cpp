/*
 * Runs the input of each frame for the first enabled event system, ranks raycast hits and tracks
 * the selected object. Systems enter a shared list when enabled and leave it when disabled; the
 * front one is current, and only it runs Process from the frame loop. Process updates the input
 * modules, picks one, switches to it if needed and lets it handle the frame. RaycastAll collects
 * the hits of the active raycasters and sorts them front to back with the same rules that
 * RaycastComparer applies to a single pair.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/BaseInputModule.h"
#include "engine/ui/BaseRaycaster.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {
namespace {

std::vector<EventSystem*>& EventSystems() {
    static std::vector<EventSystem*> systems;
    return systems;
}

void Forget(EventSystem* system) {
    auto& list = EventSystems();
    list.erase(std::remove(list.begin(), list.end(), system), list.end());
}

template <class T>
int CompareValues(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// What the order needs of a raycaster, read once per raycast.
struct ModuleKey {
    explicit ModuleKey(BaseRaycaster* raycaster) : module(raycaster) {
        // A result may carry no raycaster; its key then keeps the defaults, and module stays null
        // to mark it.
        if (!module) return;
        const Camera* camera = module->eventCamera();
        hasCamera = camera != nullptr;
        cameraDepth = camera ? camera->depth() : 0.0f;
        sortOrder = module->sortOrderPriority();
        renderOrder = module->renderOrderPriority();
        root = module->rootRaycaster();
    }
    BaseRaycaster* module = nullptr;
    bool hasCamera = false;
    float cameraDepth = 0;
    int sortOrder = 0;
    int renderOrder = 0;
    BaseRaycaster* root = nullptr;
};

// Negative when `lhs` is in front of `rhs`.
int CompareResults(const RaycastResult& lhs, const ModuleKey& lhsModule, const RaycastResult& rhs,
                   const ModuleKey& rhsModule) {
    const bool bothKnown = lhsModule.module && rhsModule.module;
    // The raycasters' own criteria count only between two different, known ones; hits of the same
    // raycaster go straight to the per-hit criteria.
    if (lhsModule.module != rhsModule.module && bothKnown) {
        // Cameras drawn later (higher depth) are in front.
        if (lhsModule.hasCamera && rhsModule.hasCamera && lhsModule.cameraDepth != rhsModule.cameraDepth)
            return CompareValues(rhsModule.cameraDepth, lhsModule.cameraDepth);
        // The arguments are swapped so that the higher order comes first: 5 against 2 calls
        // CompareValues(2, 5), which is -1, so lhs is in front.
        if (lhsModule.sortOrder != rhsModule.sortOrder) return CompareValues(rhsModule.sortOrder, lhsModule.sortOrder);
        if (lhsModule.renderOrder != rhsModule.renderOrder)
            return CompareValues(rhsModule.renderOrder, lhsModule.renderOrder);
    }
    if (lhs.sortingLayer != rhs.sortingLayer) return CompareValues(rhs.sortingLayer, lhs.sortingLayer);
    if (lhs.sortingOrder != rhs.sortingOrder) return CompareValues(rhs.sortingOrder, lhs.sortingOrder);
    // Depth counts only between hits whose raycasters share a root; otherwise distance decides,
    // unswapped so that the nearer hit comes first.
    if (lhs.depth != rhs.depth && bothKnown && lhsModule.root == rhsModule.root)
        return CompareValues(rhs.depth, lhs.depth);
    if (lhs.distance != rhs.distance) return CompareValues(lhs.distance, rhs.distance);
    return CompareValues(lhs.index, rhs.index);
}

}  // namespace

EventSystem::EventSystem() = default;

// The list holds raw pointers, so none may outlive its object; this has no effect if OnDisable
// already removed it.
EventSystem::~EventSystem() { Forget(this); }

GameObject* EventSystem::currentSelectedGameObject() const { return currentSelected_.Get(); }

GameObject* EventSystem::firstSelectedGameObject() const { return firstSelected_.Get(); }

void EventSystem::SetFirstSelectedGameObject(GameObject* value) { firstSelected_ = value; }

BaseInputModule* EventSystem::currentInputModule() const { return currentInputModule_.Get(); }

EventSystem* EventSystem::current() {
    const auto& list = EventSystems();
    return list.empty() ? nullptr : list.front();
}

void EventSystem::SetCurrent(EventSystem* eventSystem) {
    auto& list = EventSystems();
    const auto found = std::find(list.begin(), list.end(), eventSystem);
    if (found == list.end()) {
        Debug::LogError("Failed setting EventSystem::current to an event system that is not enabled.", eventSystem);
        return;
    }
    // Moves the system to the front; the others keep their relative order and stay enabled.
    list.erase(found);
    list.insert(list.begin(), eventSystem);
}

void EventSystem::OnEnable() {
    auto& list = EventSystems();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
    UpdateModules();
    frame_ = PlayerLoop::Register(FramePhase::Input, [this] {
        // Each enabled system registers, but the test at call time lets only the front one work,
        // so SetCurrent takes effect without registering anew.
        if (current() == this) Process();
    }, ProcessingOrder);
}

void EventSystem::OnDisable() {
    frame_.Dispose();
    if (BaseInputModule* module = currentInputModule_.Get()) {
        module->DeactivateModule();
        currentInputModule_ = nullptr;
    }
    Forget(this);
}

void EventSystem::UpdateModules() {
    systemInputModules_.clear();
    for (BaseInputModule* module : GetComponents<BaseInputModule>())
        if (module->IsActive()) systemInputModules_.emplace_back(module);
}

void EventSystem::SetSelectedGameObject(GameObject* selected, BaseEventData* pointer) {
    // The guard rejects a select or deselect handler that tries to change the selection from
    // inside its own event.
    if (selectionGuard_) {
        Debug::LogError("Attempting to select " + (selected ? selected->name() : std::string("nothing")) +
                            " while already selecting an object.",
                        this);
        return;
    }
    selectionGuard_ = true;
    GameObject* previous = currentSelected_.Get();
    if (selected == previous) {
        selectionGuard_ = false;
        return;
    }
    BaseEventData fallback(this);
    BaseEventData& data = pointer ? *pointer : fallback;
    // The old object hears of its deselection while it is still the current selection; the new one
    // is stored before its select event, so its handler already sees itself as selected.
    ExecuteEvents::Execute(previous, data, ExecuteEvents::deselectHandler);
    currentSelected_ = selected;
    ExecuteEvents::Execute(selected, data, ExecuteEvents::selectHandler);
    selectionGuard_ = false;
}

void EventSystem::SetSelectedGameObject(GameObject* selected) { SetSelectedGameObject(selected, nullptr); }

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const BaseInputModule* module = currentInputModule_.Get();
    return module && module->IsPointerOverGameObject(pointerId);
}

bool EventSystem::RaycastComparer(const RaycastResult& lhs, const RaycastResult& rhs) {
    return CompareResults(lhs, ModuleKey(lhs.module.Get()), rhs, ModuleKey(rhs.module.Get())) < 0;
}

void EventSystem::RaycastAll(PointerEventData& eventData, std::vector<RaycastResult>& raycastResults) {
    raycastResults.clear();
    // A copy: a raycaster is free to enable or disable others.
    const std::vector<BaseRaycaster*> raycasters = BaseRaycaster::GetRaycasters();
    for (BaseRaycaster* raycaster : raycasters) {
        // Checked for each raycaster in turn, because an earlier one in this loop may have
        // disabled it.
        if (!raycaster->IsAlive() || !raycaster->IsActive()) continue;
        raycaster->Raycast(eventData, raycastResults);
    }
    if (raycastResults.size() < 2) return;

    // The raycasters' keys once, not at every comparison.
    std::vector<ModuleKey> modules;
    struct Entry {
        std::size_t module;
        std::size_t result;
    };
    std::vector<Entry> order;
    order.reserve(raycastResults.size());
    const BaseRaycaster* lastModule = nullptr;
    std::size_t lastIndex = 0;
    for (std::size_t i = 0; i < raycastResults.size(); ++i) {
        BaseRaycaster* module = raycastResults[i].module.Get();
        // The empty test matters for a first result without a raycaster: its null equals the
        // initial lastModule, and index 0 would point at no key.
        if (modules.empty() || module != lastModule) {
            lastIndex = modules.size();
            // Hits from A, A, B, A yield two keys and the indices 0, 0, 1, 0; the search runs only
            // when the raycaster differs from the one before.
            for (std::size_t m = 0; m < modules.size(); ++m)
                if (modules[m].module == module) lastIndex = m;
            if (lastIndex == modules.size()) modules.emplace_back(module);
            lastModule = module;
        }
        order.push_back({lastIndex, i});
    }
    // Stable: the order is not strict across unrelated raycasters.
    std::stable_sort(order.begin(), order.end(), [&](const Entry& a, const Entry& b) {
        return CompareResults(raycastResults[a.result], modules[a.module], raycastResults[b.result],
                              modules[b.module]) < 0;
    });
    std::vector<RaycastResult> sorted;
    sorted.reserve(raycastResults.size());
    for (const Entry& entry : order) sorted.push_back(std::move(raycastResults[entry.result]));
    raycastResults.swap(sorted);
}

void EventSystem::TickModules() {
    for (const auto& ref : systemInputModules_)
        if (BaseInputModule* module = ref.Get()) module->UpdateModule();
}

void EventSystem::ChangeEventModule(BaseInputModule* module) {
    BaseInputModule* previous = currentInputModule_.Get();
    if (previous == module) return;
    // The old module is deactivated before the new one is activated, and currentInputModule still
    // returns the old one during both calls.
    if (previous) previous->DeactivateModule();
    if (module) module->ActivateModule();
    currentInputModule_ = module;
}

void EventSystem::Process() {
    // A current module that was disabled is dropped before the choice, so that the fallback below
    // can replace it.
    if (BaseInputModule* module = currentInputModule_.Get(); module && !module->IsActive()) ChangeEventModule(nullptr);
    TickModules();
    BaseInputModule* chosen = nullptr;
    // The first supported module that asks for activation wins, so the order of the list is the
    // priority.
    for (const auto& ref : systemInputModules_) {
        BaseInputModule* module = ref.Get();
        if (module && module->IsModuleSupported() && module->ShouldActivateModule()) {
            chosen = module;
            break;
        }
    }
    // Fallback when nothing is current and no module asks: the first supported one is taken. With
    // a current module this is skipped, and that module simply stays.
    if (!chosen && !currentInputModule_) {
        for (const auto& ref : systemInputModules_) {
            BaseInputModule* module = ref.Get();
            if (module && module->IsModuleSupported()) {
                chosen = module;
                break;
            }
        }
    }
    if (chosen) ChangeEventModule(chosen);
    if (BaseInputModule* module = currentInputModule_.Get()) module->Process();
}

}  // namespace Engine
