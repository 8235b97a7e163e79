#include "engine/render/RenderTemplateKinds.h"

namespace Engine {

void RenderTemplateKinds::Register() {}

}  // namespace Engine
