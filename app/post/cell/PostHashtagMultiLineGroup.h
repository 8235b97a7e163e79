/*
 * Declares the multi-line hashtag view, which owns its line objects and merges their taps into one
 * stream. The template fields have to be set before SetHashtags can show anything.
 */
#pragma once

#include <string>
#include <vector>

#include "app/post/cell/PostHashtagSingleLineGroup.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Template.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Tamsine::UI {

// Every caption hashtag on as many single lines as they need. Main thread.
class PostHashtagMultiLineGroup : public Engine::MonoBehaviour {
public:
    static constexpr const char* TemplatePath = "UI/Post/PostHashtagMultiLineGroup";

    // Set by the template.
    Engine::ObjectRef<Engine::Transform> hashtagGroupRoot;
    Engine::Template<PostHashtagSingleLineGroup> singleLineGroupTemplate;

    // Replaces all earlier lines; an empty list leaves none.
    void SetHashtags(const std::vector<std::string>& hashtags);
    // Emits the whole tag name even when the tapped text is only a piece of a tag split over two
    // lines.
    Engine::Rx::Observable<std::string> OnTapHashtagObservable() const { return onTapHashtagSubject_.AsObservable(); }
    const std::vector<Engine::ObjectRef<PostHashtagSingleLineGroup>>& SingleLineGroups() const { return singleLineGroups_; }

    // A column of lines `maxWidth` wide.
    static Engine::GameObject* BuildTemplate(Engine::Transform* parent, float maxWidth);
    // Registers the template at a width of 600; calling it again does nothing.
    static void RegisterTemplate();

protected:
    void OnDestroy() override;

private:
    // In order from top to bottom.
    std::vector<Engine::ObjectRef<PostHashtagSingleLineGroup>> singleLineGroups_;
    Engine::Rx::Subject<std::string> onTapHashtagSubject_;
    // Cleared on each rebuild, so it holds the current lines' subscriptions.
    Engine::CompositeDisposable lineSubscriptions_;
};

}  // namespace Tamsine::UI
