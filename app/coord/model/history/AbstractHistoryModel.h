#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"

namespace Engine {
class GameObject;
}

namespace Tamsine::Coord {

// A bounded undo history of steps of type T. `index` is the last applied step (−1: nothing to
// undo); the (canUndo, canRedo) stream drives the undo and redo buttons. Main thread.
template <class T>
class AbstractHistoryModel {
public:
    using Status = std::pair<bool, bool>;

    explicit AbstractHistoryModel(std::int32_t maxHistoryNum) : maxHistoryNum(maxHistoryNum < 1 ? 1 : maxHistoryNum) {}
    virtual ~AbstractHistoryModel() = default;
    AbstractHistoryModel(const AbstractHistoryModel&) = delete;
    AbstractHistoryModel& operator=(const AbstractHistoryModel&) = delete;

    Engine::Rx::Observable<Status> PrevNextStatus() const { return prevNextSubject; }

    // Drops the redo tail, appends the step and forgets the oldest one past the bound.
    void Push(T step) {
        history.resize(static_cast<std::size_t>(index + 1));
        history.push_back(std::move(step));
        index = static_cast<std::int32_t>(history.size()) - 1;
        if (static_cast<std::int32_t>(history.size()) > maxHistoryNum) {
            history.erase(history.begin());
            --index;
        }
        prevNextSubject.OnNext({true, false});
    }

    // The step to undo; none at the start of the history.
    std::optional<T> Prev() {
        if (index < 0) return std::nullopt;
        prevNextSubject.OnNext({index != 0, true});
        T step = history[static_cast<std::size_t>(index)];
        --index;
        return step;
    }

    // The step to redo; none at its end.
    std::optional<T> Next() {
        if (index + 1 >= static_cast<std::int32_t>(history.size())) return std::nullopt;
        ++index;
        prevNextSubject.OnNext({true, index + 1 < static_cast<std::int32_t>(history.size())});
        return history[static_cast<std::size_t>(index)];
    }

    void ClearHistory() {
        history.clear();
        index = -1;
        prevNextSubject.OnNext({false, false});
    }

    // Publishes the current status again.
    void Notification() { prevNextSubject.OnNext({index >= 0, index + 1 < static_cast<std::int32_t>(history.size())}); }

    // A decoration's scene object was rebuilt under a new id; only the decoration history keeps
    // scene objects.
    virtual void ReplaceSceneObject(const std::string& newId, const Engine::ObjectRef<Engine::GameObject>& oldObject,
                                    const Engine::ObjectRef<Engine::GameObject>& newObject) {
        (void)newId;
        (void)oldObject;
        (void)newObject;
    }

    bool IsModified() const { return !history.empty() && index >= 0; }
    std::int32_t Count() const { return static_cast<std::int32_t>(history.size()); }
    // The steps an undo, and a redo, can still walk.
    std::int32_t UndoCount() const { return index + 1; }
    std::int32_t RedoCount() const { return Count() - index - 1; }

protected:
    std::vector<T> history;

private:
    Engine::Rx::Subject<Status> prevNextSubject;
    std::int32_t maxHistoryNum;
    std::int32_t index = -1;
};

}  // namespace Tamsine::Coord
