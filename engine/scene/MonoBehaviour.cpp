#include "engine/scene/MonoBehaviour.h"

namespace Engine {

MonoBehaviour::MonoBehaviour() { kind_ = Kind::MonoBehaviour; }
MonoBehaviour::~MonoBehaviour() = default;

// Reached only by types without an Update (or LateUpdate) of their own: the dispatcher then drops
// the behaviour from that list for good.
void MonoBehaviour::Update() { noUpdate_ = true; }
void MonoBehaviour::LateUpdate() { noLateUpdate_ = true; }

}  // namespace Engine
