#pragma once

#include <string>

namespace Tamsine::Proto {

// Read-only view of one theme master row; the theme's order is not part of it.
class IThemeMasterData {
public:
    virtual ~IThemeMasterData() = default;

    virtual const std::string& ThemeId() const = 0;
    virtual const std::string& Name() const = 0;
};

}  // namespace Tamsine::Proto
