// chatprobe's chat screen commands: the app's chat presenter opened over its layers, its message bar
// typed into and pressed, the picker's pick, holds on rows, the message menu, the request dialog,
// the header, focus, the keyboard, scrolling and voice rows, each as a user's touch or the device
// gives it.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/application/ApplicationOperator.h"
#include "app/chat/GrpcChatClient.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/localize/LocalizeService.h"
#include "app/master/MasterHandler.h"
#include "app/nativechat/Model.h"
#include "app/nativechat/Presenter.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/ui/chat/NativeChatCells.h"
#include "app/ui/chat/NativeChatVoiceItem.h"
#include "app/ui/chat/view/FrontMenuLayer.h"
#include "app/ui/chat/view/MessageMenuItem.h"
#include "app/ui/chat/view/NativeChatHeader.h"
#include "app/ui/chat/view/NativeChatRequestDialog.h"
#include "app/ui/chat/view/NativeChatView.h"
#include "app/ui/chat/voice/VoiceRecordView.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/stamp/StampView.h"
#include "app/ui/userlist/UserListView.h"
#include "app/user/UserModel.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Guid.h"
#include "engine/core/TestClock.h"
#include "engine/input/Event.h"
#include "engine/input/InputEvents.h"
#include "engine/input/Screen.h"
#include "engine/input/TouchScreenKeyboard.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "engine/scene/ApplicationEvents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerEventData.h"
#include "framework/core/giphy/GiphyRequester.h"
#include "framework/input/DefaultChatInputField.h"
#include "framework/input/DefaultChatInputFieldComponent.h"
#include "framework/net/GrpcClient.h"
#include "framework/ui/NativeTextService.h"
#include "tools/OpenScreens.h"
#include "tools/ScreenPoint.h"
#include "tools/chatprobe/CellLines.h"
#include "tools/chatprobe/ChatScene.h"
#include "tools/chatprobe/Screen.h"
#include "tools/chatprobe/ScriptWords.h"

namespace ChatProbe {

namespace {

using Brivel::Input::DefaultChatInputFieldComponent;
using Tamsine::UI::ExButton;
using Tamsine::UI::Chat::NativeChatView;
using Tamsine::UI::Chat::NativeChatVoiceItem;

// How far a finger drawing the list moves in a frame.
constexpr int FingerStepPixels = 20;
// A longest draw that still ends within a thousand frames.
constexpr int MaxScrollPixels = 20000;

constexpr const char* ScreenForms = "screen takes open MID|\"\" [ROOM] [shared] or close";

// A mid as the script writes it: a bare word, or a JSON string ("" for none).
std::string MidWord(const std::string& word) {
    return !word.empty() && word[0] == '"' ? UikitProbe::ParseText(word, "mid") : word;
}

bool TakesTaps(const ExButton* button) {
    return button && button->gameObject()->activeInHierarchy() && button->IsInteractable();
}

// A click on a plain button, as the pointer gives it; a hidden or greyed one takes none.
void ClickButton(Engine::Button* button) {
    if (!button || !button->gameObject()->activeInHierarchy() || !button->IsInteractable()) return;
    Engine::PointerEventData click;
    click.SetButton(Engine::PointerEventData::InputButton::Left);
    button->OnPointerClick(click);
}

// The button of a row that takes a hold: the one that listens for holds, else the row itself.
Engine::Transform* HoldTarget(Brivel::AsyncScrollListView::AsyncListCellView& cell) {
    for (ExButton* button : cell.gameObject()->GetComponentsInChildren<ExButton>(false))
        if (button->activateHold) return button->transform();
    return cell.transform();
}

}  // namespace

void ChatScene::Press(ExButton* target) {
    const Engine::ObjectRef<ExButton> button(target);
    // A user's next tap comes once the lock of the last one has passed.
    for (int i = 0; ExButton::AnyProcess() && i < AwaitFrameLimit; ++i) harness.RunFrames(1);
    harness.RaiseInNextFrame();
    ExButton* pressed = button.Get();
    // A hidden or greyed button takes no tap.
    if (!TakesTaps(pressed)) return;
    Engine::PointerEventData click;
    click.SetButton(Engine::PointerEventData::InputButton::Left);
    pressed->OnPointerClick(click);
}

ChatScene::Screen& ChatScene::EnsureScreen() {
    if (screen) return *screen;
    // The app's templates of the chat screen, its cells, its bar, the picker and the recorder.
    NativeChatView::RegisterTemplate();
    Tamsine::UI::Chat::NativeChatHeader::RegisterTemplate();
    Tamsine::UI::Chat::NativeChatRequestDialog::RegisterTemplate();
    Tamsine::UI::Chat::RegisterChatCellTemplates();
    DefaultChatInputFieldComponent::RegisterTemplate();
    Tamsine::UI::StampView::StampView::RegisterTemplates();
    Tamsine::UI::Chat::Voice::VoiceRecordView::RegisterTemplate();
    // The built-in texts, as the title scene loads them before any screen: their culture names the
    // days of the date rows. Game time stands still meanwhile.
    if (Tamsine::LocalizeService* localize = app->Localize()) {
        Engine::Task<bool> texts = localize->LoadLocalAsync();
        if (!harness.Clock().PumpUntil([&texts] { return texts.IsCompleted(); }, 5) || !texts.Result())
            throw Engine::InvalidOperationException("the built-in texts did not load");
    }
    // The screen's texts are native texts: without the service they are neither measured nor drawn,
    // and no layer stack of this probe runs it. AfterFrame ticks it while the screen lives.
    Brivel::UI::NativeTextService::Init({UikitProbe::Harness::ReferenceWidth, UikitProbe::Harness::ReferenceHeight});
    // With no GIF service the picker's tabs send nothing; picks come from `picker pick`.
    GiphyRequester::GiphyRequester::SetSettings(GiphyRequester::GiphyRequesterSettings("chatprobe", ""));

    auto made = std::make_unique<Screen>();
    Screen& built = *made;
    const Engine::Guid sceneId = Engine::Guid::NewGuid();
    built.stampModel = std::make_unique<Tamsine::Stamp::Model>(app->LocalDbAccessor(), &app->Master()->BannedGiphy(),
                                                              &app->Master()->BannedWordGiphySearch());
    built.stampPresenter = std::make_unique<Tamsine::Stamp::Presenter>(sceneId, built.stampModel.get(), app->Layer(), nullptr);
    built.voiceLoader = std::make_unique<Tamsine::Loaders::ChatVoiceLoader>();
    auto* network = &app->NetworkEntity();
    built.presenter = std::make_unique<Tamsine::NativeChat::Presenter>(
        sceneId, *app->UserModel(), *model, *app->Layer(), app->AwsFileUploader(), *built.voiceLoader,
        *built.stampPresenter, [network]() -> std::shared_ptr<Brivel::Net::IGrpcClient> { return network->GetClientEntity(); });
    Tamsine::NativeChat::Presenter& presenter = *built.presenter;
    presenter.OpenProfileObs()
        .Subscribe([this](const std::string& mid) { harness.Event("openprofile " + mid); })
        .AddTo(built.subscriptions);
    presenter.OpenReportObs()
        .Subscribe([this](const Tamsine::NativeChat::Presenter::ReportRequest& report) {
            harness.Event("openreport " + report.messageId + " " + report.mid + " " + UikitProbe::Text(report.name));
        })
        .AddTo(built.subscriptions);
    presenter.RequestApproveObs()
        .Subscribe([this](const std::string& mid) { harness.Event("approve " + mid); })
        .AddTo(built.subscriptions);
    presenter.RequestDeleteObs()
        .Subscribe([this](const std::string& mid) { harness.Event("delete " + mid); })
        .AddTo(built.subscriptions);
    presenter.VoiceSendObs()
        .Subscribe([this](const Tamsine::NativeChat::Presenter::VoiceSendResult& result) {
            harness.Event(result.sent ? "voice sent " + result.url : "voice dropped " + result.reason);
        })
        .AddTo(built.subscriptions);
    screen = std::move(made);
    return *screen;
}

void ChatScene::OpenScreen(const std::string& mid, const std::string& roomId, bool shared) {
    Screen& opened = EnsureScreen();
    if (shared) EnsureClient();
    opened.presenter->Open(mid, roomId, [] {}, shared ? std::shared_ptr<Tamsine::Chat::IGrpcChatClient>(client) : nullptr);
}

std::optional<int> ChatScene::ScreenCommand(const std::vector<std::string>& words) {
    const std::string& command = words[0];
    if (command == "screen") {
        if (words.size() < 2) Malformed(ScreenForms);
        if (words[1] == "open") {
            if (words.size() < 3 || words.size() > 5) Malformed(ScreenForms);
            const bool shared = words.size() > 3 && words.back() == "shared";
            const std::size_t roomWords = words.size() - 3 - (shared ? 1 : 0);
            OpenScreen(MidWord(words[2]), roomWords > 0 ? words[3] : std::string(), shared);
            return 1;
        }
        if (words[1] == "close") {
            Arity(words, 1, 1);
            if (!screen || !screen->presenter->IsOpen()) Malformed("screen close: the chat screen is not open");
            screen->presenter->CloseView();
            return 1;
        }
        Malformed(std::string(ScreenForms) + ": " + words[1]);
    }
    // `voice URL` is the room's send; the screen's voice commands name a row.
    if (command == "voice" && words.size() == 3 && (words[1] == "play" || words[1] == "pause")) return Voice(words[1], words[2]);
    if (command == "bar") return Bar(words);
    if (command == "picker") {
        Arity(words, 2, 2);
        if (words[1] != "pick") Malformed("picker takes pick URL: " + words[1]);
        if (!screen || !screen->stampPresenter->IsOpen()) Malformed("picker pick: the picker is not open (bar sticker)");
        screen->stampPresenter->SelectGif(words[2]);
        return 1;
    }
    if (command == "hold") {
        Arity(words, 1, 1);
        return Hold(words[1]);
    }
    if (command == "menu") {
        Arity(words, 1, 1);
        return Menu(words[1]);
    }
    if (command == "request") {
        Arity(words, 1, 1);
        return Request(words[1]);
    }
    if (command == "header") {
        Arity(words, 1, 1);
        return Header(words[1]);
    }
    if (command == "focus") {
        Arity(words, 1, 1);
        if (words[1] != "lost" && words[1] != "gained") Malformed("focus takes lost or gained: " + words[1]);
        Engine::ApplicationEvents::NotifyFocus(words[1] == "gained");
        return 1;
    }
    if (command == "keyboard") {
        Arity(words, 1, 1);
        const int height = UikitProbe::ParseInt(words[1], "keyboard height", 0, Engine::Screen::height());
        NativeChatView* view = screen ? screen->presenter->View() : nullptr;
        Brivel::Input::ChatInputField* field = view ? view->InputField() : nullptr;
        if (!field || !view->IsInitInputField()) Malformed("keyboard: the chat screen has no bar");
        // What the device's bar reports when the keyboard comes up or goes down.
        field->onHeightChangedAction().Invoke(height);
        return 1;
    }
    if (command == "scroll") return Scroll(words);
    if (command == "anchor") return Anchor(words);
    return std::nullopt;
}

int ChatScene::Bar(const std::vector<std::string>& words) {
    constexpr const char* forms = "bar takes type TEXT, send, sticker or voice";
    if (words.size() < 2) Malformed(forms);
    const std::string& what = words[1];
    if (what == "type") {
        Arity(words, 2, 2);
        TypeIntoBar(UikitProbe::ParseText(words[2], "text"));
        return 1;
    }
    if (what != "send" && what != "sticker" && what != "voice") Malformed(std::string(forms) + ": " + what);
    Arity(words, 1, 1);
    PressBar(what);
    return 1;
}

void ChatScene::TypeIntoBar(const std::string& text) {
    DefaultChatInputFieldComponent* parts = BarParts(screen ? screen->presenter->View() : nullptr);
    if (!parts || !parts->input) Malformed("bar type: the chat screen has no bar");
    // The input is selected, then gets the text as the keyboard or the keys give it.
    parts->input->ActivateInputField();
    harness.RunFrames(1);
    if (Engine::TouchScreenKeyboard::isSupported())
        Engine::TouchScreenKeyboard::Type(text);
    else
        Engine::Event::QueueText(text);
}

void ChatScene::PressBar(const std::string& button) {
    DefaultChatInputFieldComponent* parts = BarParts(screen ? screen->presenter->View() : nullptr);
    if (!parts) Malformed("bar " + button + ": the chat screen has no bar");
    if (button == "sticker") {
        ClickButton(parts->stampButton);
        return;
    }
    // The right button shows the microphone while the text is empty and send once there is one:
    // a tap reaches only what it shows.
    using Status = DefaultChatInputFieldComponent::RightButtonStatus;
    const Status status = parts->Status();
    const bool showsVoice = status == Status::Voice || status == Status::VoiceDisabled;
    if ((button == "voice") == showsVoice) ClickButton(parts->rightButton);
}

int ChatScene::Hold(const std::string& messageId) {
    NativeChatView* view = screen ? screen->presenter->View() : nullptr;
    Brivel::AsyncScrollListView::AsyncScrollListView* list = view ? view->ScrollListView() : nullptr;
    if (!list) Malformed("hold: the chat screen is not open");
    Brivel::AsyncScrollListView::AsyncListCellView* held = nullptr;
    for (auto* cell : list->ActiveCells()) {
        const auto* record = MessageOf(*cell);
        if (record && record->messageId == messageId) held = cell;
    }
    if (!held) Malformed("hold " + messageId + ": no laid-out row shows that message");
    // A finger stays on the row a little longer than a hold takes, then lifts.
    const Engine::Vector2 at = Tools::ScreenPointOf(HoldTarget(*held));
    Engine::InputEvents::PointerDown(0, at);
    harness.RunFrames(static_cast<int>(std::ceil(ExButton::HoldTime / UikitProbe::Harness::FrameSeconds)) + 2);
    Engine::InputEvents::PointerUp(0, at);
    return 1;
}

int ChatScene::Menu(const std::string& what) {
    if (what != "copy" && what != "report" && what != "close") Malformed("menu takes copy, report or close: " + what);
    NativeChatView* view = screen ? screen->presenter->View() : nullptr;
    Tamsine::UI::Chat::FrontMenuLayer* layer = view ? view->FrontLayer() : nullptr;
    Tamsine::UI::Chat::MessageMenuItem* menu = layer ? layer->Menu() : nullptr;
    if (!menu || !menu->gameObject()->activeInHierarchy()) Malformed("menu " + what + ": no message menu is open (hold MSGID)");
    ExButton* button = what == "copy" ? menu->CopyButton() : what == "report" ? menu->ReportButton() : layer->CloseButton();
    Press(button);
    return 1;
}

int ChatScene::Request(const std::string& what) {
    if (what != "approve" && what != "delete") Malformed("request takes approve or delete: " + what);
    const auto dialogs = Tools::OpenScreens<Tamsine::UI::Chat::NativeChatRequestDialog>(*app->Layer());
    if (dialogs.empty()) Malformed("request " + what + ": no request dialog is open");
    Press(what == "approve" ? dialogs.back()->ApproveButton() : dialogs.back()->DeleteButton());
    return 1;
}

int ChatScene::Header(const std::string& what) {
    if (what != "back" && what != "profile") Malformed("header takes back or profile: " + what);
    Tamsine::UI::Chat::NativeChatHeader* header = screen ? screen->presenter->HeaderView() : nullptr;
    if (!header || header->Closed()) Malformed("header " + what + ": the chat header is not open");
    Press(what == "back" ? header->BackButton() : header->OpenProfileButton());
    return 1;
}

int ChatScene::Scroll(const std::vector<std::string>& words) {
    constexpr const char* forms = "scroll takes top, bottom or up PX";
    if (words.size() < 2) Malformed(forms);
    NativeChatView* view = screen ? screen->presenter->View() : nullptr;
    Brivel::AsyncScrollListView::AsyncScrollListView* list = view ? view->ScrollListView() : nullptr;
    const std::string& what = words[1];
    if (what == "top" || what == "bottom") {
        Arity(words, 1, 1);
        if (!list) Malformed("scroll: the chat screen is not open");
        if (what == "top")
            list->ToTop();
        else
            list->ToBottom();
        return 1;
    }
    if (what != "up") Malformed(std::string(forms) + ": " + what);
    Arity(words, 2, 2);
    const int pixels = UikitProbe::ParseInt(words[2], "pixels", 0, MaxScrollPixels);
    Brivel::AsyncScrollListView::VerticalScroller* scroller = view ? view->VerticalScroller() : nullptr;
    const Engine::GameObject* shown = view ? view->gameObject() : nullptr;
    if (!list || !scroller) {
        // Without the chat screen, the talk list or the request list above it.
        Tamsine::UI::UserListView* front = FrontUserList();
        list = front ? front->ScrollListView() : nullptr;
        scroller = list ? list->Scroller() : nullptr;
        shown = front ? front->gameObject() : nullptr;
    }
    if (!list || !scroller) Malformed("scroll: neither the chat screen nor a talk list is open");
    // As a finger drawn down the list by that much, a little each frame, without the fling after it:
    // the list lays out the rows it uncovers as it goes.
    const Engine::ObjectRef<Brivel::AsyncScrollListView::VerticalScroller> moving(scroller);
    const Engine::Canvas* canvas = shown->GetComponentInParent<Engine::Canvas>();
    const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
    for (int left = pixels; left > 0; left -= FingerStepPixels) {
        Brivel::AsyncScrollListView::VerticalScroller* still = moving.Get();
        if (!still) break;
        still->StopMove();
        still->MoveContentPosY(-static_cast<float>(std::min(left, FingerStepPixels)) / scale);
        if (left > FingerStepPixels) harness.RunFrames(1);
    }
    return 1;
}

int ChatScene::Anchor(const std::vector<std::string>& words) {
    Arity(words, 2, 2);
    const Engine::Vector2 at{UikitProbe::ParseNumber(words[1], "x"), UikitProbe::ParseNumber(words[2], "y")};
    NativeChatView* view = screen ? screen->presenter->View() : nullptr;
    Tamsine::UI::Chat::FrontMenuLayer* layer = view ? view->FrontLayer() : nullptr;
    Tamsine::UI::Chat::MessageMenuItem* menu = layer ? layer->Menu() : nullptr;
    if (!menu || !menu->Rect()) Malformed("anchor: the chat screen has no message menu");
    Tamsine::UI::Chat::FrontMenuLayer::SetAnchorPoint(menu->Rect(), at);
    const Engine::Vector2 pivot = menu->Rect()->pivot();
    harness.Answer("pivot " + UikitProbe::Number(pivot.x) + " " + UikitProbe::Number(pivot.y));
    return 0;
}

int ChatScene::Voice(const std::string& what, const std::string& messageId) {
    NativeChatView* view = screen ? screen->presenter->View() : nullptr;
    Brivel::AsyncScrollListView::AsyncScrollListView* list = view ? view->ScrollListView() : nullptr;
    if (!list) Malformed("voice " + what + ": the chat screen is not open");
    NativeChatVoiceItem* found = nullptr;
    int foundIndex = -1;
    for (auto* cell : list->ActiveCells()) {
        auto* voice = dynamic_cast<NativeChatVoiceItem*>(cell);
        if (!voice || !voice->CurrentData()) continue;
        const bool wanted = messageId == "last" ? cell->currentIndex > foundIndex : voice->CurrentData()->messageId == messageId;
        if (!wanted) continue;
        found = voice;
        foundIndex = cell->currentIndex;
    }
    if (!found) Malformed("voice " + what + " " + messageId + ": no laid-out voice row shows that message");
    // The voice button plays, and pauses while playing.
    if ((what == "play") != found->IsPlaying()) Press(found->voiceButton.Get());
    return 1;
}

}  // namespace ChatProbe
