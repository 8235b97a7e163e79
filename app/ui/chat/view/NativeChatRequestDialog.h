/*
 * Declares a sub layer that shows who sent a request and reports the user's choice. The owner
 * calls Setup with the partner's name and thumbnail and subscribes to the two streams; the dialog
 * carries out neither choice itself.
 */
#pragma once

#include <string>

#include "app/ui/chat/NativeChatUserIcon.h"
#include "app/ui/control/ExButton.h"
#include "framework/ui/NativeText.h"

#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/Object.h"
#include "engine/rx/Observable.h"

namespace Tamsine::UI::Chat {

// Asks the user to approve or delete a partner's message request.
class NativeChatRequestDialog final : public AbstractSubLayer {
public:
    // Appended straight after the user name, so it holds everything in the title but the name.
    static constexpr const char* TitleSuffix = "さんからのリクエスト";

    // Set by the template.
    Engine::ObjectRef<Brivel::UI::NativeText> titleText;
    Engine::ObjectRef<NativeChatUserIcon> userIcon;
    Engine::ObjectRef<ExButton> deleteButton;
    Engine::ObjectRef<ExButton> approveButton;

    NativeChatRequestDialog();
    ~NativeChatRequestDialog() override;

    // Can be called again for another partner: it overwrites the title and sets the icon anew.
    void Setup(const std::string& userName, const std::string& thumbUrl);

    Engine::Rx::Observable<Engine::Rx::Unit> ApproveObs() const;
    Engine::Rx::Observable<Engine::Rx::Unit> DeleteObs() const;

    Brivel::UI::NativeText* TitleText() const { return titleText.Get(); }
    NativeChatUserIcon* UserIcon() const { return userIcon.Get(); }
    ExButton* DeleteButton() const { return deleteButton.Get(); }
    ExButton* ApproveButton() const { return approveButton.Get(); }

    static void RegisterTemplate();
};

}  // namespace Tamsine::UI::Chat
