#pragma once

#include <memory>

#include "engine/rx/Observable.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Tamsine {
class TemplateAsset;

// How RoomCreator waits for a template load: the first template the stream delivers answers at
// once, even before the stream completes; a stream that completes first answers its last value
// (null when it delivered none); cancellation answers null; a stream error is passed on. The
// stream is left to run to its end.
Engine::Task<std::shared_ptr<TemplateAsset>> AwaitRoomPrefabDeliveryAsync(
    Engine::Rx::Observable<std::shared_ptr<TemplateAsset>> stream, Engine::CancellationToken cancellationToken);

}  // namespace Tamsine
