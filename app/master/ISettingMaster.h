#pragma once

namespace Tamsine::Master {

// The server's settings, with defaults while no setting table is held.
class ISettingMaster {
public:
    virtual ~ISettingMaster() = default;

    virtual int MaxPostImageCount() const = 0;
    virtual int MaxPostPinCount() const = 0;
    virtual int PresentRestrictDays() const = 0;
};

}  // namespace Tamsine::Master
