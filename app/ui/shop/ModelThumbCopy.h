#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"

namespace Engine {
class GameObject;
}

namespace Tamsine::Post {
class PostThumbInfo;
}

namespace Tamsine::UI {

// Binds one copy of a model-post strip's small picture: its texture image shows the picture's
// rendered thumbnail, held in use while shown (switched off without one when hideWithoutThumb;
// none at all for a null info); a tap on its button calls select(index); its child named
// markerName shows while selected equals index. The picture's bindings go to pictureBindings, the
// tap and the mark to tapBindings.
void BindModelThumbCopy(Engine::GameObject& copy, const std::shared_ptr<Post::PostThumbInfo>& info, std::int32_t index,
                        const Engine::Rx::Observable<std::int32_t>& selected, const char* markerName,
                        std::function<void(std::int32_t)> select, bool hideWithoutThumb,
                        Engine::CompositeDisposable& pictureBindings, Engine::CompositeDisposable& tapBindings);

}  // namespace Tamsine::UI
