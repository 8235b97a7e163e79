/*
 * Runs the editor's text maker and its two option panels, one for colours and one for size or
 * alignment. Setup loads a decoration or the defaults into the maker, OnOpen connects the native
 * text field and the buttons, and the setters keep each value in a member as well as pushing it to
 * the field. Pressing the create button publishes a snapshot of that state. In hash tag mode a
 * watcher also corrects the typed text before publishing it. The panels publish choices through
 * observables and do not call the maker themselves.
 */
#include "app/ui/coord/CoordText.h"

#include <cmath>

#include "app/coord/DecoItem.h"
#include "app/coord/Define.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordTextColorList.h"
#include "app/ui/parts/LabelTabSelector.h"
#include "app/ui/userlist/HashTagRowCells.h"
#include "app/ui/userlist/UserListHashTagItem.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/widget/SpriteHolders.h"
#include "app/ui/widget/UIFlip.h"
#include "app/utility/graphics/RectTransformUtil.h"
#include "engine/core/Regex.h"
#include "engine/core/Utf16.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "framework/input/NativeEditText.h"

namespace Tamsine::UI {

namespace {

// Compared with a sum of squares, so it only has to absorb rounding: a single channel at 1/255
// already gives about 0.000015, far above it.
constexpr float TransparentBlackLimitOfCoordText = 1e-10f;

// Alpha counts like the other channels, so opaque black (0, 0, 0, 1) sums to 1 and is a real
// colour; only all four channels near zero pass.
bool IsTransparentBlackOfCoordText(Engine::Color color) {
    return color.r * color.r + color.g * color.g + color.b * color.b + color.a * color.a < TransparentBlackLimitOfCoordText;
}

// Null both for a missing component and for one whose transform is not a RectTransform, so callers
// need a single check.
Engine::RectTransform* RectOfCoordText(Engine::Component* component) {
    return component ? dynamic_cast<Engine::RectTransform*>(component->transform()) : nullptr;
}

void SetActiveOfCoordText(Engine::Component* component, bool active) {
    if (component) component->gameObject()->SetActive(active);
}

// Reads the object's own flag, so a frame counts as active even while a parent is hidden.
bool ActiveOfCoordText(const Engine::ObjectRef<Engine::GameObject>& go) { return go && go->activeSelf(); }

}  // namespace

// ---- CoordText

std::pair<Engine::Color, Engine::Color> CoordText::ShownColors(Engine::Color text, Engine::Color background,
                                                               std::int32_t type) {
    // A clear text colour means that none was chosen, and the type then picks the pair: type 3
    // gives white on black, type 2 or an unknown type black on white. With a real text colour the
    // type is ignored and the background is used as given, even a clear one.
    if (!IsTransparentBlackOfCoordText(text)) return {text, background};
    constexpr Engine::Color white{1, 1, 1, 1}, black{0, 0, 0, 1}, none{0, 0, 0, 0};
    switch (type) {
        case 0: return {white, none};
        case 1: return {black, none};
        case 3: return {white, black};
        default: return {black, white};
    }
}

// Returns the text to put in place of an invalid one, or nullopt when it can stay. A missing "#"
// discards everything typed: "cat" becomes "#", not "#cat".
std::optional<std::string> CoordText::HashTagReplacement(const std::string& text) {
    if (text.empty() || text.front() != '#') return std::string("#");
    const Engine::Regex& blanks = Coord::Define::SingleLineRegex();
    if (blanks.IsMatch(text)) return blanks.Replace(text, "");
    return std::nullopt;
}

Brivel::Input::NativeEditText* CoordText::Field() const { return stampTextField.Get(); }

const std::string& CoordText::Text() const {
    // Static, so the returned reference stays valid when there is no field.
    static const std::string none;
    const Brivel::Input::NativeEditText* field = Field();
    return field ? field->Text() : none;
}

// Loads the state for a new or an edited text. The order matters: the character limit is set
// before the text, and the balloon's key, flip, size and alignment are stored before ApplyBalloon
// reads them.
void CoordText::Setup(const Coord::DecoItem* decoration, bool hashTag) {
    isHashTag = hashTag;
    if (auto* field = Field()) field->SetCharacterLimit(hashTag ? HashTagCharacterLimit : CharacterLimit);

    std::int32_t type = 0;
    Engine::Color text = Engine::Color::white();
    Engine::Color background{0, 0, 0, 0};
    std::string value = hashTag ? "#" : "";
    // Without a decoration, textSize and textAlign are not reset and keep the values they had.
    if (decoration) {
        type = static_cast<std::int32_t>(decoration->TextStampType);
        text = decoration->TextColor;
        background = decoration->TextBgColor;
        value = decoration->Value.value_or(std::string());
        textSize = decoration->TextSize;
        textAlign = decoration->TextAlign;
    }

    if (Engine::GameObject* root = hashTagListRoot.Get()) root->SetActive(hashTag);

    // Hash tag mode overrides the decoration's own type.
    decoType = hashTag ? Coord::DecoType::HashTag : decoration ? decoration->DecoType : Coord::DecoType::Text;
    balloonKey = decoration ? decoration->BalloonKey.value_or(std::string()) : std::string();
    isFlip = decoration && decoration->IsFlip;
    ApplyBalloon();

    ChangeTextColor(text, background, type);

    // The watcher is stopped and the flag raised so that loading the text is not taken for typing.
    // Despite its name, watching is true while this class writes to the field, and reports are
    // then ignored.
    StopHashTagWatcher();
    if (auto* field = Field()) {
        watching = true;
        field->SetText(value);
        watching = false;
    }
    SetEditTextFocus(true);

    if (hashTag) {
        // The watcher has to be running first, because OnFieldTextChanged returns at once without
        // one. This way the opening text is corrected and published like typed text.
        StartHashTagWatcher();
        // The field reports the text it was given, as the platform's does.
        OnFieldTextChanged(Text());
    }
}

void CoordText::ApplyBalloon() {
    const bool balloon = !balloonKey.empty();
    SetActiveOfCoordText(sizeSelectBtn.Get(), balloon);
    SetActiveOfCoordText(alignSelectBtn.Get(), balloon);
    SetActiveOfCoordText(balloonImage.Get(), balloon);
    SetActiveOfCoordText(frameRect.Get(), balloon);

    Engine::RectTransform* fieldRect = RectOfCoordText(Field());
    // The home size and places are recorded once, before anything is moved. Later calls start from
    // them, so changing balloons repeatedly does not add up shifts.
    if (fieldRect && !fieldHomeSize) fieldHomeSize = fieldRect->sizeDelta();
    Engine::RectTransform* imageRect = RectOfCoordText(balloonImage.Get());
    if (imageRect && !balloonImageHome) balloonImageHome = imageRect->anchoredPosition();
    Engine::RectTransform* frame = frameRect.Get();
    if (frame && !frameHome) frameHome = frame->anchoredPosition();
    // Done before the balloon check, so going from a balloon to plain text gives the field its own
    // size back.
    if (fieldRect && fieldHomeSize) fieldRect->SetSizeDelta(*fieldHomeSize);
    if (!balloon) return;

    const BalloonData* data = balloonSpriteHolder ? balloonSpriteHolder->Get(balloonKey) : nullptr;
    if (!data) return;
    // At the picture's own size, as the finish screen draws balloons: the text area's size and
    // place are in the picture's pixels.
    if (ExImage* image = balloonImage.Get()) {
        image->SetSprite(data->Sprite);
        image->SetNativeSize();
    }
    // The picture moves against the text offset and the frame moves with it. With both homes at
    // (0, 0) and a TextPosition of (10, 20), the picture goes to (-10, -20) and the frame to (10,
    // 20).
    if (imageRect && balloonImageHome) imageRect->SetAnchoredPosition(*balloonImageHome - data->TextPosition);
    if (fieldRect) fieldRect->SetSizeDelta(data->TextRectSize);
    if (frame && frameHome) {
        frame->SetAnchoredPosition(*frameHome + data->TextPosition);
        frame->SetSizeDelta({data->TextRectSize.x + FrameWidening, data->TextRectSize.y});
    }
    if (UIFlip* flip = balloonFlip.Get()) flip->SetHorizontal(isFlip);
    // The stored size and alignment reach the field only on this path; for plain text the field
    // keeps what it has.
    SetTextSize(textSize);
    SetTextAlign(textAlign);
}

// The members keep the colours as passed, clear ones included, and only the field gets the derived
// pair. GetCoordTextParams therefore still reports an unchosen colour as clear, together with its
// type.
void CoordText::ChangeTextColor(Engine::Color text, Engine::Color background, std::int32_t type) {
    textColor = text;
    bgColor = background;
    textType = type;
    const auto [font, box] = ShownColors(text, background, type);
    if (auto* field = Field()) {
        field->SetFontColor(font);
        field->SetBackGroundColor(box);
    }
    Record("ChangeTextColor", type);
}

void CoordText::SetTextSize(Coord::TextSize size) {
    textSize = size;
    if (auto* field = Field()) field->SetFontSize(Coord::Define::FontSize(size));
    Record("SetTextSize", size);
}

void CoordText::SetTextAlign(HAlign align) {
    textAlign = align;
    if (auto* field = Field()) field->SetHorizontalAlign(align);
    Record("SetTextAlign", static_cast<std::int32_t>(align));
}

void CoordText::SetText(const std::string& value) {
    auto* field = Field();
    if (!field) return;
    // As typed: the field's limit cuts it, between code points.
    const std::string limited = Engine::CutAt16(value, field->CharacterLimit() > 0 ? field->CharacterLimit() : Engine::Length16(value));
    // Reports caused by this write are ignored, and the check is then run by hand, so in hash tag
    // mode the text is checked once. Outside that mode the watcher is empty and nothing is
    // published.
    watching = true;
    field->SetText(limited);
    watching = false;
    if (hashTagWatcher.IsEmpty()) return;
    OnFieldTextChanged(limited);
}

void CoordText::StartHashTagWatcher() {
    auto* field = Field();
    // Starting twice keeps the first listener. A non-empty hashTagWatcher also serves as the sign
    // that hash tag checking is on.
    if (!field || !hashTagWatcher.IsEmpty()) return;
    // The closures hold object references rather than raw pointers, and look the maker and the
    // field up again when they run, since either may be gone by then.
    Engine::ObjectRef<CoordText> self(this);
    Engine::ObjectRef<Brivel::Input::NativeEditText> fieldRef(field);
    const auto id = field->onTextChanged().AddListener([self](const std::string& text) {
        if (CoordText* maker = self.Get()) maker->OnFieldTextChanged(text);
    });
    hashTagWatcher = Engine::Disposable::Create([fieldRef, id] {
        if (auto* still = fieldRef.Get()) still->onTextChanged().RemoveListener(id);
    });
}

void CoordText::StopHashTagWatcher() {
    // The member is emptied before the listener is removed, so anything that runs during disposal
    // already sees checking as off. Stopping twice does no harm.
    const Engine::Disposable watcher = hashTagWatcher;
    hashTagWatcher = {};
    watcher.Dispose();
}

// Corrects the text until it is valid and publishes only the valid result. "cat" is written back
// as "#" in the first round, and the second round finds it valid and publishes "#"; the rejected
// text never reaches subscribers.
void CoordText::OnFieldTextChanged(const std::string& changed) {
    // The field's own reports of a replacement made below are checked by this loop.
    if (watching || hashTagWatcher.IsEmpty()) return;
    std::string text = changed;
    // "#" is valid, and removing the blanks of a "#"-led text leaves a valid one: two rounds at most.
    for (int round = 0; round < 3; ++round) {
        const std::optional<std::string> replacement = HashTagReplacement(text);
        if (!replacement) {
            hashTagTextSubject.OnNext(text);
            return;
        }
        text = *replacement;
        // The corrected text goes back into the field with reports ignored; otherwise this write
        // would enter the method again.
        if (auto* field = Field()) {
            watching = true;
            field->SetText(text);
            watching = false;
        }
    }
}

// A snapshot: the text is read from the field at this moment, and the rest comes from the members
// the setters maintain.
CoordTextParams CoordText::GetCoordTextParams() const {
    CoordTextParams params;
    params.DecoType = decoType;
    params.TextType = textType;
    params.BalloonKey = balloonKey;
    params.Text = Text();
    params.TextColor = textColor;
    params.TextBgColor = bgColor;
    params.TextSize = textSize;
    params.TextAlign = textAlign;
    params.IsFlip = isFlip;
    return params;
}

void CoordText::SetEditTextFocus(bool focus) {
    // The wish is recorded even without a field. OnOpen asks for focus again once the native field
    // exists.
    editTextFocused = focus;
    auto* field = Field();
    if (!field) return;
    if (focus) field->Focus();
    else field->UnFocus();
}

void CoordText::ShowEditText(bool show) {
    editTextShown = show;
    auto* field = Field();
    if (!field) return;
    if (show) field->Show();
    else field->Hide();
}

void CoordText::SetHashTagListRootActive(bool active) {
    // Outside hash tag mode the list stays as Setup left it, hidden.
    if (!isHashTag) return;
    if (Engine::GameObject* root = hashTagListRoot.Get()) root->SetActive(active);
}

bool CoordText::IsHashTagListRootActive() const { return ActiveOfCoordText(hashTagListRoot); }

void CoordText::UpdateList(const Rows& rows) {
    // The rows are kept even when there is no list view to show them.
    listRows = rows;
    auto* list = hashTagListView.Get();
    if (!list) return;
    listCollection.emplace(rows);
    list->ReloadAllData(*listCollection, Brivel::AsyncScrollListView::ScrollPos::Top);
}

float CoordText::CanvasScale() const {
    const auto* canvas = gameObject()->GetComponentInParent<Engine::Canvas>();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // Used as a divisor, so a missing canvas or a zero, negative or non-finite scale counts as 1.
    return scale > 0 && std::isfinite(scale) ? scale : 1.0f;
}

// Lifts the input area's lower edge by a height in screen pixels. A negative or non-finite height
// counts as 0, which puts the edge back home.
void CoordText::ChangeBottomHeight(float height) {
    if (!std::isfinite(height) || height < 0) height = 0;
    bottomHeight = height;
    Engine::RectTransform* rect = textInputRect.Get();
    if (!rect) return;
    if (!inputHomeBottom) inputHomeBottom = rect->offsetMin().y;
    // Measured from the recorded home and not from the current edge, so repeated reports do not
    // add up. With a home of 40 and a canvas scale of 2, a 600 pixel keyboard gives 40 + 300 =
    // 340.
    rect->SetOffsetMin({rect->offsetMin().x, *inputHomeBottom + height / CanvasScale()});
}

// A counter rather than a flag, so scopes may overlap: ending one leaves the others in force.
Engine::Disposable CoordText::IgnoreKeyboardHeightObsScope() {
    ++ignoreKeyboardHeight;
    return Engine::Disposable::Create([ref = Engine::ObjectRef<CoordText>(this)] {
        if (CoordText* self = ref.Get()) --self->ignoreKeyboardHeight;
    });
}

Engine::Disposable CoordText::GetHideTextFieldScope() {
    ShowEditText(false);
    Engine::Disposable scope = Engine::Disposable::Create([ref = Engine::ObjectRef<CoordText>(this)] {
        CoordText* self = ref.Get();
        // OnDestroy raises closing before it disposes the remaining scopes, so they end without
        // showing or focusing the field again.
        if (!self || self->closing) return;
        self->ShowEditText(true);
        self->SetEditTextFocus(true);
    });
    hideFieldScopes.Add(scope);
    return scope;
}

void CoordText::ResetColorOptionSelectFrame() {
    for (auto* frame : {colorSelectBtnFrame.Get(), sizeSelectBtnFrame.Get(), alignSelectBtnFrame.Get()})
        if (frame) frame->SetActive(false);
}

void CoordText::ForceRebuildLayout() {
    for (Engine::LayoutGroup* group : gameObject()->GetComponentsInChildren<Engine::LayoutGroup>(true))
        if (auto* rect = RectOfCoordText(group)) Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

void CoordText::SetTextCreateEnabled(bool enabled) {
    if (ExButton* button = textCreateBtn.Get()) button->SetEnabled(enabled);
}

void CoordText::SetTextCreateInteractable(bool interactable) {
    if (ExButton* button = textCreateBtn.Get()) button->SetInteractable(interactable);
}

bool CoordText::IsCreateEnabled() const {
    const ExButton* button = textCreateBtn.Get();
    return button && button->enabled();
}

bool CoordText::IsCreateInteractable() const {
    const ExButton* button = textCreateBtn.Get();
    return button && button->interactable();
}

std::string CoordText::ShownOptionFrame() const {
    if (ActiveOfCoordText(colorSelectBtnFrame)) return "color";
    if (ActiveOfCoordText(sizeSelectBtnFrame)) return "size";
    if (ActiveOfCoordText(alignSelectBtnFrame)) return "align";
    return {};
}

// Works as a toggle that leaves at most one frame shown. The old state is read before the reset,
// since afterwards every frame is hidden: with colour shown, tapping size shows size, and tapping
// size again shows none.
void CoordText::OnOptionButton(Engine::GameObject* frame) {
    const bool wasShown = frame && frame->activeSelf();
    ResetColorOptionSelectFrame();
    if (frame) frame->SetActive(!wasShown);
}

Engine::Task<void> CoordText::OnOpen() {
    // Opening again first drops the earlier subscriptions, so one press is not handled twice.
    openSubscriptions.Clear();
    Engine::ObjectRef<CoordText> self(this);
    if (ExButton* create = textCreateBtn.Get())
        openSubscriptions.Add(OnClickAsObservable(create).Subscribe([self](Engine::Rx::Unit) {
            if (CoordText* maker = self.Get()) maker->addTextSubject.OnNext(maker->GetCoordTextParams());
        }));

    if (auto* field = Field()) {
        Engine::ObjectRef<Brivel::Input::NativeEditText> fieldRef(field);
        // Focus requested before the native field exists may have no effect, so it is requested
        // again when the field reports its creation.
        const auto created = field->onCreated().AddListener([self] {
            CoordText* maker = self.Get();
            if (!maker || maker->closing) return;
            maker->SetEditTextFocus(true);
        });
        const auto height = field->onKeyboardHeightChanged().AddListener([self](std::int32_t pixels) {
            CoordText* maker = self.Get();
            if (!maker) return;
            // Subscribers are told of the height even while the maker ignores it for its own
            // layout.
            maker->keyboardHeightSubject.OnNext(static_cast<float>(pixels));
            if (!maker->IsIgnoreKeyboardHeightObs()) maker->ChangeBottomHeight(static_cast<float>(pixels));
        });
        const auto opened = field->onKeyboardOpen().AddListener([self](const std::string&) {
            CoordText* maker = self.Get();
            if (!maker) return;
            // Sets the flag alone: the field already has the keyboard, so calling Focus on it
            // again is not needed.
            maker->editTextFocused = true;
            maker->keyboardOpenSubject.OnNext({});
        });
        const auto closed = field->onKeyboardClosed().AddListener([self](const std::string&) {
            if (CoordText* maker = self.Get()) maker->editTextFocused = false;
        });
        // One disposable takes off all four listeners, and does nothing if the field has been
        // destroyed first.
        openSubscriptions.Add(Engine::Disposable::Create([fieldRef, created, height, opened, closed] {
            auto* still = fieldRef.Get();
            if (!still) return;
            still->onCreated().RemoveListener(created);
            still->onKeyboardHeightChanged().RemoveListener(height);
            still->onKeyboardOpen().RemoveListener(opened);
            still->onKeyboardClosed().RemoveListener(closed);
        }));
        // A field made before the maker opened has reported already.
        if (field->IsNativeUiCreated()) SetEditTextFocus(true);
    }

    ResetColorOptionSelectFrame();
    if (ExButton* color = colorSelectBtn.Get())
        openSubscriptions.Add(OnClickAsObservable(color).Subscribe([self](Engine::Rx::Unit) {
            CoordText* maker = self.Get();
            if (!maker) return;
            maker->OnOptionButton(maker->colorSelectBtnFrame.Get());
            // Sent after the toggle, so the first value says whether the frame is shown now; the
            // second says whether the text sits in a balloon.
            maker->colorSelectSubject.OnNext({ActiveOfCoordText(maker->colorSelectBtnFrame), !maker->balloonKey.empty()});
        }));
    if (ExButton* size = sizeSelectBtn.Get())
        openSubscriptions.Add(OnClickAsObservable(size).Subscribe([self](Engine::Rx::Unit) {
            CoordText* maker = self.Get();
            if (!maker) return;
            maker->OnOptionButton(maker->sizeSelectBtnFrame.Get());
            maker->sizeSelectSubject.OnNext(ActiveOfCoordText(maker->sizeSelectBtnFrame));
        }));
    if (ExButton* align = alignSelectBtn.Get())
        openSubscriptions.Add(OnClickAsObservable(align).Subscribe([self](Engine::Rx::Unit) {
            CoordText* maker = self.Get();
            if (!maker) return;
            maker->OnOptionButton(maker->alignSelectBtnFrame.Get());
            maker->alignSelectSubject.OnNext(ActiveOfCoordText(maker->alignSelectBtnFrame));
        }));

    if (auto* list = hashTagListView.Get()) {
        RegisterHashTagRowCells(*list);
        openSubscriptions.Add(list->OnCreateObs().Subscribe([](Brivel::AsyncScrollListView::AsyncListCellView* cell) {
            // Rows of other kinds fail the cast and are left alone.
            if (auto* tag = dynamic_cast<UserListHashTagItem*>(cell)) tag->CanDeleteCampaign = true;
        }));
    }
    return CoordViewBase::OnOpen();
}

void CoordText::OnDisable() {
    // Hash tag checking does not resume by itself when the view is enabled again; Setup starts it
    // anew.
    StopHashTagWatcher();
    CoordViewBase::OnDisable();
}

void CoordText::OnDestroy() {
    // Has to come before the hide scopes are disposed, as they check it. Subscriptions end next,
    // and the subjects complete after that, so no button press arrives at a completed subject.
    closing = true;
    StopHashTagWatcher();
    hideFieldScopes.Dispose();
    openSubscriptions.Dispose();
    addTextSubject.OnCompleted();
    hashTagTextSubject.OnCompleted();
    colorSelectSubject.OnCompleted();
    sizeSelectSubject.OnCompleted();
    alignSelectSubject.OnCompleted();
    keyboardOpenSubject.OnCompleted();
    keyboardHeightSubject.OnCompleted();
    CoordViewBase::OnDestroy();
}

void CoordText::PressCreate() { CoordViewBase::PressAsFinger(textCreateBtn.Get()); }
void CoordText::PressColor() { CoordViewBase::PressAsFinger(colorSelectBtn.Get()); }
void CoordText::PressSize() { CoordViewBase::PressAsFinger(sizeSelectBtn.Get()); }
void CoordText::PressAlign() { CoordViewBase::PressAsFinger(alignSelectBtn.Get()); }

// Raises the field's own event, so the listeners added in OnOpen run as they do for a real
// keyboard; before OnOpen they are not attached.
void CoordText::ReportKeyboardOpen() {
    if (auto* field = Field()) field->onKeyboardOpen().Invoke(field->Text());
}

void CoordText::ReportKeyboardHeight(float pixels) {
    // The event carries whole pixels, so 299.6 is reported as 300.
    if (auto* field = Field()) field->onKeyboardHeightChanged().Invoke(static_cast<std::int32_t>(std::lround(pixels)));
}

// ---- CoordTextColor

const std::vector<std::pair<CoordTextColor::TabType, std::string>>& CoordTextColor::TabLabels() {
    // The order matters: TapTab pairs a label with the tab item at the same index.
    static const std::vector<std::pair<TabType, std::string>> labels = {{TabType::TextColor, "テキスト"},
                                                                        {TabType::TextBgColor, "背景"}};
    return labels;
}

Engine::Task<void> CoordTextColor::OnOpen() {
    subscriptions.Clear();
    Engine::ObjectRef<CoordTextColor> self(this);
    if (LabelTabSelector* tabs = tab.Get())
        tabs->Setup<TabType>(
            currentTab,
            [self](TabType type) {
                if (CoordTextColor* panel = self.Get()) panel->ShowTab(type);
            },
            TabLabels(), [](TabType type, TabItem* item) {
                // Side by side about the bar's centre, where the selector bar measures from.
                const float x = (static_cast<float>(type) - 0.5f) * TabSpacing;
                if (auto* rect = item ? item->LayoutRect() : nullptr) rect->SetAnchoredPosition({x, 0});
            });
    const float inset = AbstractSubLayer::SafeAreaSize().Bottom;
    if (CoordTextColorList* list = textColorList.Get()) list->Build(false, inset);
    if (CoordTextColorList* list = textBgColorList.Get()) list->Build(true, inset);
    // currentTab outlives closing, so the panel opens on the tab shown last. The lists are built
    // before one of them is hidden.
    ShowTab(currentTab.Value());
    return CoordViewBase::OnOpen();
}

void CoordTextColor::ShowTab(TabType type) {
    currentTab.SetValue(type);
    if (CoordTextColorList* list = textColorList.Get()) list->gameObject()->SetActive(type == TabType::TextColor);
    if (CoordTextColorList* list = textBgColorList.Get()) list->gameObject()->SetActive(type == TabType::TextBgColor);
}

// Sends a left click through the tab's own button, so the selector's normal path runs. The loop is
// bounded by both the labels and the items, and does nothing when the item is missing.
void CoordTextColor::TapTab(TabType type) {
    LabelTabSelector* tabs = tab.Get();
    if (!tabs) return;
    const auto& labels = TabLabels();
    for (std::size_t i = 0; i < labels.size() && i < tabs->TabItems().size(); ++i) {
        if (labels[i].first != type) continue;
        TabItem* item = tabs->TabItems()[i].Get();
        if (!item || !item->button) return;
        Engine::PointerEventData data;
        data.SetButton(Engine::PointerEventData::InputButton::Left);
        item->button->OnPointerClick(data);
    }
}

void CoordTextColor::Setup(Engine::Color text, Engine::Color background, bool isHideTab) {
    if (CoordTextColorList* list = textColorList.Get()) list->Select(text);
    if (CoordTextColorList* list = textBgColorList.Get()) list->Select(background);
    // Hiding the bar does not change the current tab, so the list shown stays the same.
    if (LabelTabSelector* tabs = tab.Get()) tabs->gameObject()->SetActive(!isHideTab);
    Record("Setup", isHideTab);
}

// Merges both lists into a bare signal that does not say which one changed; the colours are read
// from TextColorRp and TextBgColorRp.
Engine::Rx::Observable<Engine::Rx::Unit> CoordTextColor::AnyColorSelectedObs() {
    std::vector<Engine::Rx::Observable<Engine::Rx::Unit>> sources;
    for (CoordTextColorList* list : {textColorList.Get(), textBgColorList.Get()})
        if (list) sources.push_back(list->SelectedObs().AsUnitObservable());
    return Engine::Rx::Observable<Engine::Rx::Unit>::Merge(std::move(sources));
}

Engine::Color CoordTextColor::TextColorRp() const {
    const CoordTextColorList* list = textColorList.Get();
    // White stands in when there is no list.
    return list ? list->SelectedColor() : Engine::Color::white();
}

Engine::Color CoordTextColor::TextBgColorRp() const {
    const CoordTextColorList* list = textBgColorList.Get();
    return list ? list->SelectedColor() : Engine::Color::white();
}

float CoordTextColor::RootScreenHeight() const {
    const Engine::RectTransform* rect = rootRect.Get();
    return rect ? RectTransformUtil::GetScreenRect(*rect).height() : 0.0f;
}

std::vector<Engine::Color> CoordTextColor::TextColors() const {
    const CoordTextColorList* list = textColorList.Get();
    return list ? list->Colors() : std::vector<Engine::Color>{};
}

std::vector<Engine::Color> CoordTextColor::BgColors() const {
    const CoordTextColorList* list = textBgColorList.Get();
    return list ? list->Colors() : std::vector<Engine::Color>{};
}

void CoordTextColor::TapTextColor(std::size_t index) {
    if (CoordTextColorList* list = textColorList.Get()) list->Tap(index);
}

void CoordTextColor::TapBgColor(std::size_t index) {
    if (CoordTextColorList* list = textBgColorList.Get()) list->Tap(index);
}

bool CoordTextColor::IsTabHidden() const {
    const LabelTabSelector* tabs = tab.Get();
    // A panel without a selector counts as hidden too.
    return !tabs || !tabs->gameObject()->activeSelf();
}

void CoordTextColor::OnDestroy() {
    subscriptions.Dispose();
    CoordViewBase::OnDestroy();
}

// ---- CoordTextOption

std::string CoordTextOption::TitleOf(OptionType type) { return type == OptionType::TextSize ? "サイズ" : "配置"; }

Engine::Task<void> CoordTextOption::OnOpen() {
    subscriptions.Clear();
    Engine::ObjectRef<CoordTextOption> self(this);
    for (std::size_t i = 0; i < buttonList.size(); ++i) {
        ExButton* button = buttonList[i].Get();
        // An empty slot is skipped without shifting the numbers: if slot 1 is empty, the button in
        // slot 2 still reports 2.
        if (!button) continue;
        const auto index = static_cast<std::int32_t>(i);
        subscriptions.Add(OnClickAsObservable(button).Subscribe([self, index](Engine::Rx::Unit) {
            CoordTextOption* panel = self.Get();
            if (!panel) return;
            // The mark moves before the choice is published, so a subscriber that reads
            // CheckedIndex gets the new one.
            panel->Check(index);
            panel->selectedSubject.OnNext({panel->optionType, index});
        }));
    }
    return CoordViewBase::OnOpen();
}

// Turns on the mark at the index and turns off the others. An index outside the list, such as -1,
// clears them all.
void CoordTextOption::Check(std::int32_t index) {
    for (std::size_t i = 0; i < checkList.size(); ++i)
        if (Engine::GameObject* check = checkList[i].Get()) check->SetActive(static_cast<std::int32_t>(i) == index);
}

void CoordTextOption::Setup(OptionType type, std::int32_t selectedIndex) {
    optionType = type;
    if (ExTmpText* text = title.Get()) text->SetText(TitleOf(type));
    // Only moves the mark: selectedSubject stays silent, so presetting a choice is not mistaken
    // for a tap.
    Check(selectedIndex);
    Record("Setup", static_cast<std::int32_t>(type), selectedIndex);
}

void CoordTextOption::Tap(std::int32_t index) {
    // The negative check comes first, because -1 cast to size_t would become a huge number.
    if (index < 0 || static_cast<std::size_t>(index) >= buttonList.size()) return;
    CoordViewBase::PressAsFinger(buttonList[static_cast<std::size_t>(index)].Get());
}

std::int32_t CoordTextOption::CheckedIndex() const {
    // Returns the first active mark, or -1 when none is active.
    for (std::size_t i = 0; i < checkList.size(); ++i)
        if (ActiveOfCoordText(checkList[i])) return static_cast<std::int32_t>(i);
    return -1;
}

std::string CoordTextOption::Title() const {
    const ExTmpText* text = title.Get();
    return text ? text->text() : std::string();
}

float CoordTextOption::RootScreenHeight() const {
    const Engine::RectTransform* rect = rootRect.Get();
    return rect ? RectTransformUtil::GetScreenRect(*rect).height() : 0.0f;
}

void CoordTextOption::OnDestroy() {
    // Button subscriptions end before the subject completes, so no tap is published after
    // completion.
    subscriptions.Dispose();
    selectedSubject.OnCompleted();
    CoordViewBase::OnDestroy();
}

}  // namespace Tamsine::UI
