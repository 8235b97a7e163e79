#pragma once

#include <memory>
#include <string>

#include "app/ui/chat/ChatCellHooks.h"
#include "app/ui/chat/NativeChatItemData.h"
#include "app/ui/chat/NativeChatMessageCell.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"

namespace Brivel::UI {
class NativeText;
}

namespace Tamsine::UI {
class ExButton;
}

namespace Tamsine::UI::Chat {

class NativeChatMessageBalloon;

// A text message in its balloon; holding the balloon asks for the message's menu.
class NativeChatMessageItem : public NativeChatMessageCell, public IMenuOpenCell {
public:
    class Data final : public NativeChatItemData {
    public:
        Data(Fields fields, std::string message)
            : NativeChatItemData(std::move(fields)),
              message(std::move(message)) {}

        const std::string message;
    };

    static constexpr const char* TemplatePath = "UI/Chat/NativeChatMessageItem";
    // The widest a line of the label may run before it wraps.
    static constexpr float MaxLabelWidth = 460;

    // Set by the template.
    Engine::ObjectRef<ExButton> selfButton;
    Engine::ObjectRef<Brivel::UI::NativeText> label;
    Engine::ObjectRef<NativeChatMessageBalloon> messageBalloon;

    // The message id of the row held.
    Engine::Rx::Observable<std::string> MenuOpenObservable() const override { return menuOpen; }

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override;
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) override;

    const std::shared_ptr<Data>& CurrentData() const { return current; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SizeLabel(const std::string& message, bool own);

    std::shared_ptr<Data> current;
    Engine::Rx::Subject<std::string> menuOpen;
    Engine::CompositeDisposable created;
};

}  // namespace Tamsine::UI::Chat
