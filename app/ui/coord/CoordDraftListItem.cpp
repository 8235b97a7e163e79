/*
 * Fills one draft row from its data and turns presses of its button into a stream carrying that
 * data. Setup stores the data, wires the click, sets the badges, clears the selection and passes
 * the picture bytes to SetThumbBinary. Decoding is checked once on the header and once on the
 * result, and each new picture replaces and destroys the previous texture. The click handler reads
 * the data at press time, so a single wiring serves a row that is set up again. OnDestroy cuts the
 * wiring, frees the texture and completes the stream.
 */
#include "app/ui/coord/CoordDraftListItem.h"

#include <cstddef>
#include <span>
#include <string>
#include <utility>

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordViewBase.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/utility/graphics/TextureUtility.h"
#include "app/utility/time/TimeExtension.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RawImage.h"

namespace Tamsine::UI {

namespace {

void SetShownOfDraftRow(const Engine::ObjectRef<Engine::GameObject>& target, bool shown) {
    if (Engine::GameObject* go = target.Get()) go->SetActive(shown);
}

// A missing target reads as not shown, the same as an inactive one.
bool IsShownOfDraftRow(const Engine::ObjectRef<Engine::GameObject>& target) {
    const Engine::GameObject* go = target.Get();
    return go && go->activeSelf();
}

// Most significant byte first: 00 00 05 DC gives 5 * 256 + 220 = 1500. The caller must have
// checked that bytes at to at + 3 exist. Each byte is widened before its shift, so the top one
// cannot run into the sign bit of an int.
std::uint32_t BigEndian32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
           std::uint32_t{bytes[at + 3]};
}

// A PNG whose header claims more than the side cap is refused before any pixel memory is taken;
// other files are left to the decoder, and the decoded size is checked afterwards.
bool PngHeaderWithinThumbCaps(std::span<const std::uint8_t> bytes) {
    if (Engine::ImageCodec::DetectType(bytes) != Engine::ImageFileType::Png) return true;
    // Signature (8), IHDR length (4) and type (4), then width and height.
    constexpr std::size_t WidthAt = 16;
    // The two fields fill bytes 16 to 23, so a PNG shorter than 24 bytes is refused before they
    // are read.
    if (bytes.size() < WidthAt + 8) return false;
    const std::uint32_t width = BigEndian32(bytes, WidthAt);
    const std::uint32_t height = BigEndian32(bytes, WidthAt + 4);
    // A side of exactly 1500 passes and 1501 does not. The fields stay unsigned, so a huge value
    // cannot turn negative and pass the comparison.
    return width <= CoordDraftListItem::MaxThumbSide && height <= CoordDraftListItem::MaxThumbSide;
}

std::shared_ptr<Engine::Texture2D> DecodeThumb(const std::optional<std::vector<std::uint8_t>>& bytes) {
    if (!bytes || bytes->empty() || !PngHeaderWithinThumbCaps(*bytes)) return nullptr;
    auto decoded = App::Scripts::Utility::TextureUtility::LoadTextureFromBytes(*bytes);
    if (!decoded) return nullptr;
    if (decoded->width() > CoordDraftListItem::MaxThumbSide || decoded->height() > CoordDraftListItem::MaxThumbSide) {
        // A refused texture never reaches the row's own field, so ReleaseTexture would not see it
        // and it has to be destroyed here.
        Engine::Object::DestroyImmediate(decoded.get());
        return nullptr;
    }
    return decoded;
}

}  // namespace

Engine::Rx::Observable<CoordDraftListItem::Row> CoordDraftListItem::OnClickObs() {
    WireClick();
    return clickSubject;
}

void CoordDraftListItem::WireClick() {
    if (clickWired) return;
    ExButton* tap = button.Get();
    if (!tap) return;
    // Set only once a button is found: a call made without one leaves the flag false, and the next
    // Setup or OnClickObs tries again.
    clickWired = true;
    Engine::ObjectRef<CoordDraftListItem> self(this);
    clickWiring = OnClickAsObservable(tap).Subscribe([self](const Engine::Rx::Unit&) {
        // Held for the call: a listener may destroy the row or its whole screen.
        const std::shared_ptr<CoordDraftListItem> row = self.Lock();
        if (!row) return;
        // Data and subject are taken into locals before any listener runs, so a listener that sets
        // the row up anew does not change what this click delivers.
        const Row data = row->itemData;
        auto clicks = row->clickSubject;
        clicks.OnNext(data);
    });
}

void CoordDraftListItem::Setup(Row data) {
    itemData = std::move(data);
    WireClick();
    // Runs before the null test, so a row given no data does not keep the badges of its previous
    // draft.
    ClearBadge();
    if (itemData) {
        SetShownOfDraftRow(mashupBadge, itemData->isMashUp);
        SetShownOfDraftRow(mixBadge, itemData->isMix);
        SetShownOfDraftRow(multipleBadge, itemData->isMultiple);
        SetShownOfDraftRow(rentalBadge, itemData->isRental);
    }
    SetSelect(false);
    if (itemData)
        SetThumbBinary(itemData->postThumbBin, itemData->updatedAt);
    else
        SetThumbBinary(std::nullopt, Engine::DateTime::MinValue);
}

void CoordDraftListItem::ClearBadge() {
    SetShownOfDraftRow(rentalBadge, false);
    SetShownOfDraftRow(mashupBadge, false);
    SetShownOfDraftRow(mixBadge, false);
    SetShownOfDraftRow(multipleBadge, false);
}

void CoordDraftListItem::SetSelect(bool isSelect) { SetShownOfDraftRow(selectFrame, isSelect); }

void CoordDraftListItem::SetThumbBinary(const std::optional<std::vector<std::uint8_t>>& thumbBinary,
                                        Engine::DateTime updateDate) {
    // Comes before the decode, so the row never owns two textures at once, and bytes that fail to
    // decode still remove the old picture.
    ReleaseTexture();
    texture = DecodeThumb(thumbBinary);
    Engine::RawImage* image = thumbImage.Get();
    // Without an image to show it on, a decoded texture counts as not shown: the time text
    // appears, and the texture stays owned until the next release.
    const bool decoded = texture && image;
    if (decoded) image->SetTexture(texture);
    if (image) image->gameObject()->SetActive(decoded);
    // Written either way, so the time can be read while the picture covers it.
    if (ExTmpText* text = loadFailedText.Get()) {
        text->SetText(TimeExtension::FormatDateTime(updateDate));
        text->gameObject()->SetActive(!decoded);
    }
}

void CoordDraftListItem::ReleaseTexture() {
    // The image lets go of the texture before it is destroyed, so it is not left drawing a dead
    // one.
    if (Engine::RawImage* image = thumbImage.Get()) image->SetTexture(nullptr);
    // The pointer can outlast the engine object, hence the alive test. After the reset a second
    // call, such as the one from OnDestroy, has nothing left to destroy.
    if (texture && texture->IsAlive()) Engine::Object::DestroyImmediate(texture.get());
    texture.reset();
}

// The check mark's active flag is the only record of the tick; hiding toggleRoot through
// ShowToggle does not write to it.
bool CoordDraftListItem::IsToggleOn() const { return IsShownOfDraftRow(toggleCheck); }

void CoordDraftListItem::SetToggle(bool isOn) {
    SetShownOfDraftRow(toggleCover, isOn);
    SetShownOfDraftRow(toggleCheck, isOn);
}

void CoordDraftListItem::ShowToggle(bool isShow) { SetShownOfDraftRow(toggleRoot, isShow); }

bool CoordDraftListItem::IsSelectShown() const { return IsShownOfDraftRow(selectFrame); }

bool CoordDraftListItem::IsThumbShown() const {
    const Engine::RawImage* image = thumbImage.Get();
    return image && image->gameObject()->activeSelf() && image->texture();
}

bool CoordDraftListItem::IsToggleShown() const { return IsShownOfDraftRow(toggleRoot); }

std::string CoordDraftListItem::TimeText() const {
    const ExTmpText* text = loadFailedText.Get();
    return text ? text->text() : std::string();
}

void CoordDraftListItem::PressAsFinger() {
    // Held for the press: its listeners may destroy the row.
    const std::shared_ptr<CoordDraftListItem> keep = Engine::ObjectRef<CoordDraftListItem>(this).Lock();
    ExButton* tap = button.Get();
    if (!keep || !tap) return;
    // The button is held as well as the row, since the press is still running on it when listeners
    // act.
    const std::shared_ptr<Engine::Object> keepButton = tap->shared_from_this();
    CoordViewBase::PressAsFinger(tap);
}

void CoordDraftListItem::OnDestroy() {
    // Cut first, so no press can reach the subject once it has completed.
    clickWiring.Dispose();
    ReleaseTexture();
    clickSubject.OnCompleted();
}

}  // namespace Tamsine::UI
