/*
 * Sets up what a talk list cell needs to run by itself, with no list around it. A test makes a
 * cell with Make, builds its row with Talk, fills the cell with Bind and presses its buttons with
 * Tap. The constructor replaces the process-wide text service and picture loading, and the
 * destructor clears them again once the cells are gone. Avatar requests are noted and left
 * unanswered, so a cell stays as it looks while its picture is loading.
 */
#pragma once

// The talk list's two cells on a canvas of the app's screen, their texts measured by the native
// text stand-in that draws them, and avatar loads recorded.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/ui/talklist/MessageRequestItem.h"
#include "app/ui/talklist/TalkListItem.h"
#include "app/ui/userlist/UserListView.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/TimeZoneInfo.h"
#include "engine/platform/NativeTextPlugin.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Factories.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "framework/ui/NativeTextService.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/support/LocalZone.h"

namespace TalkListCellsTesting {

using Tamsine::UI::MessageRequestItem;
using Tamsine::UI::TalkList::TalkListItem;

// Milliseconds since 1970 of a UTC wall-clock time.
inline std::int64_t UtcMillis(int year, int month, int day, int hour, int minute) {
    // Seconds are fixed at zero, and the Utc kind keeps the machine's own time zone out of the
    // result.
    return Tamsine::TimeUtility::UtcDateTimeToServerTime(
        Engine::DateTime(year, month, day, hour, minute, 0, Engine::DateTimeKind::Utc));
}

class TalkListCellsFixture : public UiKitTest::UiKitFixture {
protected:
    TalkListCellsFixture() {
        // Any earlier text service is dropped first, and the plugin is registered before Init, so
        // the new service finds this fixture's plugin when it starts.
        Brivel::UI::NativeTextService::Dispose();
        drawingRegistration = drawing->Register();
        Brivel::UI::NativeTextService::Init({750, 1334});
        auto loading = Engine::Texture2D::Create(4, 4);
        Tamsine::UI::ExRawImage::SetLoadMethod(
            Engine::Sprite::Create(loading, Engine::Rect(0, 0, 4, 4), {0.5f, 0.5f}),
            [this](const std::string& url, Engine::CancellationToken) {
                // Requests are kept in order with repeats, so a test can tell a second load from a
                // first. The stream returned below never produces a texture.
                thumbLoads.push_back(url);
                return Engine::Rx::Never<std::shared_ptr<Engine::Texture2D>>();
            },
            [](float) {});
        Tamsine::UI::UserListView::RegisterTemplates();
        Engine::GameObject* root = Engine::GameObject::CreateUI("CellCanvas");
        root->AddComponent<Engine::Canvas>();
        root->AddComponent<Engine::GraphicRaycaster>();
        // The same 750 by 1334 as the text service is given, so texts and layout work at one
        // scale.
        static_cast<Engine::RectTransform*>(root->transform())->SetSizeDelta({750, 1334});
        canvas = root;
    }
    ~TalkListCellsFixture() override {
        if (canvas) Engine::Object::Destroy(canvas.Get());
        // Lets the destruction of the canvas and its cells finish while the services they use are
        // still set.
        clock.Advance();
        // The load method holds a pointer to this fixture, so it has to be cleared before the
        // fixture goes away.
        Tamsine::UI::ExRawImage::SetLoadMethod(nullptr, Tamsine::UI::ExRawImage::LoadDelegate(),
                                               Tamsine::UI::ExRawImage::CompressDelegate());
        Tamsine::TimeUtility::Reset();
        Brivel::UI::NativeTextService::Dispose();
        // Released after the text service, the reverse of the order in the constructor.
        drawingRegistration.Dispose();
    }

    template <class Cell>
    Cell* Make() {
        Cell* cell = Engine::Template<Cell>::Load(Cell::TemplatePath).Instantiate(canvas->transform());
        EXPECT_NE(cell, nullptr);
        // With no list to drive the cell, OnCreate is called here. A failed load is recorded and
        // returns null, so callers should check the result.
        if (cell) cell->OnCreate();
        return cell;
    }

    std::shared_ptr<TalkListItem::Data> Talk(std::uint64_t id, std::string mid, std::string message, int unread = 0) {
        auto row = std::make_shared<TalkListItem::Data>(id);
        row->mid = mid;
        // The room and the thumbnail address are both built from mid, so rows with different mids
        // can be told apart in thumbLoads.
        row->roomId = "room-" + mid;
        row->thumbUrl = "https://cdn.example/" + mid + ".png";
        row->userName = "Rina";
        row->loginStatus = pb::LoginStatus::OLINE;
        row->latestMessage = std::move(message);
        // Three in the morning UTC: a zone more than three hours behind still shows the day
        // before, and the year before as well.
        row->latestMessageDate = Engine::DateTime(2027, 1, 1, 3, 0, 0, Engine::DateTimeKind::Utc);
        row->unReadCount = unread;
        return row;
    }

    // A click, then the app-wide button lock's time.
    void Tap(Engine::Button* button) {
        UiKitTest::Click(button);
        // The lock is left to run out by the clock, so anything else timed within 0.35 seconds
        // moves on too.
        clock.AdvanceSeconds(0.35);
    }

    void Bind(Brivel::AsyncScrollListView::AsyncListCellView* cell,
              std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> row) {
        // Waits for UpdateData to finish, so a test can read the cell's contents straight after
        // Bind.
        Await(cell->UpdateData(std::move(row)));
    }

    // Declared before the registration, so it is destroyed after it.
    std::shared_ptr<Engine::Platform::NativeTextPlugin> drawing = std::make_shared<Engine::Platform::NativeTextPlugin>();
    Engine::Platform::AndroidClassRegistration drawingRegistration;
    Engine::ObjectRef<Engine::GameObject> canvas;
    std::vector<std::string> thumbLoads;
};

}  // namespace TalkListCellsTesting
