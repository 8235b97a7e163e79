#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/popup/CoordViewBundle.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/Template.h"
#include "proto/item_enum.pb.h"

namespace Engine {
class RectTransform;
}

namespace Tamsine::Proto {
class IItemMasterData;
}

namespace Tamsine::CoordUsingList {
class CoordUsingListAvatarData;
}

namespace Tamsine::UI {

class ExButton;

// What a coordinate is made of: a group per avatar with what it wears, the room items, the
// decorations, and a note when a sticker can no longer be used.
class CoordView : public AbstractSubLayer {
public:
    using AvatarData = std::shared_ptr<CoordUsingList::CoordUsingListAvatarData>;
    using MasterData = std::shared_ptr<const Proto::IItemMasterData>;
    // The master row of an id, or null.
    using GetMaster = std::function<MasterData(const std::string&)>;

    static constexpr const char* FashionTitle = "ファッション";
    static constexpr const char* SceneTitle = "シーン";
    static constexpr const char* BannedNote = "使用できなくなったスタンプがあります";

    // Registers the plain built-in template at the kind's path unless one is registered there.
    static void RegisterTemplate();

    // Set by the template.
    Engine::Template<CoordViewBundle> bundleTemplate;
    Engine::Template<ExTmpText> noteLabelTemplate;
    Engine::ObjectRef<Engine::RectTransform> listParent;
    Engine::ObjectRef<ExButton> closeButton;

    CoordView();
    ~CoordView() override;

    // Builds the whole list; once, after the view opened.
    void Setup(const std::vector<AvatarData>& ownerAvatarInfos, const std::vector<AvatarData>& originAvatarInfos,
               const std::vector<std::string>& room, const std::vector<std::string>& deco, bool useBannedDeco,
               bool isShopPost, GetMaster getMaster);

    Engine::Rx::Observable<std::string> SelectObs() const { return selectSubject; }
    Engine::Rx::Observable<std::string> SelectGiphyObs() const { return selectGiphySubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> SelectBalloonObs() const { return selectBalloonSubject; }

    // The groups made, top to bottom, and the note (null without one).
    std::vector<CoordViewBundle*> Bundles() const;
    ExTmpText* NoteLabel() const { return noteLabel.Get(); }

protected:
    void OnDestroy() override;

private:
    void SetupAvatarBundles(const std::vector<AvatarData>& owner, const std::vector<AvatarData>& origin);
    void SetupShopAvatarBundles(const std::vector<AvatarData>& owner, const std::vector<AvatarData>& origin);
    CoordViewBundle* CreateBundle(pb::ItemCategory iconCategory, const std::string& title,
                                  const std::vector<std::string>& ids, bool useTitle, bool useLine);
    CoordViewBundle* CreateDecoBundle(const std::vector<std::string>& ids);
    CoordViewBundle* CreateAvatarBundle(const AvatarData& avatar, bool useTitle, bool useLine);

    GetMaster getMaster;
    std::vector<Engine::ObjectRef<CoordViewBundle>> bundles;
    Engine::ObjectRef<ExTmpText> noteLabel;
    Engine::Rx::Subject<std::string> selectSubject;
    Engine::Rx::Subject<std::string> selectGiphySubject;
    Engine::Rx::Subject<Engine::Rx::Unit> selectBalloonSubject;
    Engine::CompositeDisposable disposables;
};

}  // namespace Tamsine::UI
