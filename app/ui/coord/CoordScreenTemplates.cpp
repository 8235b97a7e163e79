/*
 * Fills the engine's template registry with the outfit editor's screens, so that a screen can
 * later be built from its resource path. The list, the live picture and the top menu go through
 * one local helper, which derives the path from the screen's kind and stores a builder; the other
 * classes register themselves through their own static methods. The helper only stores the
 * builder: its objects are made when the registry calls it with a parent.
 */
#include "app/ui/coord/CoordScreenTemplates.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordAI.h"
#include "app/ui/coord/CoordAdjust.h"
#include "app/ui/coord/CoordAvatar.h"
#include "app/ui/coord/CoordConfirm.h"
#include "app/ui/coord/CoordConfirmPositionList.h"
#include "app/ui/coord/CoordDraftListView.h"
#include "app/ui/coord/CoordDraftSavedDialog.h"
#include "app/ui/coord/CoordFilter.h"
#include "app/ui/coord/CoordItemSetting.h"
#include "app/ui/coord/CoordList.h"
#include "app/ui/coord/CoordListTemplate.h"
#include "app/ui/coord/CoordLog.h"
#include "app/ui/coord/CoordMenu.h"
#include "app/ui/coord/CoordBalloon.h"
#include "app/ui/coord/CoordPostViews.h"
#include "app/ui/coord/CoordText.h"
#include "app/ui/coord/CoordUIEvent.h"
#include "app/ui/coord/MultiCoordPreviewView.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "framework/core/RectTransformExtension.h"

namespace Tamsine::UI {

namespace {

// The lower part of the screen, below the live picture.
CoordList* BuildCoordList(Engine::Transform* parent) { return CoordListTemplate::Build(parent); }

// The upper part of the screen, behind everything else.
CoordAvatar* BuildCoordAvatar(Engine::Transform* parent) { return CoordAvatar::BuildTemplate(parent); }

// Gives the static builder the one-argument shape that RegisterCoordScreen stores.
CoordMenu* BuildCoordMenu(Engine::Transform* parent) { return CoordMenu::BuildTemplate(parent); }

// The builder may be any callable that takes the parent and returns a component. Its result is
// dereferenced unchecked, so it must not return null.
template <class F>
void RegisterCoordScreen(SubLayerType kind, F builder) {
    const std::string path = SubLayerTypeExtension::ToResourcePath(kind);
    // The first registration of a path wins. A template meant to replace one of these has to be
    // registered before Register runs, and a second run leaves these paths as they are.
    if (!Engine::Templates::IsRegistered(path))
        Engine::Templates::Register(path, [builder](Engine::Transform* parent) -> Engine::GameObject* {
            // The registry deals in game objects, while the builders return the screen's
            // component, so the component's owner is handed over.
            return builder(parent)->gameObject();
        });
}

}  // namespace

void CoordScreenTemplates::Register() {
    RegisterCoordScreen(SubLayerType::CoordList, &BuildCoordList);
    RegisterCoordScreen(SubLayerType::CoordAvatar, &BuildCoordAvatar);
    CoordAdjust::RegisterTemplate();
    RegisterCoordScreen(SubLayerType::CoordMenu, &BuildCoordMenu);
    CoordAI::RegisterTemplate();
    CoordLog::RegisterTemplate();
    CoordItemSetting::RegisterTemplate();
    MultiCoordPreviewView::RegisterTemplate();
    CoordConfirm::RegisterTemplate();
    CoordDraftListView::RegisterTemplate();
    CoordDraftSavedDialog::RegisterTemplate();
    CoordFilter::RegisterTemplate();
    CoordText::RegisterTemplates();
    CoordBalloon::RegisterTemplate();
    CoordConfirmPositionList::RegisterTemplate();
    CoordPostDialog::RegisterTemplates();
    CoordPostPreview::RegisterTemplate();
    CoordCaptionBodyEditView::RegisterTemplate();
    PostLoadingView::RegisterTemplate();
}

}  // namespace Tamsine::UI
