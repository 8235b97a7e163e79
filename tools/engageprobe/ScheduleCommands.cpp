/*
 * Drives the app's schedule model from `schedule` script lines and prints its rows, its content's
 * cells and the results of its calls. Loading and marking as read take frames, so they are started
 * at once and queued in pending with the line to print; Run and the per-frame Poll finish them in
 * the order started. The row commands work on the model's display list. The cell and tap commands
 * work on a view: the open notification screen's schedule if there is one, otherwise the content
 * that `schedule show` built.
 */
#include "tools/engageprobe/ScheduleCommands.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <utility>

#include "app/application/ApplicationOperator.h"
#include "app/define/LayerType.h"
#include "app/notification/ScheduleContent.h"
#include "app/notification/ScheduleModel.h"
#include "app/notification/ScheduleRows.h"
#include "app/notification/ScheduleTemplates.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "engine/scene/RectTransform.h"
#include "engine/tasks/Task.h"
#include "framework/net/GrpcClient.h"
#include "tools/ButtonTaps.h"
#include "tools/JsonText.h"
#include "tools/SeededProbe.h"
#include "tools/engageprobe/CommandParts.h"
#include "tools/engageprobe/ShownCells.h"

namespace EngageProbe {

namespace {

namespace ScheduleCells = Tamsine::UI::Notification;
using ScheduleJson = nlohmann::ordered_json;
using Brivel::AsyncScrollListView::AsyncListCellView;

// The list holds rows by their base type, so the cast that succeeds decides the kind. The ordered
// JSON type keeps keys as inserted, so each line starts with id and kind. A row of another type
// still prints, as unknown.
ScheduleJson ScheduleRowJson(const Brivel::AsyncScrollListView::AsyncListItemData& row) {
    ScheduleJson json;
    json["id"] = row.id;
    if (auto* picture = dynamic_cast<const ScheduleCells::ScheduleItem::Data*>(&row)) {
        json["kind"] = "picture";
        json["scheduleId"] = picture->scheduleId;
        json["url"] = picture->url;
    } else if (auto* comment = dynamic_cast<const ScheduleCells::ScheduleCommentItem::Data*>(&row)) {
        json["kind"] = "comment";
        json["scheduleId"] = comment->scheduleId;
        // The count is an observable value; this reads what it holds now, including a number set
        // by `schedule comments`.
        json["commentNum"] = comment->commentNum.Value();
    } else if (dynamic_cast<const ScheduleCells::ScheduleTextItem::Data*>(&row)) {
        json["kind"] = "text";
    } else {
        json["kind"] = "unknown";
    }
    return json;
}

// Names are spelled out because the text of typeid names is left to the implementation. Tap uses
// them in its message as well.
const char* ClassOfScheduleCell(const AsyncListCellView& cell) {
    if (dynamic_cast<const ScheduleCells::ScheduleItem*>(&cell)) return "ScheduleItem";
    if (dynamic_cast<const ScheduleCells::ScheduleCommentItem*>(&cell)) return "ScheduleCommentItem";
    if (dynamic_cast<const ScheduleCells::ScheduleTextItem*>(&cell)) return "ScheduleTextItem";
    return "AsyncListCellView";
}

ScheduleJson ScheduleCellJson(const AsyncListCellView& cell) {
    ScheduleJson json;
    json["row"] = cell.dataId;
    json["cell"] = ClassOfScheduleCell(cell);
    if (auto* comment = dynamic_cast<const ScheduleCells::ScheduleCommentItem*>(&cell)) {
        const auto* text = comment->commentNum.Get();
        // A label that is not shown gives null, which stays distinct from an empty text. Cells of
        // the other classes have no text key at all.
        json["text"] = Shown(text) ? ScheduleJson(text->text()) : ScheduleJson(nullptr);
    }
    return json;
}

}  // namespace

const char* ScheduleCommands::Usage() {
    return "  schedule init               loads the schedule -> schedule read=BOOL rows=N when it ends\n"
           "  schedule rows               -> row JSON per row, in order: {\"id\": ROWID, \"kind\": K, ...} with\n"
           "                              K picture (scheduleId, url), comment (scheduleId, commentNum), text\n"
           "  schedule read               marks the schedule read -> readschedule BOOL when it has ended\n"
           "  schedule find ID            -> find INDEX (the schedule's picture row, -1 for none)\n"
           "  schedule comments ID N      sets the schedule's shared comment count to N\n"
           "  schedule show               the schedule content on the canvas, bound to the rows (its\n"
           "                              stream prints emit ScheduleCommentObs [ID, N])\n"
           "  schedule cells              -> cell JSON per displayed cell: row, cell (the class), and for\n"
           "                              ScheduleCommentItem text TEXT|null\n"
           "  schedule tap ROWID          a tap on the comment button of the displayed comment row\n";
}

// The parameter has been moved from by the time the body runs, so the model's client getter is
// made from the member.
ScheduleCommands::ScheduleCommands(ProbeContext context) : context(std::move(context)) {
    model = std::make_unique<Tamsine::Notification::ScheduleModel>(ServerClientGetter(this->context));
}

// The queued finishes use this object, its content and the model, so they are dropped, without
// running, before the model is disposed.
ScheduleCommands::~ScheduleCommands() {
    contentSubscriptions.Dispose();
    pending.Clear();
    if (model) model->Dispose();
}

void ScheduleCommands::Run(const Words& words) {
    const std::string sub = words.size() > 1 ? words[1] : std::string();
    // Counts the words after the sub-command. Each branch calls it before it reads words[2] or
    // words[3], so those indexes exist.
    const auto argumentsAre = [&](std::size_t count) { ArgumentsAre(words, "schedule", count); };
    if (sub == "init") {
        argumentsAre(0);
        StartInit();
    } else if (sub == "rows") {
        argumentsAre(0);
        PrintRows();
    } else if (sub == "read") {
        argumentsAre(0);
        StartRead();
    } else if (sub == "find") {
        argumentsAre(1);
        context.print("find " + std::to_string(model->GetScheduleItemDataIndex(model->FindScheduleItemData(words[2]))));
    } else if (sub == "comments") {
        argumentsAre(2);
        SetComments(words);
    } else if (sub == "show") {
        argumentsAre(0);
        Show();
    } else if (sub == "cells") {
        argumentsAre(0);
        PrintCells();
    } else if (sub == "tap") {
        argumentsAre(1);
        Tap(words[2]);
    } else {
        throw BadLine{"schedule takes init, rows, read, find, comments, show, cells or tap (see --help): " + sub};
    }
    // A call that has already ended prints straight after its command instead of a frame later,
    // unless an earlier call is still under way and holds the queue.
    Poll();
}

void ScheduleCommands::Poll() { pending.Poll(); }

// As the notification screen loads the schedule: the loading mark until it ends, then the rows.
void ScheduleCommands::StartInit() {
    // std::function needs callables that can be copied, so the task and the loading mark are held
    // through shared pointers; both lambdas look at the same task.
    auto task = std::make_shared<Engine::Task<void>>(model->InitSchedule({}));
    // With no content of this group's own there is nothing to mark, and an empty disposable lets
    // the finish dispose it without asking. The open screen's content is not marked here.
    auto loading = std::make_shared<Engine::Disposable>(content.Get() ? content->LoadingScope() : Engine::Disposable());
    pending.Add([task] { return task->IsCompleted(); },
                [this, task, loading] {
                    loading->Dispose();
                    // Looked up again, since `schedule show` may have built or replaced the
                    // content while the load was running.
                    if (content.Get()) content->InitScrollListView(model->ScheduleDisplayList());
                    // There is no value to read: the call is there to raise the load's failure. It
                    // comes after the mark is gone and before the print, so a failed load does not
                    // report rows.
                    task->Result();
                    context.print(std::string("schedule read=") + (model->IsReadSchedule() ? "true" : "false") +
                                  " rows=" + std::to_string(model->ScheduleDisplayList().Count()));
                });
}

void ScheduleCommands::StartRead() {
    auto task = std::make_shared<Engine::Task<bool>>(model->ReadSchedule({}));
    pending.Add([task] { return task->IsCompleted(); },
                [this, task] { context.print(std::string("readschedule ") + (task->Result() ? "true" : "false")); });
}

void ScheduleCommands::PrintRows() {
    // A null row is passed over without a line, while the rows=N of `schedule init` counts the
    // whole list.
    for (const auto& row : model->ScheduleDisplayList())
 if (row) context.print("row " + ScheduleRowJson(*row).dump());
}

void ScheduleCommands::SetComments(const Words& words) {
    const auto count = Tools::ParseWholeBetween(words[3], 0, INT64_MAX);
    // Tests whether a number was parsed, not the number itself, so a count of 0 is accepted.
    if (!count) throw BadLine{"schedule comments takes a count from 0: " + words[3]};
    // Stops at the first comment row with the id; one write is enough where the count is shared.
    // Null rows and other kinds fail the cast and are skipped.
    for (const auto& row : model->ScheduleDisplayList()) {
 auto* comment = dynamic_cast<ScheduleCells::ScheduleCommentItem::Data*>(row.get());
 if (!comment || comment->scheduleId != words[2]) continue;
 comment->commentNum.SetValue(*count);
 return;
    }
    // Also where the command ends while the list is still empty, as before a first load.
    throw BadLine{"schedule comments: no comment row has the schedule id " + words[2]};
}

ScheduleCells::ScheduleContent& ScheduleCommands::ShownContent(const char* what) {
    // Asked anew for each command, because the screen can open and close between them. A getter
    // never set and one that returns null both lead to this group's own content.
    if (ScheduleCells::ScheduleContent* screen = screenContent ? screenContent() : nullptr) return *screen;
    return ShownContentOf(content, "schedule", what);
}

void ScheduleCommands::Show() {
    // Comes before anything is built, so it can stop the command without leaving a content behind.
    ShowBesideScreen(screenContent && screenContent(), "schedule");
    // The previous content, or null the first time, is passed along while the reference still
    // holds it; only then does the new one take its place.
    content = ScheduleCells::ScheduleTemplates::LoadContent().Instantiate(&ShowParent(context, content.Get(), "schedule"));
    // Subscribed before the rows are bound, so nothing emitted during the binding is missed. The
    // count is read when the event arrives, and the subscription lasts until the commands are
    // destroyed.
    contentSubscriptions.Add(content->ScheduleCommentObs().Subscribe(
 [this](const ScheduleCells::ScheduleCommentItem::Comment& comment) {
     context.print("emit ScheduleCommentObs [" + Tools::JsonString(comment.first) + "," +
                   std::to_string(comment.second.Value()) + "]");
 }));
    // Before a load this binds an empty list; the finish of `schedule init` binds again once the
    // rows are there.
    content->InitScrollListView(model->ScheduleDisplayList());
}

void ScheduleCommands::PrintCells() {
    for (AsyncListCellView* cell : DisplayedCells(ShownContent("cells").scrollListView.Get()))
 context.print("cell " + ScheduleCellJson(*cell).dump());
}

void ScheduleCommands::Tap(const std::string& rowId) {
    // Goes by row id among the displayed cells, so a row that has no cell at the moment cannot be
    // tapped.
    AsyncListCellView& cell = DisplayedCellOfRow(ShownContent("tap").scrollListView.Get(), "schedule tap", rowId);
    auto* comment = dynamic_cast<ScheduleCells::ScheduleCommentItem*>(&cell);
    // Picture and text cells end here: the comment cell is the only class whose button this
    // command knows.
    if (!comment) throw BadLine{std::string("schedule tap: a ") + ClassOfScheduleCell(cell) + " has no button"};
    Tamsine::UI::ExButton* button = comment->commentButton.Get();
    if (!Shown(button)) throw BadLine{"schedule tap: the comment button of row " + rowId + " is hidden"};
    // Receives the frame loop, so frames may run before the tap is done and this returns.
    Tools::TapAfterTapLock(*button, context.until);
}

}  // namespace EngageProbe
