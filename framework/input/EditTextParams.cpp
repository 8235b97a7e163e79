/*
 * Writes the create and move records as JSON objects, one chained writer call per member.
 */
#include "framework/input/EditTextParams.h"

#include "framework/input/NativeJson.h"

namespace Brivel::Input {

// Keys repeat the member names and follow their declared order. A member added to the record is
// not sent until it gets a call here.
std::string EditTextCreateNativeParam::ToJson() const {
    return NativeJsonWriter()
        .String("gameObjectName", gameObjectName)
        .Float("x", x)
        .Float("y", y)
        .Float("width", width)
        .Float("height", height)
        .Int("fontSize", fontSize)
        .Int("characterLimit", characterLimit)
        .String("placeHolder", placeHolder)
        .Int("editMode", editMode)
        .Int("lineLimit", lineLimit)
        .String("fontColor", fontColor)
        .String("placeHolderColor", placeHolderColor)
        .String("backGroundColor", backGroundColor)
        .Int("gravity", gravity)
        .Int("hAlign", hAlign)
        .Int("vAlign", vAlign)
        .String("acceptChars", acceptChars)
        .Finish();
}

// Uses the same four keys as the create record, so both describe a rectangle alike.
std::string EditTextMoveNativeParam::ToJson() const {
    return NativeJsonWriter().Float("x", x).Float("y", y).Float("width", width).Float("height", height).Finish();
}

}  // namespace Brivel::Input
