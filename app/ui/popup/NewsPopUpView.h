#pragma once

// The news pop-up lives with the notification screens.
#include "app/ui/news/NewsPopUpView.h"
