/*
 * Matches a name against both stored hashes; a default info, with both hashes zero, matches no
 * name.
 */
#include "engine/animation/AnimatorStateInfo.h"

#include "engine/animation/Animator.h"

namespace Engine {

bool AnimatorStateInfo::IsName(std::string_view name) const {
    if (shortNameHash_ == 0 && fullPathHash_ == 0) return false;
    const int hash = Animator::StringToHash(name);
    return hash == shortNameHash_ || hash == fullPathHash_;
}

}  // namespace Engine
