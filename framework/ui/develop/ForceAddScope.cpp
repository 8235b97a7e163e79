/*
 * Keeps one program-wide flag that opening a scope sets and closing it clears.
 */
#include "framework/ui/develop/ForceAddScope.h"

namespace Brivel::Develop {
namespace {

bool forceAddFlag = false;

}  // namespace

ForceAddScope::ForceAddScope() { forceAddFlag = true; }

ForceAddScope::~ForceAddScope() { Dispose(); }

void ForceAddScope::Dispose() {
    // A scope disposed by hand passes here again when destroyed, and must then leave the flag
    // alone.
    if (!open) return;
    open = false;
    forceAddFlag = false;
}

bool ForceAddScope::forceAdd() { return forceAddFlag; }

}  // namespace Brivel::Develop
