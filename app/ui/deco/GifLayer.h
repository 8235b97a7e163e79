#pragma once

#include <string>
#include <vector>

#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/Template.h"

namespace Engine {
class InputField;
class Transform;
}  // namespace Engine

namespace Tamsine::UI {

class ExButton;

// A screen that lists GIFs by address, plays them, reports the one tapped and the search text.
// Only http and https addresses are loaded, within the GIF decoder's caps; a cell whose GIF is
// refused or fails still shows, empty. No screen of the app opens it.
class GifLayer : public AbstractSubLayer {
public:
    // Set by the template.
    Engine::ObjectRef<Engine::Transform> contentRoot;
    Engine::Template<Engine::GameObject> cellTemplate;
    Engine::ObjectRef<Engine::InputField> inputField;
    Engine::ObjectRef<ExButton> closeBtn;

    // Rebuilds the cells, one per address, in order.
    void Setup(const std::vector<std::string>& list);
    Engine::Rx::Observable<std::string> selectGifObservable() const { return selectGif_; }
    // The search text each time editing ends.
    Engine::Rx::Observable<std::string> SearchObservable() const { return search_; }

protected:
    Engine::Task<void> OnOpen() override;
    void OnDestroy() override;

private:
    Engine::Rx::Subject<std::string> selectGif_;
    Engine::Rx::Subject<std::string> search_;
    Engine::CompositeDisposable cells_;
    Engine::CompositeDisposable disposables_;
};

}  // namespace Tamsine::UI
