/*
 * Runs the `news` commands against a live news model and prints the model's state, and that of its
 * list content, as text or JSON lines. Run checks the argument count, picks the action by the
 * second word and, unless a BadLine ends it, finishes with Poll, so a call that is already
 * complete prints within its own command. Calls that take time become shared tasks handed to
 * `pending` with a completion test and a follow-up that prints the result. The view commands act
 * on the list of an open notification screen if there is one, and otherwise on the content that
 * `news show` created and bound to the model's rows.
 */
#include "tools/engageprobe/NewsCommands.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <utility>

#include "app/application/ApplicationOperator.h"
#include "app/define/LayerType.h"
#include "app/notification/NewsInfoModel.h"
#include "app/notification/NewsListContent.h"
#include "app/notification/NewsListItem.h"
#include "app/notification/NewsListTemplates.h"
#include "app/notification/NewsModel.h"
#include "app/notification/NewsRows.h"
#include "app/notification/SnsListItem.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "engine/scene/RectTransform.h"
#include "engine/tasks/Task.h"
#include "framework/net/GrpcClient.h"
#include "framework/ui/AsyncScrollListView/AsyncListLoadingItem.h"
#include "proto/news.pb.h"
#include "tools/ButtonTaps.h"
#include "tools/RpcCallLines.h"
#include "tools/SeededProbe.h"
#include "tools/engageprobe/CommandParts.h"
#include "tools/engageprobe/ShownCells.h"

namespace EngageProbe {

namespace {

namespace NewsCells = Tamsine::UI::Notification;
using NewsJson = nlohmann::ordered_json;
using Brivel::AsyncScrollListView::AsyncListCellView;

// The row's dynamic type decides the kind and with it the keys. The ordered JSON type keeps keys
// in the order they are assigned, so moving an assignment changes the printed line. A row of a
// type not tested here still prints its id, with kind unknown.
NewsJson NewsRowJson(const Brivel::AsyncScrollListView::AsyncListItemData& row) {
    NewsJson json;
    json["id"] = row.id;
    if (auto* news = dynamic_cast<const NewsCells::NewsListItem::Data*>(&row)) {
        json["kind"] = "news";
        json["newsId"] = news->newsId;
        // The generated lookup gives the symbolic name; a number the schema does not define comes
        // out as an empty string.
        json["category"] = pb::NewsInfo::Category_Name(news->category);
        json["title"] = news->title;
        json["dateStr"] = news->dateStr;
        json["bannerUrl"] = news->bannerUrl;
        json["isRead"] = news->isRead.Value();
        json["isCommentEnabled"] = news->isCommentEnabled;
        json["commentCount"] = news->commentCountRp.Value();
    } else if (auto* sns = dynamic_cast<const NewsCells::SnsListItem::Data*>(&row)) {
        json["kind"] = "sns";
        json["url"] = sns->Url;
    } else if (dynamic_cast<const Brivel::AsyncScrollListView::AsyncListLoadingItem::Data*>(&row)) {
        json["kind"] = "loading";
    } else {
        json["kind"] = "unknown";
    }
    return json;
}

// The base class name is the fallback, so an unrecognised cell still prints. Tap uses the same
// name in its error message.
const char* ClassOfNewsCell(const AsyncListCellView& cell) {
    if (dynamic_cast<const NewsCells::NewsListItem*>(&cell)) return "NewsListItem";
    if (dynamic_cast<const NewsCells::SnsListItem*>(&cell)) return "SnsListItem";
    if (dynamic_cast<const Brivel::AsyncScrollListView::AsyncListLoadingItem*>(&cell)) return "AsyncListLoadingItem";
    return "AsyncListCellView";
}

// A hidden text and a shown but empty one both come back as an empty string. A caller that has to
// tell them apart tests visibility itself, as NewsCellJson does for the comment count.
std::string ShownText(const Engine::ObjectRef<Tamsine::UI::ExTmpText>& text) {
    const auto* shown = text.Get();
    return Shown(shown) ? shown->text() : std::string();
}

NewsJson NewsCellJson(const AsyncListCellView& cell) {
    NewsJson json;
    json["row"] = cell.dataId;
    json["cell"] = ClassOfNewsCell(cell);
    if (auto* item = dynamic_cast<const NewsCells::NewsListItem*>(&cell)) {
        json["label"] = ShownText(item->categoryText);
        json["date"] = ShownText(item->dateText);
        json["title"] = ShownText(item->titleText);
        json["banner"] = item->IsBannerShown();
        json["unread"] = item->IsUnreadShown();
        // Both branches are wrapped in NewsJson to give the conditional one type. Null means the
        // comment part is hidden; a string means it is shown.
        json["comments"] = item->IsCommentShown() ? NewsJson(ShownText(item->commentCountText)) : NewsJson(nullptr);
    }
    return json;
}

}  // namespace

// A new subcommand has to be added in three places: this text, the chain in Run, and the list of
// names in Run's last BadLine.
const char* NewsCommands::Usage() {
    return "  news init | news more       loads the notices from the first page | the next page -> news\n"
           "                              hasnext=BOOL rows=N unread=U when the load ends\n"
           "  news rows                   -> row JSON per row, in order: {\"id\": ROWID, \"kind\": K, ...} with\n"
           "                              K news (newsId, category, title, dateStr, bannerUrl, isRead,\n"
           "                              isCommentEnabled, commentCount), sns (url) or loading\n"
           "  news read ID                marks the notice read -> news unread=U when the call has ended\n"
           "  news detail ID              -> detail JSON (the notice from the server) or detail null\n"
           "  news find ID | news get INDEX   -> find INDEX | find none; get ID | get null\n"
           "  news comments ID N          sets the loaded notice's comment count to N\n"
           "  news show                   the news list content on the canvas, bound to the rows (its\n"
           "                              streams print emit STREAM VALUE)\n"
           "  news cells                  -> cell JSON per displayed cell: row, cell (the class), and for\n"
           "                              NewsListItem label, date, title, banner, unread, comments TEXT|null\n"
           "  news tap ROWID              a tap on the displayed notice (its cell) or social-network button\n"
           "                              (browser URL: each address the browser is asked to open)\n";
}

// The parameter hides the member and has already been moved from when the body runs, hence
// `this->context`. The client getter captures the address of the app's network object and asks it
// for the client at each call, so the app has to outlive the model.
NewsCommands::NewsCommands(ProbeContext context) : context(std::move(context)) {
    model = std::make_unique<Tamsine::Notification::NewsModel>(ServerClientGetter(this->context), *this->context.app.Master());
}

// The order matters: the subscriptions end first so that nothing emitted during teardown reaches
// the printers, then the waiting follow-ups that use the model are dropped, and the model is
// disposed last.
NewsCommands::~NewsCommands() {
    contentSubscriptions.Dispose();
    pending.Clear();
    if (model) model->Dispose();
}

void NewsCommands::Run(const Words& words) {
    const std::string sub = words.size() > 1 ? words[1] : std::string();
    // Each branch calls this before it reads words[2] or words[3]. For `news read` without an id,
    // words has 2 entries and 1 + 2 are expected, so BadLine is thrown before the index is used.
    const auto argumentsAre = [&](std::size_t count) { ArgumentsAre(words, "news", count); };
    if (sub == "init" || sub == "more") {
        argumentsAre(0);
        sub == "init" ? StartInit() : StartMore();
    } else if (sub == "rows") {
        argumentsAre(0);
        PrintRows();
    } else if (sub == "read") {
        argumentsAre(1);
        // The completion test and the follow-up share one task, which therefore lives as long as
        // either closure does.
        auto task = std::make_shared<Engine::Task<void>>(model->ReadNews(words[2]));
        pending.Add([task] { return task->IsCompleted(); },
                    [this, task] {
                        task->Result();
                        context.print("news unread=" + std::to_string(model->UnreadCount().Value()));
                    });
    } else if (sub == "detail") {
        argumentsAre(1);
        Detail(words[2]);
    } else if (sub == "find") {
        argumentsAre(1);
        const auto [news, index] = model->FindNews(words[2]);
        context.print(news ? "find " + std::to_string(index) : std::string("find none"));
    } else if (sub == "get") {
        argumentsAre(1);
        // The bounds are those of a 32-bit int, so the cast below cannot change the value. -1 is
        // passed on for GetNews to answer, while 2147483648 is a BadLine.
        const auto index = Tools::ParseWholeBetween(words[2], INT32_MIN, INT32_MAX);
        if (!index) throw BadLine{"news get takes an index: " + words[2]};
        const auto news = model->GetNews(static_cast<int>(*index));
        context.print(news ? "get " + news->Info().id() : std::string("get null"));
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
        throw BadLine{"news takes init, more, rows, read, detail, find, get, comments, show, cells or tap (see --help): " +
                      sub};
    }
    // A call that ended without waiting prints its line now instead of after the next frame.
    Poll();
}

void NewsCommands::Poll() { pending.Poll(); }

// As the notification screen loads the first page: the loading mark until it ends, and the list
// bound to the rows again after it.
void NewsCommands::StartInit() {
    auto task = std::make_shared<Engine::Task<void>>(model->Init({}));
    // Only the content made by `news show` gets the loading mark here. With no such content an
    // empty Disposable takes its place, so the follow-up can dispose it without a test.
    auto loading = std::make_shared<Engine::Disposable>(content.Get() ? content->LoadingScope() : Engine::Disposable());
    pending.Add([task] { return task->IsCompleted(); },
                [this, task, loading] {
                    // The mark is removed and the list bound again before the result is taken, so
                    // a failure raised by Result still leaves the content out of its loading
                    // state. The content is looked up afresh because `news show` may have run
                    // since the load began.
                    loading->Dispose();
                    if (content.Get()) content->InitScrollListView(model->NewsDisplayList());
                    task->Result();
                    context.print(LoadLine());
                });
}

// Unlike StartInit, this neither marks the content as loading nor binds the list again.
void NewsCommands::StartMore() {
    auto task = std::make_shared<Engine::Task<void>>(model->LoadMore({}));
    pending.Add([task] { return task->IsCompleted(); },
                [this, task] {
                    task->Result();
                    context.print(LoadLine());
                });
}

// The row count covers the whole display list, not just notices: 20 notices with a social-network
// row and a loading row give rows=22.
std::string NewsCommands::LoadLine() const {
    return std::string("news hasnext=") + (model->HasNext() ? "true" : "false") +
           " rows=" + std::to_string(model->NewsDisplayList().Count()) +
           " unread=" + std::to_string(model->UnreadCount().Value());
}

void NewsCommands::PrintRows() {
    // An empty entry is skipped here, though the count in LoadLine includes it.
    for (const auto& row : model->NewsDisplayList())
        if (row) context.print("row " + NewsRowJson(*row).dump());
}

// `find` and `get` answer at once from the model; this one waits for a task, so its line can
// appear after those of later commands.
void NewsCommands::Detail(const std::string& newsId) {
    using Answer = std::optional<pb::NewsInfo>;
    auto task = std::make_shared<Engine::Task<Answer>>(model->LoadNewsInfo(newsId));
    pending.Add([task] { return task->IsCompleted(); },
                [this, task] {
                    const Answer& info = task->Result();
                    context.print("detail " + (info ? Tools::RequestJson(*info) : std::string("null")));
                });
}

void NewsCommands::SetComments(const Words& words) {
    const auto count = Tools::ParseWholeBetween(words[3], 0, INT64_MAX);
    if (!count) throw BadLine{"news comments takes a count from 0: " + words[3]};
    // Both the count and the id are checked before anything is written, so a refused command
    // leaves the notice's count as it was.
    const auto news = model->FindNews(words[2]).first;
    if (!news) throw BadLine{"news comments: no loaded notice has the id " + words[2]};
    news->CommentCount().SetValue(*count);
}

// The getter is tested before it is called, since calling an empty std::function throws. An open
// screen's list takes precedence over the probe's own content.
NewsCells::NewsListContent& NewsCommands::ShownContent(const char* what) {
    if (NewsCells::NewsListContent* screen = screenContent ? screenContent() : nullptr) return *screen;
    return ShownContentOf(content, "news", what);
}

void NewsCommands::Show() {
    ShowBesideScreen(screenContent && screenContent(), "news");
    // ShowParent is given the earlier content, if there is one, because `content` is replaced only
    // after the new one has been instantiated.
    content = NewsCells::NewsListTemplates::LoadContent().Instantiate(&ShowParent(context, content.Get(), "news"));
    contentSubscriptions.Add(content->SelectNewsObs().Subscribe(
        [this](const std::string& id) { context.print("emit SelectNewsObs " + Tools::JsonString(id)); }));
    contentSubscriptions.Add(
        content->MoreLoadObs().Subscribe([this](const Engine::Rx::Unit&) { context.print("emit MoreLoadObs null"); }));
    // The rows are bound after the subscriptions are in place, so that a value emitted during
    // binding is printed too.
    content->InitScrollListView(model->NewsDisplayList());
}

void NewsCommands::PrintCells() {
    // These are the cells on display rather than the rows the model holds, so the output can be
    // shorter than that of `news rows`.
    for (AsyncListCellView* cell : DisplayedCells(ShownContent("cells").scrollListView.Get()))
        context.print("cell " + NewsCellJson(*cell).dump());
}

void NewsCommands::Tap(const std::string& rowId) {
    AsyncListCellView& cell = DisplayedCellOfRow(ShownContent("tap").scrollListView.Get(), "news tap", rowId);
    Tamsine::UI::ExButton* button = nullptr;
    // The button depends on the cell's class. A loading cell matches neither and is refused as
    // "news tap: a AsyncListLoadingItem has no button".
    if (auto* news = dynamic_cast<NewsCells::NewsListItem*>(&cell)) button = news->rootButton.Get();
    else if (auto* sns = dynamic_cast<NewsCells::SnsListItem*>(&cell)) button = sns->openSnsButton.Get();
    else throw BadLine{std::string("news tap: a ") + ClassOfNewsCell(cell) + " has no button"};
    // What a user does not see, a user cannot tap.
    if (!Shown(button)) throw BadLine{"news tap: the button of row " + rowId + " is hidden"};
    Tools::TapAfterTapLock(*button, context.until);
}

}  // namespace EngageProbe
