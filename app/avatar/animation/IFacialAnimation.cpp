/*
 * Maps the text names carried by timed clip events to the face operations of an IFacialAnimation.
 * Invoke hands the name to FindOperation, which scans the table from Operations, and then calls
 * the member pointer it gets back on the target. The table is built once and never changes, so the
 * lookups share no mutable state, and an unknown name comes out as a null pointer and then as
 * false.
 */
#include "app/avatar/animation/IFacialAnimation.h"

namespace Tamsine {

const std::array<std::pair<std::string_view, IFacialAnimation::Operation>, IFacialAnimation::OperationCount>&
IFacialAnimation::Operations() {
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid. The array's size is fixed by OperationCount: one entry too many does not compile,
    // while one too few leaves a last entry with an empty name and a null pointer.
    static const std::array<std::pair<std::string_view, Operation>, OperationCount> operations{{
        {"waitFace", &IFacialAnimation::waitFace},
        {"rightEye", &IFacialAnimation::rightEye},
        {"rightHalfEye", &IFacialAnimation::rightHalfEye},
        {"closeEye", &IFacialAnimation::closeEye},
        {"smileEye", &IFacialAnimation::smileEye},
        {"centerEye", &IFacialAnimation::centerEye},
        {"centerHalfEye", &IFacialAnimation::centerHalfEye},
        {"surpriseEye", &IFacialAnimation::surpriseEye},
        {"leftEye", &IFacialAnimation::leftEye},
        {"leftHalfEye", &IFacialAnimation::leftHalfEye},
        {"eyeOneShot", &IFacialAnimation::eyeOneShot},
        {"eyeTwoShot", &IFacialAnimation::eyeTwoShot},
        {"eye2OneShot", &IFacialAnimation::eye2OneShot},
        {"eye2TwoShot", &IFacialAnimation::eye2TwoShot},
        {"eyeWinkLeftHalf", &IFacialAnimation::eyeWinkLeftHalf},
        {"eyeSmileLeftHalf", &IFacialAnimation::eyeSmileLeftHalf},
        {"eyeSmileLeftOpen", &IFacialAnimation::eyeSmileLeftOpen},
        {"eyeWinkRightOpen", &IFacialAnimation::eyeWinkRightOpen},
        {"normalEyeBrow", &IFacialAnimation::normalEyeBrow},
        {"troubleEyeBrow", &IFacialAnimation::troubleEyeBrow},
        {"upAnimEyeBrow", &IFacialAnimation::upAnimEyeBrow},
        {"upEyeBrow", &IFacialAnimation::upEyeBrow},
        {"smileEyeBrow", &IFacialAnimation::smileEyeBrow},
        {"troubleUpEyeBrow", &IFacialAnimation::troubleUpEyeBrow},
        {"angerEyeBrow", &IFacialAnimation::angerEyeBrow},
        {"normalMouth", &IFacialAnimation::normalMouth},
        {"smileCloseMouth", &IFacialAnimation::smileCloseMouth},
        {"closeMouth", &IFacialAnimation::closeMouth},
        {"surpriseMouth", &IFacialAnimation::surpriseMouth},
        {"smileOpenMouth", &IFacialAnimation::smileOpenMouth},
        {"breathingMouth", &IFacialAnimation::breathingMouth},
        {"breathingSpeedMouth", &IFacialAnimation::breathingSpeedMouth},
    }};
    return operations;
}

IFacialAnimation::Operation IFacialAnimation::FindOperation(std::string_view name) {
    // The match is exact and case-sensitive: "closeEye" is found, "closeeye" runs through all 32
    // entries and gives null.
    for (const auto& [operationName, operation] : Operations())
        if (operationName == name) return operation;
    return nullptr;
}

bool IFacialAnimation::Invoke(IFacialAnimation& target, std::string_view name) {
    const Operation operation = FindOperation(name);
    // Calling through a null member pointer is undefined, so an unknown name must leave here.
    if (!operation) return false;
    (target.*operation)();
    return true;
}

}  // namespace Tamsine
