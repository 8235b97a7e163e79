#pragma once

// The plain templates of the news tab: the content with its list, the notice cell, the
// social-network row and the loading row, built in code and registered under their paths.

#include "engine/scene/Template.h"

namespace Tamsine::UI::Notification {

class NewsListContent;

namespace NewsListTemplates {

inline constexpr const char* ContentPath = "UI/Notification/NewsListContent";
inline constexpr const char* NewsItemPath = "UI/Notification/NewsListItem";
inline constexpr const char* SnsItemPath = "UI/Notification/SnsListItem";
inline constexpr const char* LoadingItemPath = "UI/Notification/NewsListLoadingItem";

inline constexpr float Width = 750;

inline constexpr const char* SnsText = "公式アカウントをフォロー";
inline constexpr const char* EmptyText = "お知らせはまだありません";
inline constexpr const char* LoadingText = "読み込み中...";

// Registers every template of the tab (once per process).
void Register();
// The content's template (registering them first).
Engine::Template<NewsListContent> LoadContent();

}  // namespace NewsListTemplates

}  // namespace Tamsine::UI::Notification
