#include "app/asset/TemplateKinds.h"

#include "engine/render/RenderTemplateKinds.h"

namespace Tamsine {

void TemplateKinds::Register() { Engine::RenderTemplateKinds::Register(); }

}  // namespace Tamsine
