#pragma once

#include <vector>

namespace Tamsine::UI::Chat {

// Registers the templates of every cell of the chat's message list (once per process) and gives
// each to the chat view's cell registry by its record type (at every call, so a template put there
// in their place is replaced).
void RegisterChatCellTemplates();

// The template paths of those cells, for the list's registration.
std::vector<const char*> ChatCellTemplatePaths();

}  // namespace Tamsine::UI::Chat
