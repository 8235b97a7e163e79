#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "engine/core/EnumInfo.h"

namespace Tamsine::Coord {

// The outfit editor's commands, grouped by hundreds: 0-199 editing tools, 200-299 item categories,
// 300-399 the editor menu, 400-599 the finish screen, 600-699 the log tabs, 700-799 a post of
// several pictures, 800-899 drafts, 900-999 leaving. Codes are stored and compared by number, so
// the gaps stay.
enum class UiEvent : std::int32_t {
    None = -1,
    MainMenu = 0,
    HistoryPrev = 100,
    HistoryNext = 110,
    Adjust = 130,
    Background = 140,
    ShowRoom = 150,
    ShowAvatar = 160,
    ChangeAvatar = 170,
    OpenUsingItemList = 180,
    CategoryAvatar = 210,
    CategoryRoom = 230,
    CategoryTheme = 240,
    MenuAI = 300,
    MenuLog = 310,
    MenuCustomAvatar = 320,
    MenuCustomRoom = 330,
    MenuConfirm = 340,
    MenuCustomTheme = 350,
    Sticker = 400,
    Text = 410,
    Preset = 420,
    HashTag = 430,
    Balloon = 440,
    Filter = 450,
    AddAvatar = 460,
    ReplaceAvatar = 461,
    ItemList = 520,
    Save = 530,
    DecoClear = 540,
    DecoPrev = 550,
    DecoRestore = 560,
    ItemReset = 570,
    CoordBack = 580,
    PostPreview = 590,
    Log = 620,
    Bookmark = 630,
    MultiMenu = 700,
    SaveDraftMulti = 710,
    SaveMulti = 720,
    DraftList = 800,
    SaveDraft = 810,
    SaveDraftInMultiEdit = 811,
    Close = 900,
    ReturnToHome = 901,
};
ENGINE_ENUM(UiEvent, None, MainMenu, HistoryPrev, HistoryNext, Adjust, Background, ShowRoom, ShowAvatar, ChangeAvatar,
            OpenUsingItemList, CategoryAvatar, CategoryRoom, CategoryTheme, MenuAI, MenuLog, MenuCustomAvatar,
            MenuCustomRoom, MenuConfirm, MenuCustomTheme, Sticker, Text, Preset, HashTag, Balloon, Filter, AddAvatar,
            ReplaceAvatar, ItemList, Save, DecoClear, DecoPrev, DecoRestore, ItemReset, CoordBack, PostPreview, Log,
            Bookmark, MultiMenu, SaveDraftMulti, SaveMulti, DraftList, SaveDraft, SaveDraftInMultiEdit, Close,
            ReturnToHome);

// One handled code with its origin: isInitialized is true when a presenter raised the code itself
// while opening or starting an edit, false when a screen raised it.
struct UiEventPair {
    UiEvent uiEvent = UiEvent::None;
    bool isInitialized = false;

    friend bool operator==(const UiEventPair&, const UiEventPair&) = default;
};

}  // namespace Tamsine::Coord
