/*
 * Passes the key on to the preference store keyed by LocalSaveKey.
 */
#include "app/utility/device/UserPrefs.h"

namespace Tamsine {

UserPrefs::UserPrefs(std::string_view decryptKey) : Brivel::UserPrefs<LocalSaveKey>(decryptKey) {}

}  // namespace Tamsine
