#pragma once

// The chat room's layers opened over the UI kit's test screen, with stand-in cells of fixed height
// for the room's text, voice, date and unread rows (the chat's own cells in ChatViewCellsFixture),
// and builders of those records.

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/ui/chat/NativeChatCells.h"
#include "app/ui/chat/NativeChatDateItem.h"
#include "app/ui/chat/NativeChatDeletedStampItem.h"
#include "app/ui/chat/NativeChatGifItem.h"
#include "app/ui/chat/NativeChatItemData.h"
#include "app/ui/chat/NativeChatMessageItem.h"
#include "app/ui/chat/NativeChatTypingItem.h"
#include "app/ui/chat/NativeChatUnReadItem.h"
#include "app/ui/chat/NativeChatVoiceItem.h"
#include "app/ui/chat/ChatCellHooks.h"
#include "app/ui/chat/ChatCellTemplates.h"
#include "app/ui/chat/view/FrontMenuLayer.h"
#include "app/ui/chat/view/MessageMenuItem.h"
#include "app/ui/chat/view/NativeChatHeader.h"
#include "app/ui/chat/view/NativeChatRequestDialog.h"
#include "app/ui/chat/view/NativeChatView.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/widget/TemplateWidgets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/DateTime.h"
#include "engine/core/Color.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/app/ui/chat/ChatCellSources.h"

namespace ChatViewTesting {

using Brivel::AsyncScrollListView::AsyncListCellView;
using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::RowKind;
using Tamsine::UI::Chat::FrontMenuLayer;
using Tamsine::UI::Chat::MessageMenuItem;
using Tamsine::UI::Chat::NativeChatDateItem;
using Tamsine::UI::Chat::NativeChatHeader;
using Tamsine::UI::Chat::NativeChatItemData;
using Tamsine::UI::Chat::NativeChatMessageItem;
using Tamsine::UI::Chat::NativeChatRequestDialog;
using Tamsine::UI::Chat::NativeChatUnReadItem;
using Tamsine::UI::Chat::NativeChatView;
using Tamsine::UI::Chat::NativeChatVoiceItem;

using Row = std::shared_ptr<AsyncListItemData>;

// Known heights let a test work out the content size: a date row and ten texts come to 60 + 10 *
// 110 = 1160, before any spacing the list adds.
constexpr float TextRowHeight = 110;
constexpr float LineRowHeight = 60;

// A row of fixed height with a label: the text of a message, the date, the unread line. A message
// row offers the menu on Press(), as a held cell does.
template <class Record>
class StandInCell : public AsyncListCellView, public Tamsine::UI::Chat::IMenuOpenCell {
public:
    // Set by StandInTemplate after the component has been added, so it is still null before that;
    // UpdateData allows for a cell without one.
    Tamsine::UI::ExTmpText* label = nullptr;

    // The kind comes from the Record parameter, which ties each instantiation to one record type.
    // StandInVoiceCell inherits the voice kind this way.
    RowKind DataType() const override { return RowKind::Of<Record>(); }
    void OnCreate() override {}
    // Nothing is awaited inside, so the whole update happens in one go once it runs. The label is
    // set before ForceRebuild so that the rebuild sees the new text. The record must not be null
    // when there is a label, since it is dereferenced.
    Engine::Task<void> UpdateData(std::shared_ptr<AsyncListItemData> record) override {
        bound = record;
        if (label) label->SetText(LabelOf(*record));
        ForceRebuild();
        co_return;
    }
    Engine::Rx::Observable<std::string> MenuOpenObservable() const override { return press; }
    // Sends the bound record's messageId to whoever subscribed to MenuOpenObservable. The cast
    // gives null for a cell that has not been bound yet and for a record that is not a
    // NativeChatItemData, and then nothing is sent.
    void Press() {
        if (auto* message = dynamic_cast<NativeChatItemData*>(bound.get())) press.OnNext(message->messageId);
    }

    // Shares ownership of the record, so Press can still read it after the list has let go of it;
    // the next UpdateData replaces it.
    std::shared_ptr<AsyncListItemData> bound;

private:
    // Tries the concrete record types in turn and falls back to an empty label. Only a text
    // message shows its own content; the other labels are fixed, so the date row does not follow
    // the record's date.
    static std::string LabelOf(const AsyncListItemData& record) {
        if (auto* text = dynamic_cast<const NativeChatMessageItem::Data*>(&record)) return text->message;
        if (dynamic_cast<const NativeChatVoiceItem::Data*>(&record)) return "ボイスメッセージ";
        if (dynamic_cast<const NativeChatUnReadItem::Data*>(&record)) return "ここから未読メッセージ";
        if (dynamic_cast<const NativeChatDateItem::Data*>(&record)) return "1/1(金)";
        return "";
    }

    Engine::Rx::Subject<std::string> press;
};

// Keeps what Initialize hands over and plays nothing, so a test can look at the source, count the
// calls and run the loader itself.
class StandInVoiceCell final : public StandInCell<NativeChatVoiceItem::Data>, public Tamsine::UI::Chat::IVoicePlayCell {
public:
    // A repeated call overwrites the source and the loader; only the count tells that there was
    // more than one.
    void Initialize(Engine::AudioSource* source, Tamsine::UI::Chat::GetAudioClipFunc getAudioClip) override {
        ++initializeCount;
        audioSource = source;
        loader = std::move(getAudioClip);
    }
    int initializeCount = 0;
    Engine::AudioSource* audioSource = nullptr;
    Tamsine::UI::Chat::GetAudioClipFunc loader;
};

template <class Cell>
Tamsine::UI::Chat::ChatCellTemplates::CellTemplate StandInTemplate(float height, bool own = false) {
    // The height and the flag are captured by value because the lambda lives on in the returned
    // template after this function has returned.
    return Tamsine::UI::Chat::ChatCellTemplates::CellTemplate([height, own](Engine::Transform* parent) {
        using namespace Tamsine::UI::TemplatePlacement;
        Engine::GameObject* go = Engine::GameObject::CreateUI("StandInCell", parent);
        RectOf(go)->SetSizeDelta({0, height});
        Panel(go, own ? Engine::Color(0.85f, 0.8f, 0.95f, 1) : Engine::Color(1, 1, 1, 1), false);
        auto* cell = go->AddComponent<Cell>();
        // The label needs the cell to exist first, as the pointer is stored in it. The text starts
        // empty and is filled by UpdateData.
        cell->label = FillText(go, 28, Engine::Color(0.15f, 0.15f, 0.2f, 1), Engine::TextAnchor::MiddleCenter, "");
        return go;
    });
}

class ChatViewFixture : public UiKitTest::UiKitFixture {
protected:
    ChatViewFixture() {
        NativeChatView::RegisterTemplate();
        NativeChatHeader::RegisterTemplate();
        NativeChatRequestDialog::RegisterTemplate();
        using Tamsine::UI::Chat::ChatCellTemplates;
        ChatCellTemplates::Register<NativeChatMessageItem::Data>(
            StandInTemplate<StandInCell<NativeChatMessageItem::Data>>(TextRowHeight));
        ChatCellTemplates::Register<NativeChatVoiceItem::Data>(StandInTemplate<StandInVoiceCell>(TextRowHeight));
        ChatCellTemplates::Register<NativeChatDateItem::Data>(
            StandInTemplate<StandInCell<NativeChatDateItem::Data>>(LineRowHeight));
        ChatCellTemplates::Register<NativeChatUnReadItem::Data>(
            StandInTemplate<StandInCell<NativeChatUnReadItem::Data>>(LineRowHeight));
    }
    ~ChatViewFixture() override {
        // Subscriptions go first because the tests' callbacks capture locals of a test body that
        // has already returned; a signal raised while the layers close would write to them. The
        // layers are then disposed while `calls`, which their callbacks use, still exists. The
        // null check matters for ChatViewCellsFixture, which has already reset `layers` by now.
        subscriptions.Dispose();
        if (layers) layers->Dispose();
        layers.reset();
        clock.Advance();
    }

    // ---- records, ids from 1 in the order made
    NativeChatItemData::Fields FieldsOf(const std::string& messageId, bool own) {
        // Every record with a message passes through here, so they agree on the date, the
        // thumbnail and the permission, and differ in id, messageId and side.
        NativeChatItemData::Fields fields;
        fields.id = ++lastId;
        fields.messageId = messageId;
        fields.own = own;
        fields.date = sentAt;
        fields.thumbUrlRp = thumbUrl;
        fields.permissionTypeRp = permission;
        return fields;
    }
    // The messageId uses lastId + 1 because the argument is worked out before FieldsOf raises the
    // counter. On a fresh fixture a Text followed by a Voice gives ids 1 and 2 with message ids m1
    // and v2, so the number in the messageId matches the id.
    Row Text(const std::string& message, bool own = false) {
        return std::make_shared<NativeChatMessageItem::Data>(FieldsOf("m" + std::to_string(lastId + 1), own), message);
    }
    // All voice records carry the same address and password, so only the id and messageId tell two
    // of them apart.
    Row Voice(bool own = false) {
        return std::make_shared<NativeChatVoiceItem::Data>(FieldsOf("v" + std::to_string(lastId + 1), own),
                                                           "https://cdn/voice.zip", "secret");
    }
    Row Gif(const std::string& url, bool own = false) {
        return std::make_shared<Tamsine::UI::Chat::NativeChatGifItem::Data>(FieldsOf("g" + std::to_string(lastId + 1), own), url);
    }
    Row Deleted(bool own = false) {
        return std::make_shared<Tamsine::UI::Chat::NativeChatDeletedStampItem::Data>(FieldsOf("d" + std::to_string(lastId + 1), own));
    }
    // Expiry is noted in `calls`, so the record must not expire after the fixture is gone. It
    // takes its id from the shared counter and has no messageId.
    Row Typing() {
        return std::make_shared<Tamsine::UI::Chat::NativeChatTypingItem::Data>(++lastId, [this] { calls.push_back("typing expired"); },
                                                                               thumbUrl);
    }
    // Date and unread rows use up ids too, which leaves gaps in the numbering of the messages
    // around them.
    Row Date() { return std::make_shared<NativeChatDateItem::Data>(++lastId, sentAt); }
    Row Unread() { return std::make_shared<NativeChatUnReadItem::Data>(++lastId); }
    // `before` texts, the unread line when asked, `after` texts.
    NativeChatView::Collection Room(int before, bool unread, int after) {
        // The date row is always there, so the result is never empty, and ids follow the row
        // order. On a fresh fixture Room(2, true, 1) gives the date with id 1, m2, m3, the unread
        // line with id 4 and m5: five rows, with the unread line at index 3.
        NativeChatView::Collection rows;
        rows.Add(Date());
        for (int i = 0; i < before; ++i) rows.Add(Text("既読 " + std::to_string(i)));
        if (unread) rows.Add(Unread());
        for (int i = 0; i < after; ++i) rows.Add(Text("未読 " + std::to_string(i)));
        return rows;
    }

    // ---- layers
    NativeChatView* OpenView() {
        return Keep(Await(layers->AddAsync<NativeChatView>(Tamsine::LayerType::Middle, Tamsine::SubLayerType::NativeChatView)));
    }
    // Opened and bound to `rows` as the room's first page binds them.
    NativeChatView* OpenRoom(const NativeChatView::Collection& rows) {
        NativeChatView* view = OpenView();
        // Passes the failure on, so that a test can assert on the result instead of crashing here.
        if (!view) return nullptr;
        view->Setup(
            rows, [this] { calls.push_back("stamp"); }, [this] { calls.push_back("voice"); },
            [this](const std::string& text) { calls.push_back("send " + text); },
            [this](const std::string& text) { calls.push_back("typing " + text); },
            [this](const std::string& url, const std::string& password, Engine::CancellationToken) {
                // The request is logged before it is answered, so a test sees it even while the
                // clip is pending. With `pendingClip` set, the task stays open until the test
                // completes it; otherwise it is already finished and carries `clipOfLoader`, which
                // is null unless the test sets it.
                calls.push_back("clip " + url + " " + password);
                if (pendingClip) return pendingClip->GetTask();
                return Engine::Tasks::FromResult(clipOfLoader);
            });
        // Comes after Setup so that the callbacks are in place before the rows are loaded. The
        // frames that follow give the list time to lay out its cells, so tests can read positions
        // as soon as this returns.
        view->ReloadAllData(rows);
        clock.AdvanceFrames(3);
        return view;
    }
    NativeChatHeader* OpenHeader() {
        return Keep(Await(layers->AddAsync<NativeChatHeader>(Tamsine::LayerType::Front, Tamsine::SubLayerType::NativeChatHeader)));
    }
    NativeChatRequestDialog* OpenRequestDialog() {
        return Keep(Await(layers->AddAsync<NativeChatRequestDialog>(Tamsine::LayerType::Front,
                                                                    Tamsine::SubLayerType::NativeChatRequestDialog)));
    }

    // ---- the list
    static std::pair<int, int> Shown(NativeChatView& view) { return view.ScrollListView()->CurrentDisplayIndexRp().Value(); }
    // The cast is unchecked: the object must be a UI one, whose transform is a RectTransform.
    static Engine::RectTransform* RectOfGo(Engine::GameObject* go) { return static_cast<Engine::RectTransform*>(go->transform()); }
    // World y of the list window's bottom edge, and of the lowest laid-out cell's.
    static float WindowBottom(NativeChatView& view) { return Corners(RectOfGo(view.ScrollListView()->gameObject()))[0].y; }
    static float LowestCellBottom(NativeChatView& view) {
        // Larger than any real position. With no active cell it is returned as it stands, and a
        // comparison then reads as if the cells ended far above the window's bottom.
        float lowest = 1e9f;
        for (AsyncListCellView* cell : view.ScrollListView()->ActiveCells())
            if (cell->gameObject()->activeSelf()) lowest = std::min(lowest, Corners(cell->RectTransform())[0].y);
        return lowest;
    }
    // In the order used here, index 0 is the lower left corner and index 2 the upper right.
    static std::array<Engine::Vector3, 4> Corners(Engine::RectTransform* rect) { return rect->GetWorldCorners(); }
    // Returns null in two cases: the row has no active cell, for instance because it is scrolled
    // out of sight, or its cell is not a `Cell`.
    template <class Cell>
    static Cell* CellOf(NativeChatView& view, int row) {
        for (AsyncListCellView* cell : view.ScrollListView()->ActiveCells())
            if (cell->currentIndex == row) return dynamic_cast<Cell*>(cell);
        return nullptr;
    }

    // Null counts as not active, and so does an object hidden through one of its parents.
    static bool Active(const Engine::GameObject* go) { return go && go->activeInHierarchy(); }
    // For a GameObject pointer both overloads fit equally well and the plain function wins over
    // the template, so this one serves components only.
    template <class C>
    static bool Active(const C* component) { return component && component->gameObject()->activeInHierarchy(); }

    // Reactive, so a test can change the value after a room has been opened.
    Engine::Rx::ReactiveProperty<std::string> thumbUrl{std::string("https://cdn/partner.png")};
    Engine::Rx::ReactiveProperty<pb::ChatMessagePermissionType_Enum> permission{pb::ChatMessagePermissionType::APPROVED};
    // The time of every record made.
    Engine::DateTime sentAt{2026, 12, 31, 12, 34, 0, Engine::DateTimeKind::Utc};
    // The last id handed out; 0 means that no record has been made yet, since the first one gets
    // 1.
    std::uint64_t lastId = 0;
    // What the callbacks reported, in order. Entries with an argument hold it after the word, as
    // in "send hello".
    std::vector<std::string> calls;
    // What the room's clip loader answers: the pending clip when set, else this clip.
    std::shared_ptr<Engine::AudioClip> clipOfLoader;
    // Must be set before the clip is asked for; the loader looks at it at the time of the call.
    std::optional<Engine::TaskCompletionSource<std::shared_ptr<Engine::AudioClip>>> pendingClip;
    // For subscriptions that should last until teardown, where they are dropped before anything
    // else in this class.
    Engine::CompositeDisposable subscriptions;
};

// The same layers with the chat's own cells in the list, their GIFs and thumbnails answered by the
// test.
class ChatViewCellsFixture : public ChatViewFixture {
protected:
    ChatViewCellsFixture() { Tamsine::UI::Chat::RegisterChatCellTemplates(); }
    ~ChatViewCellsFixture() override {
        // The cells go before the loaders they may still be waiting on.
        if (layers) layers->Dispose();
        // Leaves the pointer null so that the base destructor skips its own dispose. The clock
        // then advances once while `sources` is still alive, because members are destroyed after
        // this body and before the base destructor runs.
        layers.reset();
        clock.Advance();
    }

    ChatCellsTesting::CellSources sources;
};

}  // namespace ChatViewTesting
