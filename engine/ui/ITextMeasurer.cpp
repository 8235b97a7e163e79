/*
 * Holds the one text measurer shared by the program in a function-local slot, made on first use
 * with the engine's text stack, so the pointer is never null. Replacing it swaps the pointer, then
 * raises the version, then notifies the canvases, so whoever reacts already sees both new values.
 */
#include "engine/ui/ITextMeasurer.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/TextStackMeasurer.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine {
namespace {

struct MeasurerSlot {
    std::shared_ptr<ITextMeasurer> current = std::make_shared<TextStackMeasurer>();
    unsigned version = 1;
};

MeasurerSlot& Slot() {
    static MeasurerSlot slot;
    return slot;
}

}  // namespace

TextGeometry ITextMeasurer::Generate(std::string_view, const TextGenerationSettings&) { return {}; }

bool ITextMeasurer::HasCharacter(const std::shared_ptr<Font>&, char32_t) { return true; }

std::shared_ptr<ITextMeasurer> ITextMeasurer::Current() { return Slot().current; }

// Borrowed: SetCurrent may release the last owner, so don't keep the pointer across that call.
ITextMeasurer* ITextMeasurer::CurrentRef() { return Slot().current.get(); }

void ITextMeasurer::SetCurrent(std::shared_ptr<ITextMeasurer> measurer) {
    MeasurerSlot& slot = Slot();
    slot.current = measurer ? std::move(measurer) : std::make_shared<TextStackMeasurer>();
    ++slot.version;
    // Texts compare the version when measured; those on screen rebuild with the canvases.
    for (Canvas* canvas : Canvas::GetCanvasesInDrawOrder()) UIBehaviour::NotifyCanvasHierarchyChanged(canvas->transform());
}

unsigned ITextMeasurer::version() { return Slot().version; }

}  // namespace Engine
