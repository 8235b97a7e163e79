#pragma once

#include <string>

#include "engine/core/Guid.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/Task.h"

namespace Tamsine {
class LayerHandler;
namespace HashTag {
class HashTagService;
}
}  // namespace Tamsine

namespace Tamsine::UserSearch {

class Model;

// The hashtag picker of the post caption. The outfit scene builds it without a user-search model.
class CoordHashtagSearchPresenter {
public:
    // Everything is borrowed and may be null.
    CoordHashtagSearchPresenter(Engine::Guid id, LayerHandler* layerHandler, Model* userSearchModel,
                                HashTag::HashTagService* hashTagService);
    ~CoordHashtagSearchPresenter();
    CoordHashtagSearchPresenter(const CoordHashtagSearchPresenter&) = delete;
    CoordHashtagSearchPresenter& operator=(const CoordHashtagSearchPresenter&) = delete;

    const Engine::Guid& Id() const { return id; }
    // Opens the picker in its tag-choosing mode; refused once disposed.
    Engine::Task<void> OpenSelectTagModeAsync();
    bool IsOpen() const { return isOpen; }
    // The user chose a tag in the open picker: it goes out on SelectTagObservable and the picker
    // closes. Ignored while closed or for an empty tag.
    void SelectTag(const std::string& tag);
    // Closes the open picker without a choice; ClosingObservable tells it.
    void Close();
    Engine::Rx::Observable<std::string> SelectTagObservable() const { return selectTagSubject; }
    // Emits when the open picker closes without a choice (Close, or the presenter disposed); it
    // completes on Dispose.
    Engine::Rx::Observable<Engine::Rx::Unit> ClosingObservable() const { return closingSubject; }
    void Dispose();

private:
    Engine::Guid id;
    [[maybe_unused]] LayerHandler* layerHandler;
    [[maybe_unused]] Model* userSearchModel;
    [[maybe_unused]] HashTag::HashTagService* hashTagService;
    Engine::Rx::Subject<std::string> selectTagSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> closingSubject;
    bool isOpen = false;
    bool disposed = false;
};

}  // namespace Tamsine::UserSearch
