/*
 * Turns a laid-out chat list cell into one line of text, so that a script's output can show what
 * the screen holds. CellLine finds the concrete cell type by trying casts in turn, then joins a
 * common head with the fields of that type; MessageOf uses the same casts to hand out the message
 * behind a cell. Both only read the cell. Parts that are not there are printed as "none", "hidden"
 * or an empty text, so a half-built cell still gives a line.
 */
#include "tools/chatprobe/CellLines.h"

#include "app/ui/chat/NativeChatDateItem.h"
#include "app/ui/chat/NativeChatDeletedStampItem.h"
#include "app/ui/chat/NativeChatGifItem.h"
#include "app/ui/chat/NativeChatItemData.h"
#include "app/ui/chat/NativeChatMessageBalloon.h"
#include "app/ui/chat/NativeChatMessageCell.h"
#include "app/ui/chat/NativeChatMessageItem.h"
#include "app/ui/chat/NativeChatReadItem.h"
#include "app/ui/chat/NativeChatTypingItem.h"
#include "app/ui/chat/NativeChatUnReadItem.h"
#include "app/ui/chat/NativeChatUserIcon.h"
#include "app/ui/chat/NativeChatVoiceItem.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Slider.h"
#include "framework/ui/NativeText.h"
#include "tools/chatprobe/ScriptWords.h"
#include "tools/uikit-probe/ProbeHarness.h"

namespace ChatProbe {

namespace {

using namespace Tamsine::UI::Chat;
using Brivel::AsyncScrollListView::AsyncListCellView;

// A null part counts as not drawn. The check takes in the parents too, so a part under an inactive
// parent is hidden even if it is active itself.
bool IsDrawn(const Engine::Component* part) { return part && part->gameObject()->activeInHierarchy(); }

// "lower-right" for TextAnchor::LowerRight.
std::string AlignmentName(Engine::TextAnchor anchor) {
    // Indexed by the enum's numeric value, so the order must follow the enum: row by row from the
    // top, left to right, with "lower-right" at 8.
    static const char* const names[] = {"upper-left",  "upper-center",  "upper-right", "middle-left", "middle-center",
                                        "middle-right", "lower-left", "lower-center", "lower-right"};
    // The cast to an unsigned type turns a negative value into a huge one, so the single
    // comparison below catches values off either end.
    const auto at = static_cast<std::size_t>(anchor);
    return at < std::size(names) ? names[at] : "none";
}

// A missing text part prints just like an empty one.
std::string TextOf(const Tamsine::UI::ExTmpText* text) { return UikitProbe::Text(text ? text->text() : std::string()); }

// The sender's side of a message cell: its balloon, alignment, time, read mark and icon.
std::string MessageSides(const NativeChatMessageCell& cell, const NativeChatMessageBalloon* balloon) {
    std::string line = "balloon=";
    // GIF and deleted cells pass no balloon and so print "balloon=none". For a text cell the x
    // scale tells the side, as a balloon mirrored for the other side has -1.
    const Engine::RectTransform* background = balloon ? balloon->bgRect.Get() : nullptr;
    line += background ? UikitProbe::Number(background->localScale().x) : "none";
    const Engine::HorizontalLayoutGroup* layout = cell.selfHorizontalLayout.Get();
    line += " align=" + (layout ? AlignmentName(layout->childAlignment()) : std::string("none"));
    // Without a read item the time prints as an empty text and the mark as hidden.
    const NativeChatReadItem* read = cell.readItem.Get();
    line += " time=" + TextOf(read ? read->dateText.Get() : nullptr);
    line += std::string(" readmark=") + ShownHidden(read && read->readObj && read->readObj->activeInHierarchy());
    line += std::string(" icon=") + ShownHidden(IsDrawn(cell.userIcon.Get()));
    return line;
}

// For row 7 and kind "text" this gives "cell 7 text", the start of each line CellLine returns.
std::string Head(const AsyncListCellView& cell, const char* kind) {
    return "cell " + std::to_string(cell.dataId) + " " + kind;
}

std::string Side(const NativeChatItemData& data) { return data.own ? "own" : "other"; }

}  // namespace

// The pointer is borrowed from the cell's current data: the caller must not delete it, nor keep it
// once the cell may have been given another row.
const NativeChatItemData* MessageOf(const AsyncListCellView& cell) {
    if (const auto* text = dynamic_cast<const NativeChatMessageItem*>(&cell)) return text->CurrentData().get();
    if (const auto* gif = dynamic_cast<const NativeChatGifItem*>(&cell)) return gif->CurrentData().get();
    if (const auto* deleted = dynamic_cast<const NativeChatDeletedStampItem*>(&cell)) return deleted->CurrentData().get();
    if (const auto* voice = dynamic_cast<const NativeChatVoiceItem*>(&cell)) return voice->CurrentData().get();
    return nullptr;
}

// A message or typing cell without data fails its condition and falls through the later casts to
// "other", so the branches can dereference CurrentData() freely. Date and unread cells are not
// asked for data.
std::string CellLine(const AsyncListCellView& cell) {
    if (const auto* text = dynamic_cast<const NativeChatMessageItem*>(&cell); text && text->CurrentData()) {
        const Brivel::UI::NativeText* label = text->label.Get();
        return Head(cell, "text") + " " + Side(*text->CurrentData()) + " " + MessageSides(*text, text->messageBalloon.Get()) +
               " " + UikitProbe::Text(label ? label->text() : std::string());
    }
    if (const auto* gif = dynamic_cast<const NativeChatGifItem*>(&cell); gif && gif->CurrentData())
        return Head(cell, "gif") + " " + Side(*gif->CurrentData()) + " " + MessageSides(*gif, nullptr) + " " +
               UikitProbe::Text(gif->CurrentData()->url);
    // The fixed empty text at the end stands where text and GIF lines carry their content, which
    // keeps the fields of the three kinds aligned.
    if (const auto* deleted = dynamic_cast<const NativeChatDeletedStampItem*>(&cell); deleted && deleted->CurrentData())
        return Head(cell, "deleted") + " " + Side(*deleted->CurrentData()) + " " + MessageSides(*deleted, nullptr) + " \"\"";
    // "pos" comes from the message data and "slider" from the widget, so the line shows when the
    // two differ.
    if (const auto* voice = dynamic_cast<const NativeChatVoiceItem*>(&cell); voice && voice->CurrentData()) {
        const Engine::Slider* slider = voice->slider.Get();
        // The address and the room's password stay out: the row is named by its id.
        return Head(cell, "voice") + " " + Side(*voice->CurrentData()) + " playing=" + (voice->IsPlaying() ? "true" : "false") +
               " pos=" + UikitProbe::Number(voice->CurrentData()->voiceTimeSec) +
               " slider=" + (slider ? UikitProbe::Number(slider->value()) : std::string("none")) +
               " time=" + TextOf(voice->playTimeText.Get());
    }
    if (const auto* date = dynamic_cast<const NativeChatDateItem*>(&cell)) return Head(cell, "date") + " " + TextOf(date->dateText.Get());
    if (dynamic_cast<const NativeChatUnReadItem*>(&cell)) return Head(cell, "unread");
    if (const auto* typing = dynamic_cast<const NativeChatTypingItem*>(&cell); typing && typing->CurrentData())
        return Head(cell, "typing") + " " + UikitProbe::Number(typing->CurrentData()->remainSec);
    // Reached by unknown cell types and by unbound ones: a text cell of row 7 without data prints
    // "cell 7 other".
    return Head(cell, "other");
}

}  // namespace ChatProbe
