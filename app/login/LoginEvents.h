#pragma once

// The two messages of a user switch and of a deletion of local user data, which the developer
// login's model defines.
#include "app/scenes/login/LoginModel.h"
