#include "app/coord/model/Model.h"

namespace Tamsine::Coord {

Engine::Task<Model::AISuggestions> Model::GetAIData(LoadingScopeFactory, bool) { co_return aiData; }

}  // namespace Tamsine::Coord
