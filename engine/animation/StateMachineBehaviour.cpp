/*
 * Holds the out-of-line defaulted constructor and destructor of state behaviours.
 */
#include "engine/animation/StateMachineBehaviour.h"

namespace Engine {

StateMachineBehaviour::StateMachineBehaviour() = default;

StateMachineBehaviour::~StateMachineBehaviour() = default;

}  // namespace Engine
