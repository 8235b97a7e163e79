#pragma once

#include "app/ui/coord/CoordCaptionBodyEditView.h"
#include "app/ui/coord/CoordPostDialog.h"
#include "app/ui/coord/CoordPostPreview.h"
#include "app/ui/coord/CoordPostSetting.h"
#include "app/ui/coord/CoordPostSimpleDialog.h"

namespace Tamsine::UI {

// The loading overlay shown while a post is sent ("UI/Post/PostLoading", PostLoading 86).
class PostLoadingView final : public CoordViewBase {};

}  // namespace Tamsine::UI
