#pragma once

namespace Tamsine {

class ThumbCacheWaiter;

// Where image widgets get their sprites by content name; the content facade is the one source.
class ISpriteLoader {
public:
    virtual ~ISpriteLoader() = default;
    virtual ThumbCacheWaiter& ThumbIcon() = 0;
};

}  // namespace Tamsine
