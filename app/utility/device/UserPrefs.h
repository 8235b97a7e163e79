#pragma once

#include <string_view>

#include "app/define/LocalSaveKey.h"
#include "framework/core/UserPrefs.h"

namespace Tamsine {

// The app's preference store, created once at start-up with the password of Brivel::SecureKey.
class UserPrefs : public Brivel::UserPrefs<LocalSaveKey> {
public:
    explicit UserPrefs(std::string_view decryptKey);
};

}  // namespace Tamsine
