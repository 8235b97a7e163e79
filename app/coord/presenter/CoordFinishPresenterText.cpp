// The finish presenter's text maker: text, hashtag and balloon texts, their panels and the
// hashtag suggestions.
#include "app/coord/presenter/CoordFinishPresenter.h"

#include <cmath>
#include <optional>
#include <utility>

#include "app/coord/model/Model.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/tutorial/PostCreateTutorialPresenter.h"
#include "app/ui/coord/CoordConfirm.h"
#include "app/ui/coord/CoordText.h"
#include "app/ui/deco/Dragger.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/userlist/CautionItem.h"
#include "app/ui/userlist/HeaderItem.h"
#include "app/ui/userlist/UserListRows.h"
#include "app/utility/input/ScreenInput.h"
#include "engine/core/Exceptions.h"

namespace Tamsine::Coord {

// The turn of a panel in the keyboard's place: keyboard heights are ignored and the last one
// remembered until the keyboard opens again.
struct CoordFinishPresenter::KeyboardTurn {
    // Replaced when another panel takes over the turn, so a closing handler compares against it to
    // tell whether its own panel is still the one on show.
    Engine::ObjectRef<AbstractSubLayer> panel;
    // Stays 0 if no height arrives during the turn, and the maker's bottom height is then restored
    // to 0.
    float keyboardHeight = 0;
    // The maker's scope for ignoring keyboard heights. It is taken once at the start of a turn,
    // kept through takeovers and released by EndKeyboardTurn on both of its paths.
    Engine::Disposable ignoreHeights;
    // The handlers in here hold the turn weakly. A strong reference would make the turn own itself
    // through its own subscriptions.
    Engine::CompositeDisposable subscriptions;
};

namespace {


// Folds two cases into null: a reference that no longer resolves and a view that is already
// Closed. Callers use it again after every wait, because either can happen while a layer loads.
template <class T>
T* OpenOfText(const Engine::ObjectRef<T>& ref) {
    T* view = ref.Get();
    return view && !view->Closed() ? view : nullptr;
}

// All four components must be zero, so opaque black (0, 0, 0, 1) is a real choice and does not
// match.
bool IsTransparentBlackOfText(Engine::Color color) { return color == Engine::Color(0, 0, 0, 0); }

// The colours a style stands for when the text colour is transparent black.
std::pair<Engine::Color, Engine::Color> StyleColorsOfText(std::int32_t textType) {
    // The first colour is the text, the second the background. White and any value outside the
    // listed styles give white text on a background with zero alpha.
    switch (static_cast<TextStampType>(textType)) {
        case TextStampType::Black:
            return {Engine::Color(0, 0, 0, 1), Engine::Color(1, 1, 1, 0)};
        case TextStampType::BlackWithBg:
            return {Engine::Color(0, 0, 0, 1), Engine::Color(1, 1, 1, 1)};
        case TextStampType::WhiteWithBg:
            return {Engine::Color(1, 1, 1, 1), Engine::Color(0, 0, 0, 1)};
        case TextStampType::White:
        default:
            return {Engine::Color(1, 1, 1, 1), Engine::Color(1, 1, 1, 0)};
    }
}

// A whole, non-negative pixel height.
float PixelsOfText(float height) { return std::isfinite(height) && height > 0 ? std::trunc(height) : 0; }

// Strips a single hash: "#cat" becomes "cat", "##cat" becomes "#cat", and an empty string stays
// empty.
std::string WithoutLeadingHashOfText(const std::string& text) { return text.starts_with('#') ? text.substr(1) : text; }

// A search that ends with the maker or the presenter, whichever goes first.
Engine::Task<void> SearchBoundOfText(HashTag::HashTagService& service, std::string keyword, Engine::CancellationToken maker,
                               Engine::CancellationToken presenter) {
    // The linked source lives in this coroutine's frame, so the search is awaited here and not
    // handed back as a task; otherwise the source would go while the search still holds its token.
    // The keyword and tokens come by value for the same reason, while the service is a reference
    // and has to outlast the search.
    Engine::CancellationTokenSource bound = Engine::CancellationTokenSource::CreateLinkedTokenSource({maker, presenter});
    auto searching = service.SearchTagAsync(std::move(keyword), bound.Token());
    co_await searching;
}

}  // namespace

// ---- opening

Engine::Task<void> CoordFinishPresenter::OpenTextMaker(const DecoItem* decoration, bool isHashTag) {
    // A local copy of the shared flag. After a wait the presenter may be destroyed, and then this
    // copy can still be read while no member can.
    const std::shared_ptr<bool> alive = this->alive;
    // The caller's record may change or go while the maker loads.
    std::optional<DecoItem> target;
    if (decoration) target = *decoration;
    // Leaves before the input is switched off, so nothing has to be undone.
    if (disposed) co_return;
    // A flag shared beyond this presenter. From here on, each way out either switches it back on
    // or leaves that to ReleaseTextMaker, which runs when the open maker ends.
    Input::ScreenInput::Enable = false;
    if (services.tutorialPresenter) services.tutorialPresenter->ShowCoordConfirmTutorial(false);
    auto opening = layerHandler.AddAsync<UI::CoordText>(LayerType::Middle, SubLayerType::CoordText, Engine::Color{},
                                                        disposable);
    UI::CoordText* view = nullptr;
    // The failure is kept and not thrown at once, because the input and the tutorial have to be
    // put back first.
    std::exception_ptr failure;
    try {
        view = co_await opening;
    } catch (...) {
        failure = std::current_exception();
    }
    // The order matters: the flag is tested first, and disposed is a member that may be read only
    // while the presenter lives.
    const bool gone = !*alive || disposed;
    if (gone || !view) {
        // Nothing opened: the screen stays as it was.
        if (gone || !CoordText()) {
            // Skipped when an earlier maker is still open, since that maker needs the input off
            // and its own release will switch it on. With the presenter gone the flag is still
            // restored, but the tutorial service is reached through a member and is left alone.
            Input::ScreenInput::Enable = true;
            if (!gone && services.tutorialPresenter) services.tutorialPresenter->ShowCoordConfirmTutorial(true);
        }
        // A view that is missing without an exception ends quietly instead.
        if (failure) std::rethrow_exception(failure);
        co_return;
    }
    // An open maker is reused: the last edit's panels and subscriptions end first.
    if (coordText.Get() == view) {
        // Restoring comes before the release because the view stays on screen: it gets its focus
        // and bottom height back. ReleaseTextMaker also ends the turn, without restoring, but
        // finds none left.
        EndKeyboardTurn(true);
        ReleaseTextMaker();
        // ReleaseTextMaker has just switched the input on, and the new edit needs it off again.
        Input::ScreenInput::Enable = false;
    }
    coordText = Engine::ObjectRef<UI::CoordText>(view);
    view->Setup(target ? &*target : nullptr, isHashTag);
    if (isHashTag) {
        // A hashtag waits for its search's answer.
        view->SetTextCreateEnabled(false);
        // OnTagDataList switches both back on when an answer reports success.
        view->SetTextCreateInteractable(false);
    }
    // One set per edit, shared so that the dialog handler can add to the set of its own edit even
    // after the member has moved on. That handler also keeps the set alive, so the set has to be
    // disposed and not merely dropped.
    textMakerDisposable = std::make_shared<Engine::CompositeDisposable>();
    auto subscriptions = textMakerDisposable;
    const Engine::ObjectRef<UI::CoordText> maker(view);

    // Native fields draw over everything, so each dialog hides this one until it has gone.
    subscriptions->Add(layerHandler.DialogAddObservable().Subscribe(
        [maker, subscriptions](const Engine::Rx::Observable<bool>& closing) {
            UI::CoordText* open = OpenOfText(maker);
            if (!open) return;
            // Shared between this edit's set and the dialog's closing handler, so the field comes
            // back when the dialog has gone or when the edit ends, whichever is first.
            auto hide = std::make_shared<Engine::Disposable>(open->GetHideTextFieldScope());
            subscriptions->Add(*hide);
            // The closing stream's true values are skipped; the first false releases the field and
            // ends the wait through Take(1).
            auto closed = std::make_shared<Engine::Disposable>();
            *closed = closing.Where([](const bool& isClosing) { return !isClosing; })
                          .Take(1)
                          .Subscribe([hide](const bool&) { hide->Dispose(); });
            subscriptions->Add(*closed);
        }));

    subscriptions->Add(view->HashTagTextChangedObservable().Subscribe([this, alive, maker](const std::string& text) {
        if (!*alive || disposed) return;
        UI::CoordText* open = OpenOfText(maker);
        if (!open) return;
        // Disabled before the search: a cached answer arrives within it and enables it again.
        open->SetTextCreateEnabled(false);
        open->SetTextCreateInteractable(false);
        // The task's own result is not used here. It is cancelled when the maker is destroyed or
        // when the presenter's hashtag token is.
        if (services.hashTagService)
            SearchBoundOfText(*services.hashTagService, WithoutLeadingHashOfText(text), open->GetCancellationTokenOnDestroy(),
                        hashTagTokenSource.Token())
                .Forget();
    }));

    // The id is kept and not a pointer, because the record is looked up again when the user
    // confirms.
    const std::optional<std::string> targetId = target ? std::optional(target->Id) : std::nullopt;
    subscriptions->Add(view->AddTextObs().Subscribe([this, alive, targetId](const UI::CoordTextParams& p) {
        if (!*alive || disposed) return;
        if (services.tutorialPresenter) services.tutorialPresenter->ShowCoordConfirmTutorial(true);
        UI::CoordConfirm* screen = CoordConfirm();
        // The record as it is now; an edited decoration that has gone meanwhile is not made again.
        const DecoItem* edited = targetId ? model.DecoModel().Get(*targetId) : nullptr;
        // With no target id this is a new decoration and edited is null. With an id whose record
        // is gone, nothing is added, yet the maker still closes below.
        if (screen && (!targetId || edited)) {
            // Set before the Add call, and put back to null for a decoration kind that adds
            // nothing.
            screen->SetModifiedDecoItem(edited);
            switch (p.DecoType) {
                case DecoType::Text:
                    screen->AddText(p.TextType, p.Text, p.TextColor, p.TextBgColor, 0, 0, 1, 0, false, false, false);
                    break;
                case DecoType::HashTag:
                    screen->AddHashTag(p.TextType, p.Text, p.TextColor, p.TextBgColor, 0, 0, 1, 0, false, false,
                                       false);
                    break;
                case DecoType::Balloon:
                    screen->AddBalloon(
                        [self = this, alive](const std::string& id) {
                            if (*alive) self->OnTapTextField(id);
                        },
                        p.BalloonKey, p.Text, p.TextColor, p.TextSize, p.TextAlign, 0, 0, 1, 0, p.IsFlip, false, false,
                        false);
                    break;
                default:
                    screen->SetModifiedDecoItem(nullptr);
                    break;
            }
        }
        // False because the tutorial was already shown at the top of this handler. The call
        // disposes the set this very subscription belongs to, so it stays the last step.
        CloseTextMaker(false);
    }));

    subscriptions->Add(
        view->OnColorSelectObs().Subscribe([this, alive, maker](const std::pair<bool, bool>& isOnIsBalloon) {
            if (!*alive || disposed || !OpenOfText(maker)) return;
            // Switching the option off ends the panel's turn (below); it does not open it again.
            if (!isOnIsBalloon.first) return;
            // Everything is passed as a parameter and nothing captured. The lambda object dies at
            // the end of this statement, and a coroutine that read captures after its wait would
            // read freed memory; parameters are copied into its frame.
            [](CoordFinishPresenter* self, std::shared_ptr<bool> alive, UI::CoordText* view,
               bool isBalloon) -> Engine::Task<void> {
                auto opening = self->OpenCoordTextColorView(view, isBalloon);
                UI::CoordTextColor* panel = co_await opening;
                // The flag guards self. A null panel means the opening was refused or its maker
                // went away, and the keyboard is then left as it is.
                if (*alive && panel) self->AdjustTextKeyboard(panel, panel->RootScreenHeight());
            }(this, alive, maker.Get(), isOnIsBalloon.second)
                .Forget();
        }));
    subscriptions->Add(view->OnSizeSelectObs().Subscribe([this, alive, maker](const bool& isOn) {
        if (!*alive || disposed || !OpenOfText(maker)) return;
        // The size option ends the turn here, since AdjustTextKeyboard watches just the colour
        // option for being switched off. With no turn running the call does nothing.
        if (!isOn) {
            EndKeyboardTurn(true);
            return;
        }
        [](CoordFinishPresenter* self, std::shared_ptr<bool> alive, UI::CoordText* view) -> Engine::Task<void> {
            auto opening = self->OpenCoordTextSizeView(view);
            UI::CoordTextOption* panel = co_await opening;
            if (*alive && panel) self->AdjustTextKeyboard(panel, panel->RootScreenHeight());
        }(this, alive, maker.Get())
            .Forget();
    }));
    subscriptions->Add(view->OnAlignSelectObs().Subscribe([this, alive, maker](const bool& isOn) {
        if (!*alive || disposed || !OpenOfText(maker)) return;
        // Handled like the size option, with the panel coming from the same shared opening code.
        if (!isOn) {
            EndKeyboardTurn(true);
            return;
        }
        [](CoordFinishPresenter* self, std::shared_ptr<bool> alive, UI::CoordText* view) -> Engine::Task<void> {
            auto opening = self->OpenCoordTextAlignView(view);
            UI::CoordTextOption* panel = co_await opening;
            if (*alive && panel) self->AdjustTextKeyboard(panel, panel->RootScreenHeight());
        }(this, alive, maker.Get())
            .Forget();
    }));

    subscriptions->Add(view->ClosingObservable().Subscribe([this, alive, maker](const bool& isClosing) {
        // Covers a maker that closes by another route than CloseTextMaker, which empties coordText
        // before closing the view and so fails this comparison. The comparison also keeps an older
        // maker from releasing a newer one.
        if (!isClosing || !*alive || coordText.Get() != maker.Get()) return;
        ReleaseTextMaker();
        coordText = {};
    }));
}

void CoordFinishPresenter::OnTapTextField(const std::string& id) {
    if (disposed) return;
    // An id the model does not hold is ignored. The record may be passed by pointer because
    // OpenTextMaker copies it before its first wait.
    if (const DecoItem* deco = model.DecoModel().Get(id)) OpenTextMaker(deco, false).Forget();
}

// ---- recording a change

void CoordFinishPresenter::OnTextChange(Dragger* mover, std::int32_t textType, const std::string& text,
                                        Engine::Color textColor, Engine::Color textBgColor, TextSize textSize,
                                        HAlign textAlign, bool isFlip) {
    if (disposed || !mover) return;
    const std::string id = mover->Id();
    // The history entry is built while the record still has its old text and colours, so it has to
    // come before Replace.
    if (const DecoItem* deco = model.DecoModel().Get(id))
        model.PushDecoHistory({DecoHistoryData(DecoHistoryAction::Change, *deco)});
    model.DecoModel().Replace(id, static_cast<TextStampType>(textType), textColor, textBgColor, text, textSize,
                              textAlign, isFlip);
}

// ---- the option panels

Engine::Task<UI::CoordTextColor*> CoordFinishPresenter::OpenCoordTextColorView(UI::CoordText* view, bool isBalloon) {
    const std::shared_ptr<bool> alive = this->alive;
    // The view has to be the maker currently open; a request from one already replaced or closed
    // gets null.
    if (disposed || !view || CoordText() != view) co_return nullptr;
    // The option panels take turns in one place. The others are hidden and not closed, so a later
    // request can simply show them again.
    if (UI::CoordTextOption* size = OpenOfText(coordTextSize)) size->Show(false);
    if (UI::CoordTextOption* align = OpenOfText(coordTextAlign)) align->Show(false);
    if (UI::CoordTextColor* open = OpenOfText(coordTextColor)) {
        // An existing panel is shown without a second Setup or a second set of subscriptions.
        open->Show(true);
        co_return open;
    }
    // The raw pointer may dangle after the wait, so the maker is followed through a reference.
    const Engine::ObjectRef<UI::CoordText> maker(view);
    auto opening = layerHandler.AddFirstAsync<UI::CoordTextColor>(LayerType::Middle, SubLayerType::CoordTextColor,
                                                                  disposable);
    UI::CoordTextColor* panel = co_await opening;
    if (!*alive || !panel) co_return nullptr;
    // The maker closed or was replaced while the panel loaded. The panel has not been stored in
    // its field yet, so ReleaseTextMaker could not have closed it and it is closed here.
    if (disposed || !OpenOfText(maker) || CoordText() != maker.Get()) {
        panel->Close(true);
        co_return nullptr;
    }
    UI::CoordText* open = maker.Get();
    // A transparent black text colour means no colour was chosen, and the style decides:
    // BlackWithBg presets black text on white. Any other text colour is used together with the
    // selected background.
    const Engine::Color text = open->SelectedTextColor();
    const auto [presetText, presetBg] =
        IsTransparentBlackOfText(text) ? StyleColorsOfText(open->SelectTextType()) : std::pair{text, open->SelectedTextBgColor()};
    panel->Setup(presetText, presetBg, isBalloon);
    coordTextColor = Engine::ObjectRef<UI::CoordTextColor>(panel);
    auto panelSubscriptions = std::make_shared<Engine::CompositeDisposable>();
    const Engine::ObjectRef<UI::CoordTextColor> ref(panel);
    // The identity test keeps the late closing of an old panel from clearing a newer one's field.
    // The handler holds its own set, which keeps the subscriptions alive until the panel closes
    // and disposes them.
    panelSubscriptions->Add(panel->ClosingObservable().Subscribe([this, alive, ref, panelSubscriptions](const bool&) {
        if (*alive && coordTextColor.Get() == ref.Get()) coordTextColor = {};
        panelSubscriptions->Dispose();
    }));
    // The event carries no colour, so both are read from the panel at that moment. The style sent
    // with them is White whatever was picked.
    panelSubscriptions->Add(panel->AnyColorSelectedObs().Subscribe([maker, ref](const Engine::Rx::Unit&) {
        UI::CoordText* target = OpenOfText(maker);
        UI::CoordTextColor* colors = ref.Get();
        if (target && colors)
            target->ChangeTextColor(colors->TextColorRp(), colors->TextBgColorRp(),
                                    static_cast<std::int32_t>(TextStampType::White));
    }));
    co_return panel;
}

Engine::Task<UI::CoordTextOption*> CoordFinishPresenter::OpenCoordTextSizeView(UI::CoordText* view) {
    return OpenCoordTextOptionView(view, true);
}

Engine::Task<UI::CoordTextOption*> CoordFinishPresenter::OpenCoordTextAlignView(UI::CoordText* view) {
    return OpenCoordTextOptionView(view, false);
}

Engine::Task<UI::CoordTextOption*> CoordFinishPresenter::OpenCoordTextOptionView(UI::CoordText* view, bool isSize) {
    // One body serves both panels; isSize picks the field, the sublayer, the option type and the
    // meaning of the chosen number.
    const std::shared_ptr<bool> alive = this->alive;
    if (disposed || !view || CoordText() != view) co_return nullptr;
    // The panel's own field and the other option panel's.
    const auto own = [this, isSize]() -> Engine::ObjectRef<UI::CoordTextOption>& {
        // Returned by reference, so assigning to own() writes the presenter's field. It reads
        // members, so after a wait it may be called only once the flag has been checked.
        return isSize ? coordTextSize : coordTextAlign;
    };
    if (UI::CoordTextColor* color = OpenOfText(coordTextColor)) color->Show(false);
    if (UI::CoordTextOption* other = OpenOfText(isSize ? coordTextAlign : coordTextSize)) other->Show(false);
    if (UI::CoordTextOption* open = OpenOfText(own())) {
        open->Show(true);
        co_return open;
    }
    const Engine::ObjectRef<UI::CoordText> maker(view);
    auto opening = layerHandler.AddAsync<UI::CoordTextOption>(
        LayerType::Middle, isSize ? SubLayerType::CoordTextSize : SubLayerType::CoordTextAlign, Engine::Color{},
        disposable);
    UI::CoordTextOption* panel = co_await opening;
    if (!*alive || !panel) co_return nullptr;
    if (disposed || !OpenOfText(maker) || CoordText() != maker.Get()) {
        panel->Close(true);
        co_return nullptr;
    }
    // An opening that overtook this one already set the panel up.
    if (own().Get() == panel) co_return panel;
    own() = Engine::ObjectRef<UI::CoordTextOption>(panel);
    if (isSize) {
        panel->Setup(UI::ICoordTextOption::OptionType::TextSize, static_cast<std::int32_t>(maker->SelectedTextSize()));
    } else {
        // Left is 0, Right is 2 and anything else 1; the selection handler below maps the numbers
        // back the same way.
        const HAlign align = maker->SelectedTextAlign();
        panel->Setup(UI::ICoordTextOption::OptionType::TextAlign,
                     align == HAlign::Left ? 0 : align == HAlign::Right ? 2 : 1);
    }
    auto panelSubscriptions = std::make_shared<Engine::CompositeDisposable>();
    const Engine::ObjectRef<UI::CoordTextOption> ref(panel);
    panelSubscriptions->Add(panel->ClosingObservable().Subscribe([alive, own, ref, panelSubscriptions](const bool&) {
        if (*alive && own().Get() == ref.Get()) own() = {};
        panelSubscriptions->Dispose();
    }));
    panelSubscriptions->Add(panel->SelectedObs().Subscribe(
        [maker, isSize](const std::pair<UI::ICoordTextOption::OptionType, std::int32_t>& chosen) {
            UI::CoordText* target = OpenOfText(maker);
            if (!target) return;
            // An alignment number other than 0 or 2 centres the text. A size number is checked
            // against its range before the cast, so -1 leaves the size unchanged.
            if (!isSize)
                target->SetTextAlign(chosen.second == 0   ? HAlign::Left
                                     : chosen.second == 2 ? HAlign::Right
                                                          : HAlign::Center);
            // Four sizes, S to LL.
            else if (chosen.second >= 0 && chosen.second <= static_cast<std::int32_t>(TextSize::LL))
                target->SetTextSize(static_cast<TextSize>(chosen.second));
        }));
    co_return panel;
}

// ---- the keyboard and the panels

void CoordFinishPresenter::AdjustTextKeyboard(AbstractSubLayer* panel, float height) {
    UI::CoordText* view = CoordText();
    if (!panel || !view || disposed) return;
    // A height of 312.7 becomes 312; a negative, infinite or NaN height becomes 0.
    const float raise = PixelsOfText(height);
    // Another panel taking over keeps the turn and the keyboard height remembered so far.
    std::shared_ptr<KeyboardTurn> turn = keyboardTurn;
    const bool takeOver = turn != nullptr;
    if (!turn) {
        turn = std::make_shared<KeyboardTurn>();
        keyboardTurn = turn;
        // Taken before the edit field loses focus below, so the view already ignores keyboard
        // heights when the panel moves in.
        turn->ignoreHeights = view->IgnoreKeyboardHeightObsScope();
    }
    turn->panel = Engine::ObjectRef<AbstractSubLayer>(panel);
    const std::weak_ptr<KeyboardTurn> weak = turn;
    // A panel closed on its own gives the keyboard back.
    turn->subscriptions.Add(panel->ClosingObservable().Subscribe([this, weak, closing = turn->panel](const bool& isClosing) {
        auto running = weak.lock();
        // After a takeover the replaced panel's subscription is still in the set, but its captured
        // panel no longer matches, so closing that one does not end the turn.
        if (isClosing && running && running == keyboardTurn && running->panel.Get() == closing.Get()) EndKeyboardTurn(true);
    }));
    // The subscriptions on the view are in place since the turn began, so a new panel needs just
    // its own height.
    if (takeOver) {
        view->ChangeBottomHeight(raise);
        return;
    }
    turn->subscriptions.Add(view->OnKeyboardHeightChangedObs().Subscribe([weak](const float& pixels) {
        if (auto running = weak.lock()) running->keyboardHeight = pixels;
    }));
    view->SetEditTextFocus(false);
    view->SetHashTagListRootActive(false);
    view->ChangeBottomHeight(raise);
    turn->subscriptions.Add(view->OnKeyboardOpenObs().Subscribe([this, weak](const Engine::Rx::Unit&) {
        // The keyboard coming up while a panel holds its place ends the turn and hides that panel.
        if (weak.lock() == keyboardTurn) EndKeyboardTurn(true);
    }));
    turn->subscriptions.Add(view->OnColorSelectObs().Subscribe([this, weak](const std::pair<bool, bool>& isOn) {
        if (!isOn.first && weak.lock() == keyboardTurn) EndKeyboardTurn(true);
    }));
}

void CoordFinishPresenter::EndKeyboardTurn(bool restoreKeyboard) {
    // The field is emptied before anything else, so a call that leads back here during the steps
    // below finds no turn and returns.
    std::shared_ptr<KeyboardTurn> turn = std::move(keyboardTurn);
    keyboardTurn.reset();
    if (!turn) return;
    // Ended before the focus goes back, or the keyboard opening in response would reach this
    // turn's own handler.
    turn->subscriptions.Dispose();
    UI::CoordText* view = OpenOfText(coordText);
    // Without restoring, or with the maker closed, the layout and focus are left alone and just
    // the scope is released.
    if (!restoreKeyboard || !view) {
        turn->ignoreHeights.Dispose();
        return;
    }
    view->ResetColorOptionSelectFrame();
    // The raise is taken away while heights are still ignored, and the remembered height is set
    // last. With a 312 pixel panel and a remembered 290, the bottom height goes from 312 to 0 to
    // 290.
    view->ChangeBottomHeight(0);
    turn->ignoreHeights.Dispose();
    if (AbstractSubLayer* panel = turn->panel.Get()) panel->Show(false);
    view->SetEditTextFocus(true);
    view->SetHashTagListRootActive(true);
    view->ChangeBottomHeight(PixelsOfText(turn->keyboardHeight));
}

// ---- closing

void CoordFinishPresenter::ReleaseTextMaker() {
    // Has to come before the panels are closed: a closing panel that still held the turn would end
    // it with a restore and give focus back to a maker that is going away.
    EndKeyboardTurn(false);
    Input::ScreenInput::Enable = true;
    // Closing a panel and emptying its field go together, so the next maker loads and sets up
    // panels of its own.
    for (Engine::ObjectRef<UI::CoordTextOption>* option : {&coordTextSize, &coordTextAlign}) {
        if (UI::CoordTextOption* open = OpenOfText(*option)) open->Close(disposed);
        *option = {};
    }
    if (UI::CoordTextColor* open = OpenOfText(coordTextColor)) open->Close(disposed);
    coordTextColor = {};
    if (textMakerDisposable) {
        // Taken first: a subscription ending here may lead back into the presenter.
        auto ending = std::move(textMakerDisposable);
        textMakerDisposable.reset();
        ending->Dispose();
    }
}

// Null as soon as the maker is Closed, even if the field still refers to it. Code that has to
// recognise a closing maker compares coordText.Get() instead.
UI::CoordText* CoordFinishPresenter::CoordText() const { return OpenOfText(coordText); }

void CoordFinishPresenter::CloseTextMaker(bool showTutorial) {
    // Kept in a local because the field is emptied before the view is closed. A second call finds
    // no open maker and does nothing.
    UI::CoordText* view = CoordText();
    if (!view) return;
    if (showTutorial && services.tutorialPresenter) services.tutorialPresenter->ShowCoordConfirmTutorial(true);
    ReleaseTextMaker();
    // Emptied before Close, so that a closing handler comparing against this field does not
    // release the maker a second time.
    coordText = {};
    view->Close(disposed);
}

// ---- hashtag suggestions

void CoordFinishPresenter::OnTagDataList(const HashTag::HashTagService::TagData& data) {
    // The old rows' handlers end before their rows leave the list. Both are cleared even when the
    // new data has no rows.
    hashTagDisposable->Clear();
    hashTagList.clear();
    if (data.rows) {
        // Found in a pass of its own, because the campaign header may come up before the rows that
        // decide whether it stays. If both of two campaign tags are hidden, the header is dropped
        // with them.
        bool campaignShown = false;
        for (const auto& row : *data.rows) {
            const auto* tag = dynamic_cast<const UI::UserListHashTagItemData*>(row.get());
            if (tag && tag->tagDataType == UI::TagDataType::Campaign && !tag->IsHideCampaign) campaignShown = true;
        }
        for (const auto& row : *data.rows) {
            if (!row) continue;
            if (auto tag = std::dynamic_pointer_cast<UI::UserListHashTagItemData>(row)) {
                if (tag->tagDataType == UI::TagDataType::Campaign && tag->IsHideCampaign) continue;
                // The row owns the subject, so a strong capture in its handler would keep the row
                // alive through itself.
                const std::weak_ptr<UI::UserListHashTagItemData> weak = tag;
                hashTagDisposable->Add(tag->OnSelectSubject.Subscribe([this, weak](const Engine::Rx::Unit&) {
                    auto picked = weak.lock();
                    if (!picked || disposed) return;
                    // The hash is added for display; the text-changed handler strips one again
                    // before searching.
                    if (UI::CoordText* view = CoordText()) view->SetText("#" + picked->tagName);
                }));
                if (tag->canDelete)
                    hashTagDisposable->Add(tag->OnDeleteSubject.Subscribe([this, weak](const Engine::Rx::Unit&) {
                        auto deleted = weak.lock();
                        HashTag::HashTagService* service = services.hashTagService;
                        if (!deleted || disposed || !service) return;
                        // A campaign tag goes through a confirmation for hiding it, while any
                        // other deletable tag is removed from the history at once.
                        if (deleted->tagDataType == UI::TagDataType::Campaign)
                            OpenConfirmHideTagCampaign(deleted->tagId);
                        else
                            service->DeleteHistory(deleted->tagId, hashTagTokenSource.Token());
                    }));
                hashTagList.push_back(row);
            } else if (auto header = std::dynamic_pointer_cast<UI::HeaderItem::Data>(row)) {
                if (header->text != CampaignHeaderText || campaignShown) hashTagList.push_back(row);
            } else if (std::dynamic_pointer_cast<UI::UserListHashTagCampaignItemData>(row)) {
                continue;
            } else {
                // Rows of other kinds pass through unchanged and in their original order.
                hashTagList.push_back(row);
            }
        }
    }
    UI::CoordText* view = CoordText();
    // A plain text maker has no suggestions, and its create button is not the search's.
    if (!view || !view->IsHashTagMode()) return;
    view->ForceRebuildLayout();
    view->UpdateList(hashTagList);
    // Data without rows empties the list but says nothing about the text, so the create button
    // keeps its state.
    if (!data.rows) return;
    const bool success = data.result == pb::SearchHashTagResponse::SUCCESS;
    // The counterpart of the disabling done when a hashtag maker opens and on each text change;
    // any other result leaves creation off.
    view->SetTextCreateEnabled(success);
    view->SetTextCreateInteractable(success);
}

Engine::Task<void> CoordFinishPresenter::SearchHashTagForMaker(std::string keyword) {
    const std::shared_ptr<bool> alive = this->alive;
    UI::CoordText* view = CoordText();
    if (disposed || !view || !services.hashTagService) co_return;
    const Engine::ObjectRef<UI::CoordText> maker(view);
    try {
        // The keyword is passed on as given, without stripping a hash.
        auto searching = SearchBoundOfText(*services.hashTagService, std::move(keyword), view->GetCancellationTokenOnDestroy(),
                                     hashTagTokenSource.Token());
        co_await searching;
    } catch (const Engine::OperationCanceledException&) {
        // Cancellation is an ordinary end here, as when the maker is destroyed. Other exceptions
        // go on to whoever awaits this task.
        co_return;
    }
    if (!*alive || disposed) co_return;
    UI::CoordText* open = CoordText();
    // A different maker may have opened during the search, and this result is not meant for it.
    if (!open || open != maker.Get()) co_return;
    open->ForceRebuildLayout();
    // Shows hashTagList as it stands now, which OnTagDataList fills; the create button is not
    // touched here.
    open->UpdateList(hashTagList);
}

}  // namespace Tamsine::Coord
