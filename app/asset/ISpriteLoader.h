#pragma once

namespace Tamsine {

// Where image widgets get their sprites by content name; the content facade is the one source.
class ISpriteLoader {
public:
    virtual ~ISpriteLoader() = default;
};

}  // namespace Tamsine
