/*
 * Passes each key on to the localisation service, which must outlive this object.
 */
#include "app/ui/TextProvider.h"

#include "app/localize/LocalizeService.h"

namespace Tamsine::UI {

std::string TextProvider::Get(std::string_view key) const { return provider_.Get(key); }

}  // namespace Tamsine::UI
