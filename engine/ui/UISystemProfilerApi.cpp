/*
 * Its one function ignores both arguments, so a null context is accepted.
 */
#include "engine/ui/UISystemProfilerApi.h"

namespace Engine {

void UISystemProfilerApi::AddMarker(std::string_view, const Object*) {}

}  // namespace Engine
