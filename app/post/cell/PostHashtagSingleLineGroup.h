#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Template.h"
#include "framework/ui/NativeText.h"

namespace Engine {
class GameObject;
class RectTransform;
class Transform;
}  // namespace Engine

namespace Tamsine::UI {

// One line of caption hashtags ("#" + name each) within maxWidth: it starts at a given tag and,
// for that tag, at a given 16-bit index of its text, cuts the tag that does not fit, and tells where
// the next line goes on. A line always takes something of its first tag, so a layout of many lines
// always ends. Main thread.
class PostHashtagSingleLineGroup : public Engine::MonoBehaviour {
public:
    // (tag index, 16-bit index into "#" + name): where the next line starts.
    using Continuation = std::pair<std::int32_t, std::int32_t>;

    static constexpr const char* TemplatePath = "UI/Post/PostHashtagSingleLineGroup";

    // Set by the template: the row the tag texts line up in, and one tag text (with an ExButton
    // when tags are tappable).
    Engine::ObjectRef<Engine::RectTransform> hashtagRoot;
    Engine::Template<Brivel::UI::NativeText> hashtagTextTemplate;
    float maxWidth = 0;

    Continuation SetHashtags(const std::vector<std::string>& hashtagNames, std::int32_t firstTagListIndex,
                             std::int32_t firstTagTextIndex);
    // The whole name, without "#", of each tapped tag text.
    Engine::Rx::Observable<std::string> OnTapHashtagObservable() const { return onTapHashtagSubject_.AsObservable(); }
    // The rectangle rebuilt before each measure: this object's when it fits its content, else the
    // outermost of the unbroken chain of layout-group ancestors above it.
    Engine::RectTransform* RootLayoutGroupRectTransform();

    const std::vector<Engine::ObjectRef<Brivel::UI::NativeText>>& HashtagTexts() const { return hashtagTexts_; }

    static void RegisterTemplate();
    static Engine::GameObject* BuildTemplate(Engine::Transform* parent);

protected:
    void OnDestroy() override;

private:
    void ClearTexts();
    // The least a line's first piece shows when none of it fits: one text element of the rest, or
    // "#" with the name's first element.
    static std::string LeastPiece(const std::string& text, bool fromStart);

    std::vector<Engine::ObjectRef<Brivel::UI::NativeText>> hashtagTexts_;
    Engine::ObjectRef<Engine::RectTransform> rootLayoutGroupRectTransform_;
    Engine::Rx::Subject<std::string> onTapHashtagSubject_;
    Engine::CompositeDisposable tapSubscriptions_;
};

}  // namespace Tamsine::UI
