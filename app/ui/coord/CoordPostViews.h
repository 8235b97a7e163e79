#pragma once

#include "app/ui/coord/CoordCaptionBodyEditView.h"
#include "app/ui/coord/CoordPostDialog.h"
#include "app/ui/coord/CoordPostPreview.h"
#include "app/ui/coord/CoordPostSetting.h"
#include "app/ui/coord/CoordPostSimpleDialog.h"

namespace Tamsine::UI {

// The cover shown while a post is sent ("UI/Post/PostLoading", PostLoading 86): it takes every
// touch over the whole screen and the back key, with a spinner and a line of text.
class PostLoadingView final : public CoordViewBase {
public:
    static constexpr const char* Label = "投稿中...";

    // Registers "UI/Post/PostLoading" unless one is registered.
    static void RegisterTemplate();
};

}  // namespace Tamsine::UI
