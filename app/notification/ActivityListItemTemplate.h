#pragma once

#include "engine/scene/Template.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Brivel::AsyncScrollListView {
class AsyncScrollListView;
}

namespace Tamsine::UI::Notification {

class ActivityListItem;

// The plain template of the activity row cell, sized for a 750-wide list.
namespace ActivityListItemTemplate {

inline constexpr const char* Path = "UI/Notification/ActivityListItem";
inline constexpr float Width = 750;
inline constexpr float RowHeight = 160;
// The name's room before it is shortened.
inline constexpr int UserNameMaxWidth = 300;

// Builds one cell under `parent` and returns its root (the ActivityListItem is on it).
Engine::GameObject* Build(Engine::Transform* parent);
// Registers the template under Path (once per process).
void Register();
// The registered template (registering it first).
Engine::Template<Engine::GameObject> Load();

}  // namespace ActivityListItemTemplate

}  // namespace Tamsine::UI::Notification
