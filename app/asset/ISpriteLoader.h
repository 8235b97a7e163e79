#pragma once

#include <memory>
#include <string>

#include "app/asset/IconSize.h"
#include "app/asset/IconType.h"
#include "engine/render/Sprite.h"
#include "engine/rx/Observable.h"

namespace Tamsine {

class ThumbCacheWaiter;

// Where image widgets get their sprites by content name; the content facade is the one source.
class ISpriteLoader {
public:
    virtual ~ISpriteLoader() = default;
    virtual ThumbCacheWaiter& ThumbIcon() = 0;
    // The thumbnail waiter's icon load: one sprite or null; an empty handle for kinds without icons.
    virtual Engine::Rx::Observable<std::shared_ptr<Engine::Sprite>> LoadIconAsync(IconType type, IconSize size,
                                                                                  const std::string& id,
                                                                                  const std::string& variant) = 0;
};

}  // namespace Tamsine
