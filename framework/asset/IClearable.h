#pragma once

namespace Brivel::Asset {

// What the content handler trims and empties on scene changes.
class IClearable {
public:
    virtual ~IClearable() = default;
    virtual void Clear() = 0;
    virtual void Compress() = 0;
};

}  // namespace Brivel::Asset
