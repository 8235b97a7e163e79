/*
 * Builds a small chat screen for tests: a canvas with a scrolling list that is fed records, or a
 * single cell made without a list. A test calls MakeList before Show, because Show and CellOf work
 * on the list it leaves behind, while NewCell needs no list. Records take the fixture's permission
 * and thumbnail properties, so a later SetValue reaches cells that are already bound. Loads go
 * through the scripted sources, which stay installed as long as the fixture's members live. Time
 * moves when a test, or one of these helpers, advances the clock.
 */
#pragma once

// The chat's message cells in a real virtualised list over the UI kit's test screen: the test clock,
// a GIF source and a thumbnail loader the test answers by hand, the room's permission and thumbnail
// as properties the test sets, and records built in one line.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/ui/chat/NativeChatCells.h"
#include "app/ui/chat/NativeChatDateItem.h"
#include "app/ui/chat/NativeChatDeletedStampItem.h"
#include "app/ui/chat/NativeChatGifItem.h"
#include "app/ui/chat/NativeChatItemData.h"
#include "app/ui/chat/NativeChatMessageItem.h"
#include "app/ui/chat/NativeChatTypingItem.h"
#include "app/ui/chat/NativeChatUnReadItem.h"
#include "app/ui/chat/NativeChatVoiceItem.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/utility/graphics/AnimatedImage.h"
#include "engine/core/DateTime.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "framework/ui/AsyncScrollListView/VerticalScroller.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/app/ui/chat/ChatCellSources.h"

namespace ChatCellsTesting {

namespace Chat = Tamsine::UI::Chat;
using Brivel::AsyncScrollListView::AsyncListCellView;
using Brivel::AsyncScrollListView::AsyncScrollListView;
using Permission = pb::ChatMessagePermissionType_Enum;

class ChatCellsFixture : public UiKitTest::UiKitFixture {
protected:
    // Templates are registered before a test body runs, since MakeList and NewCell load them by
    // path.
    ChatCellsFixture() { Chat::RegisterChatCellTemplates(); }
    ~ChatCellsFixture() override {
        // Members are destroyed after this body, so the list goes, and a frame passes, while its
        // rows, the properties and the scripted sources still exist. A test that never called
        // MakeList has no canvas and just lets the frame pass.
        if (canvas) Engine::Object::Destroy(canvas.Get());
        clock.Advance();
    }

    // The message list as the chat shows it: the whole screen below nothing, a white page.
    AsyncScrollListView* MakeList(float viewHeight = 1334) {
        Engine::GameObject* canvasObject = Engine::GameObject::CreateUI("ChatCanvas");
        canvasObject->AddComponent<Engine::Canvas>();
        canvasObject->AddComponent<Engine::GraphicRaycaster>();
        canvas = canvasObject;
        Engine::GameObject* go = Engine::GameObject::CreateUI("List", canvasObject->transform());
        // Kept inactive until the scroller, the spacing and the cell templates are set, so the
        // list does not come alive half configured.
        go->SetActive(false);
        auto* view = static_cast<Engine::RectTransform*>(go->transform());
        view->SetAnchorMin({0, 1});
        view->SetAnchorMax({0, 1});
        view->SetPivot({0.5f, 0.5f});
        view->SetSizeDelta({750, viewHeight});
        // Anchored to the top left with a centred pivot, so the centre lies half the size in from
        // that corner: at the default 1334 it is (375, -667), and the view covers 0 to 750 across
        // and 0 to -1334 down.
        view->SetAnchoredPosition({375, -viewHeight / 2});
        go->AddComponent<Engine::Image>()->SetColor(Engine::Color(1, 1, 1, 1));
        Engine::GameObject* contentObject = Engine::GameObject::CreateUI("Content", view);
        auto* content = static_cast<Engine::RectTransform*>(contentObject->transform());
        content->SetSizeDelta({750, 0});
        auto* scroller = go->AddComponent<Brivel::AsyncScrollListView::VerticalScroller>();
        scroller->view = view;
        scroller->content = content;
        list = go->AddComponent<AsyncScrollListView>();
        list->verticalScroller = scroller;
        list->cellSpace = 8;
        for (const char* path : Chat::ChatCellTemplatePaths())
            list->registerCellViewList.push_back(Engine::Template<Engine::GameObject>::Load(path));
        go->SetActive(true);
        clock.Advance();
        return list;
    }

    // Needs MakeList first, as the list is null until then. Give the records distinct ids, because
    // CellOf returns the first bound cell that matches.
    void Show(std::vector<AsyncScrollListView::Record> records) {
        rows = AsyncScrollListView::Collection(std::move(records));
        list->ReloadAllData(rows);
        clock.AdvanceFrames(3);
    }

    // Null has two meanings here: no bound cell holds the id, as for a row scrolled out of sight,
    // or the cell that holds it is of another kind and the cast fails.
    template <class Cell>
    Cell* CellOf(std::uint64_t id) const {
        for (AsyncListCellView* cell : list->ActiveCells())
            if (cell->isBound && cell->dataId == id) return dynamic_cast<Cell*>(cell);
        return nullptr;
    }

    // A cell of its template on its own, created as the list creates one.
    template <class Cell>
    Cell* NewCell() {
        Cell* cell = Engine::Template<Cell>::Load(Cell::TemplatePath).Instantiate(canvasRoot->transform());
        // No list drives this cell, so its creation step is called by hand before the first
        // binding.
        cell->OnCreate();
        return cell;
    }

    // The message id is derived from the number, so record 7 reports "msg-7" when its menu is
    // asked for. The default date is noon UTC, which tests of times and dates replace.
    Chat::NativeChatItemData::Fields Fields(std::uint64_t id, bool own, bool isRead = false,
                                            Engine::DateTime date = Engine::DateTime(2026, 12, 31, 12, 0, 0, Engine::DateTimeKind::Utc)) {
        return {.id = id,
                .messageId = "msg-" + std::to_string(id),
                .own = own,
                .thumbUrlRp = thumbUrl,
                .isRead = isRead,
                .date = date,
                .isFromStream = false,
                .permissionTypeRp = permission};
    }
    std::shared_ptr<Chat::NativeChatMessageItem::Data> Text(std::uint64_t id, bool own, std::string message,
                                                            bool isRead = false) {
        return std::make_shared<Chat::NativeChatMessageItem::Data>(Fields(id, own, isRead), std::move(message));
    }
    std::shared_ptr<Chat::NativeChatVoiceItem::Data> Voice(std::uint64_t id, bool own) {
        return std::make_shared<Chat::NativeChatVoiceItem::Data>(Fields(id, own), "https://voice.example/" + std::to_string(id) + ".zip",
                                                                 "room-secret-pass");
    }

    // Starts approved, so that the read mark depends on the sender and the read flag until a test
    // changes it.
    Engine::Rx::ReactiveProperty<Permission> permission{pb::ChatMessagePermissionType::APPROVED};
    // A web address from the start: a partner's cell asks the thumbnail loader for it unless the
    // test empties this before binding.
    Engine::Rx::ReactiveProperty<std::string> thumbUrl{std::string("https://cdn.example/partner.png")};
    CellSources sources;
    // These references bind to members of the sources object, so it has to stay declared above
    // them.
    GifTesting::ScriptedGifLoader& gifs = sources.gifs;
    std::map<std::string, Engine::Rx::Subject<std::shared_ptr<Engine::Texture2D>>>& thumbs = sources.thumbs;
    std::vector<std::string>& thumbLoads = sources.thumbLoads;
    Engine::ObjectRef<Engine::GameObject> canvas;
    AsyncScrollListView* list = nullptr;
    // Held by the fixture so that the collection given to the list outlives it.
    AsyncScrollListView::Collection rows;
};

}  // namespace ChatCellsTesting
