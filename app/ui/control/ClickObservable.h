#pragma once

#include "engine/rx/Observable.h"

namespace Engine {
class Button;
}

namespace Tamsine::UI {

// The button's clicks as a stream; each subscription adds a listener and removes it when disposed.
// A missing button gives a stream that never emits.
Engine::Rx::Observable<Engine::Rx::Unit> OnClickAsObservable(Engine::Button* button);

}  // namespace Tamsine::UI
