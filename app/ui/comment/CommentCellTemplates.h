#pragma once

#include "engine/core/Color.h"

namespace Brivel::AsyncScrollListView {
class AsyncScrollListView;
}

namespace Tamsine::Comment {

// The inks the comment cells and screens share.
namespace CommentInk {
inline const Engine::Color Text{0.15f, 0.15f, 0.18f, 1};
inline const Engine::Color SubText{0.45f, 0.45f, 0.5f, 1};
inline const Engine::Color Line{0.9f, 0.9f, 0.92f, 1};
inline const Engine::Color Accent{1, 0.4f, 0.55f, 1};
}  // namespace CommentInk

// Registers the templates of the comment list's cells, one per row kind (once per process).
void RegisterCommentCellTemplates();
// Registers them and hands every comment cell to the list.
void RegisterCommentCells(Brivel::AsyncScrollListView::AsyncScrollListView& list);

}  // namespace Tamsine::Comment
