#pragma once

// The rows of the news tab: one notice (NewsListItem::Data), and the official social-network
// account at the top (SnsListItem::Data). Each row record lives in the cell that shows it.

#include "app/notification/NewsListItem.h"
#include "app/notification/SnsListItem.h"
