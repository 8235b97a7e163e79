/*
 * Tells the user that a draft was saved, with its thumbnail, the number of drafts against the
 * limit, and two buttons to end or to go on editing. Setup turns the stored picture bytes into a
 * texture, refusing any that is too large or does not decode, and writes the message. OnOpen
 * forwards the button clicks to two subjects until closing starts; what a press leads to is up to
 * their subscribers. The dialog holds the texture until another picture is set or it is destroyed.
 */
#include "app/ui/coord/CoordDraftSavedDialog.h"

#include <span>
#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordTemplateParts.h"
#include "app/ui/coord/CoordViewBase.h"
#include "app/utility/graphics/TextureUtility.h"
#include "engine/core/Color.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/ui/RawImage.h"
#include "framework/ui/NativeText.h"

namespace Tamsine::UI {

namespace {

// Saved thumbnails are read back from the device's store: no side beyond this is one we wrote.
constexpr std::uint32_t MaxThumbSideOfSavedDialog = 1500;

constexpr Engine::Color DimColorOfSavedDialog{0, 0, 0, 0.45f};
constexpr Engine::Color PanelColorOfSavedDialog{1, 1, 1, 1};
constexpr Engine::Color ThumbBackColorOfSavedDialog{0.93f, 0.92f, 0.96f, 1};
constexpr Engine::Color TextColorOfSavedDialog{0.15f, 0.15f, 0.2f, 1};
constexpr Engine::Color AccentColorOfSavedDialog{0.45f, 0.36f, 0.68f, 1};
constexpr Engine::Color ChipColorOfSavedDialog{0.9f, 0.88f, 0.96f, 1};
constexpr Engine::Vector2 PanelSizeOfSavedDialog{600, 840};
constexpr Engine::Vector2 ThumbSizeOfSavedDialog{290, 420};

// Reads four bytes, the highest first: 00 00 05 DC gives 5 x 256 + 220 = 1500. Each byte is
// widened before the shift, as a byte of 0x80 or more shifted by 24 would not fit a signed int.
// There is no bounds check, so the caller must make sure that at + 4 bytes exist.
std::uint32_t BigEndianOfSavedDialog(std::span<const std::uint8_t> bytes, std::size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) | (std::uint32_t{bytes[at + 2]} << 8) |
           std::uint32_t{bytes[at + 3]};
}

// A PNG's header gives its size before any pixel memory is taken; other pictures are checked
// once decoded.
bool PngHeaderWithinCapsOfSavedDialog(std::span<const std::uint8_t> bytes) {
    // A PNG starts with an 8-byte signature, then the length and type of its first chunk, 4 bytes
    // each; the width follows at 16 and the height at 20, so 24 bytes are needed to read both.
    // True here means "not ruled out yet": other formats and shorter data are left to the decoder
    // and the later check.
    if (Engine::ImageCodec::DetectType(bytes) != Engine::ImageFileType::Png || bytes.size() < 24) return true;
    // The limit itself is allowed: a side of 1500 passes, 1501 does not.
    return BigEndianOfSavedDialog(bytes, 16) <= MaxThumbSideOfSavedDialog &&
           BigEndianOfSavedDialog(bytes, 20) <= MaxThumbSideOfSavedDialog;
}

// Null for empty, oversized or undecodable bytes alike; callers treat each as "no picture".
std::shared_ptr<Engine::Texture2D> ThumbOfSavedDialog(std::span<const std::uint8_t> bytes) {
    if (bytes.empty() || !PngHeaderWithinCapsOfSavedDialog(bytes)) return nullptr;
    auto texture = App::Scripts::Utility::TextureUtility::LoadTextureFromBytes(bytes);
    if (!texture) return nullptr;
    // Covers the formats whose size was not known before decoding. As unsigned values, negative
    // sizes would turn into huge ones and be refused too.
    if (static_cast<std::uint32_t>(texture->width()) > MaxThumbSideOfSavedDialog ||
        static_cast<std::uint32_t>(texture->height()) > MaxThumbSideOfSavedDialog)
        return nullptr;
    return texture;
}

CoordDraftSavedDialog* BuildCoordDraftSavedDialog(Engine::Transform* parent) {
    using namespace CoordTemplateParts;
    Engine::GameObject* root = Stretched("CoordDraftSavedDialog", parent);
    // The dimmed layer takes taps, so the screen under the dialog gets none while it is open.
    Fill(root, DimColorOfSavedDialog, true);
    auto* view = root->AddComponent<CoordDraftSavedDialog>();
    Engine::GameObject* panel = Box("panel", root->transform(), PanelSizeOfSavedDialog);
    Fill(panel, PanelColorOfSavedDialog, true);
    Engine::Transform* at = panel->transform();

    // Positions are from the panel's centre, whose edges are at 420 and -420. The thumbnail runs
    // from 380 down to -40, the text box from -80 to -200 and the button row from -290 to -390, so
    // the parts do not overlap.
    Engine::GameObject* thumb = Box("Thumb", at, ThumbSizeOfSavedDialog, {0, 170});
    Fill(thumb, ThumbBackColorOfSavedDialog, false);
    // Stretched over the plate, so the picture takes the plate's 290 x 420 whatever its own
    // proportions are.
    Engine::GameObject* picture = Stretched("thumbImage", thumb->transform());
    auto* raw = picture->AddComponent<Engine::RawImage>();
    raw->SetRaycastTarget(false);
    view->thumbImage = Engine::ObjectRef<Engine::RawImage>(raw);
    // Hidden until SetThumbBinary has a texture for it; until then the plain plate shows.
    picture->SetActive(false);

    Engine::GameObject* textBox = Box("Text", at, {540, 120}, {0, -140});
    Engine::GameObject* textObject = Stretched("messageText", textBox->transform());
    auto* text = textObject->AddComponent<Brivel::UI::NativeText>();
    text->SetRenderType(Brivel::UI::NativeText::RenderType::Png);
    text->SetSupportRichText(false);
    text->SetHorizontalOverflow(Engine::HorizontalWrapMode::Wrap);
    // Lines beyond the box's height of 120 are still drawn rather than cut off.
    text->SetVerticalOverflow(Engine::VerticalWrapMode::Overflow);
    text->SetFontSize(32);
    text->SetColor(TextColorOfSavedDialog);
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    view->messageText = Engine::ObjectRef<Brivel::UI::NativeText>(text);

    Engine::GameObject* buttons = Box("Button", at, {PanelSizeOfSavedDialog.x, 100}, {0, -340});
    // Each button is 250 wide and centred 140 from the middle, which leaves 30 between them and 35
    // to the panel's sides.
    view->endButton = Engine::ObjectRef<ExButton>(PlateButton("endButton", buttons->transform(), {250, 88}, {-140, 0},
                                                              "終了する", ChipColorOfSavedDialog, AccentColorOfSavedDialog, 30));
    view->continueButton = Engine::ObjectRef<ExButton>(PlateButton("continueButton", buttons->transform(), {250, 88}, {140, 0},
                                                                   "編集を続ける", AccentColorOfSavedDialog,
                                                                   Engine::Color::white(), 30));
    return view;
}

}  // namespace

CoordDraftSavedDialog::CoordDraftSavedDialog() = default;
CoordDraftSavedDialog::~CoordDraftSavedDialog() = default;

void CoordDraftSavedDialog::RegisterTemplate() {
    const std::string path = SubLayerTypeExtension::ToResourcePath(SubLayerType::CoordDraftSavedDialog);
    // A template already registered at this path is kept, so calling this again changes nothing.
    if (Engine::Templates::IsRegistered(path)) return;
    Engine::Templates::Register(path, [](Engine::Transform* parent) -> Engine::GameObject* {
        return BuildCoordDraftSavedDialog(parent)->gameObject();
    });
}

// Can be called again, as the picture and message are both replaced. A new draft with 3 of 50
// gives "下書きに保存しました" and "(3/50)" on a second line; isOverrideDraft changes only the first line.
void CoordDraftSavedDialog::Setup(const std::optional<std::vector<std::uint8_t>>& thumbBin, bool isOverrideDraft,
                                  std::int32_t currentDraftCount, std::int32_t maxDraftCount) {
    SetThumbBinary(thumbBin);
    std::string message = isOverrideDraft ? "下書きに上書き保存しました" : "下書きに保存しました";
    message += "\n(" + std::to_string(currentDraftCount) + "/" + std::to_string(maxDraftCount) + ")";
    if (Brivel::UI::NativeText* text = messageText.Get()) text->SetText(message);
}

void CoordDraftSavedDialog::SetThumbBinary(const std::optional<std::vector<std::uint8_t>>& thumbBinary) {
    Engine::RawImage* image = thumbImage.Get();
    // The image lets go of the old texture before it is released, and the release comes before
    // decoding, so this dialog does not hold two pictures at once.
    if (image) image->SetTexture(nullptr);
    texture.reset();
    if (thumbBinary) texture = ThumbOfSavedDialog(*thumbBinary);
    if (!image) return;
    if (texture) image->SetTexture(texture);
    // When there are no bytes or they were refused, the image is hidden and the plate behind it
    // stays visible.
    image->gameObject()->SetActive(texture != nullptr);
}

std::string CoordDraftSavedDialog::MessageText() const { return messageText ? messageText->text() : std::string(); }

bool CoordDraftSavedDialog::IsThumbShown() const {
    const Engine::RawImage* image = thumbImage.Get();
    // Asks for our own texture on the image and for each parent to be active, so a picture inside
    // a hidden dialog does not count as shown.
    return image && texture && image->texture() == texture.get() && image->gameObject()->activeInHierarchy();
}

// Pressed through the real button, so the closing check set up in OnOpen applies here too.
void CoordDraftSavedDialog::PressEnd() { CoordViewBase::PressAsFinger(endButton.Get()); }
void CoordDraftSavedDialog::PressContinue() { CoordViewBase::PressAsFinger(continueButton.Get()); }

Engine::Task<void> CoordDraftSavedDialog::OnOpen() {
    // Drops the wiring of an earlier opening, or one click would be forwarded twice. Unlike the
    // Dispose in OnDestroy, this leaves the container ready for the subscriptions added below.
    wiring.Clear();
    // Once the dialog is closing (by the back key, say) a late tap must not leave the editor.
    auto closing = std::make_shared<bool>(false);
    // The flag is shared by this handler and both click handlers, so it outlives OnOpen. Once set
    // it stays set; only another OnOpen starts with a new one.
    wiring.Add(ClosingObservable().Subscribe([closing](bool started) {
        if (started) *closing = true;
    }));
    // Wires one button to one subject. The target is a plain pointer to a member of this dialog,
    // so it is valid only as long as the dialog exists.
    const auto forward = [this, closing](const Engine::ObjectRef<ExButton>& button, Engine::Rx::Subject<Engine::Rx::Unit>& to) {
        Engine::Rx::Subject<Engine::Rx::Unit>* target = &to;
        Engine::ObjectRef<CoordDraftSavedDialog> self(this);
        wiring.Add(OnClickAsObservable(button.Get()).Subscribe([self, target, closing](const Engine::Rx::Unit&) {
            // The order matters: self is checked first, because both Closed() and the target
            // belong to the dialog and cannot be used once it is gone.
            if (self.Get() && !self->Closed() && !*closing) target->OnNext({});
        }));
    };
    forward(endButton, endSubject);
    forward(continueButton, continueSubject);
    // The base opening comes after the wiring, so a closing that starts during it is already
    // noticed.
    return AbstractSubLayer::OnOpen();
}

void CoordDraftSavedDialog::OnDestroy() {
    // The wiring goes first so that no click arrives during the teardown. The image then lets go
    // of the texture before it is released, the subjects tell their subscribers that nothing more
    // will come, and the base runs last.
    wiring.Dispose();
    if (Engine::RawImage* image = thumbImage.Get()) image->SetTexture(nullptr);
    texture.reset();
    endSubject.OnCompleted();
    continueSubject.OnCompleted();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI
