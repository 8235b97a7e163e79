/*
 * Gives the neutral force, a zero vector for any bone, so a provider that does not override the
 * method adds nothing to a sum.
 */
#include "app/avatar/spring/ForceProvider.h"

namespace Tamsine {

Engine::Vector3 ForceProvider::GetForceOnBone(const SpringBone&) const { return Engine::Vector3::zero(); }

}  // namespace Tamsine
