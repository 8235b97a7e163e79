#pragma once

#include <string>
#include <vector>

#include "app/coord/Define.h"
#include "app/coord/model/history/AbstractHistoryModel.h"
#include "app/coord/model/history/DecoHistoryData.h"

namespace Tamsine::Coord {

// The finish screen's history: decorations added, moved, changed, removed or cleared, avatars
// added, moved, removed or replaced. Walked backwards only.
class DecoHistoryModel : public AbstractHistoryModel<std::vector<DecoHistoryData>> {
public:
    DecoHistoryModel() : AbstractHistoryModel<std::vector<DecoHistoryData>>(Define::MaxDecoHistoryNum) {}

    // Every stored entry of the old object takes the new id and object; the new object's drag
    // handle takes the id too.
    void ReplaceSceneObject(const std::string& newId, const Engine::ObjectRef<Engine::GameObject>& oldObject,
                            const Engine::ObjectRef<Engine::GameObject>& newObject) override;
};

}  // namespace Tamsine::Coord
