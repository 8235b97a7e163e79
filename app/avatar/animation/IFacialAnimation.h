#pragma once

#include <array>
#include <string_view>
#include <utility>

namespace Tamsine {

// The named face-part expressions that body clips' timed events call. Each sets an expression on
// the eyes, the eyebrows or the mouth; none takes arguments.
class IFacialAnimation {
public:
    virtual ~IFacialAnimation() = default;

    virtual void waitFace() = 0;
    virtual void rightEye() = 0;
    virtual void rightHalfEye() = 0;
    virtual void closeEye() = 0;
    virtual void smileEye() = 0;
    virtual void centerEye() = 0;
    virtual void centerHalfEye() = 0;
    virtual void surpriseEye() = 0;
    virtual void leftEye() = 0;
    virtual void leftHalfEye() = 0;
    virtual void eyeOneShot() = 0;
    virtual void eyeTwoShot() = 0;
    virtual void eye2OneShot() = 0;
    virtual void eye2TwoShot() = 0;
    virtual void eyeWinkLeftHalf() = 0;
    virtual void eyeSmileLeftHalf() = 0;
    virtual void eyeSmileLeftOpen() = 0;
    virtual void eyeWinkRightOpen() = 0;
    virtual void normalEyeBrow() = 0;
    virtual void troubleEyeBrow() = 0;
    virtual void upAnimEyeBrow() = 0;
    virtual void upEyeBrow() = 0;
    virtual void smileEyeBrow() = 0;
    virtual void troubleUpEyeBrow() = 0;
    virtual void angerEyeBrow() = 0;
    virtual void normalMouth() = 0;
    virtual void smileCloseMouth() = 0;
    virtual void closeMouth() = 0;
    virtual void surpriseMouth() = 0;
    virtual void smileOpenMouth() = 0;
    virtual void breathingMouth() = 0;
    virtual void breathingSpeedMouth() = 0;

    using Operation = void (IFacialAnimation::*)();
    static constexpr std::size_t OperationCount = 32;
    // Every operation with its event name, in the order above. Events reach the operations only
    // through this table.
    static const std::array<std::pair<std::string_view, Operation>, OperationCount>& Operations();
    // The operation of that name; null for any other name.
    static Operation FindOperation(std::string_view name);
    // Calls the operation of that name on `target`; false (and nothing called) for any other name.
    static bool Invoke(IFacialAnimation& target, std::string_view name);
};

}  // namespace Tamsine
