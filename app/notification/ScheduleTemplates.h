#pragma once

// The plain templates of the schedule tab: the content with its list and its three cells, built
// in code and registered under their paths.

#include "engine/scene/Template.h"

namespace Tamsine::UI::Notification {

class ScheduleContent;

namespace ScheduleTemplates {

inline constexpr const char* ContentPath = "UI/Notification/ScheduleContent";
inline constexpr const char* PictureItemPath = "UI/Notification/ScheduleItem";
inline constexpr const char* CommentItemPath = "UI/Notification/ScheduleCommentItem";
inline constexpr const char* TextItemPath = "UI/Notification/ScheduleTextItem";

inline constexpr float Width = 750;
// The picture's place before its own size is known.
inline constexpr float PictureHeight = 400;

inline constexpr const char* CommentLabel = "コメント";
inline constexpr const char* ClosingText = "スケジュールは予告なく変更される場合があります";
inline constexpr const char* EmptyText = "スケジュールはまだありません";
inline constexpr const char* LoadingText = "読み込み中...";

// Registers every template of the tab (once per process).
void Register();
// The content's template (registering them first).
Engine::Template<ScheduleContent> LoadContent();

}  // namespace ScheduleTemplates

}  // namespace Tamsine::UI::Notification
