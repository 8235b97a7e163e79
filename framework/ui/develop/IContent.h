#pragma once

namespace Brivel::Develop {

// A debug menu row that has a value of type T.
template <class T>
class IContent {
public:
    virtual ~IContent() = default;
    virtual T GetValue() const = 0;
};

}  // namespace Brivel::Develop
