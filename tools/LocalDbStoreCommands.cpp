/*
 * Turns the words of a store command into one deferred action on the app's local database. Run
 * passes the words to StoreAction, which chooses a parser by store name; the parser takes the
 * words from a StoreArguments cursor, checks them and returns a closure that owns the parsed
 * values. Only then does Run open the LocalDbAccessor and call the closure, so a wrong command
 * line ends before the database is opened. Wrong usage travels as StoreUsageError and gives exit
 * code 2, while a standard exception from opening or running gives 1.
 */
#include "tools/LocalDbStoreCommands.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <span>

#include <google/protobuf/util/json_util.h>
#include <nlohmann/json.hpp>

#include "app/savedata/db/LocalDbAccessor.h"
#include "engine/core/Exceptions.h"
#include "proto/chat.pb.h"
#include "proto/user.pb.h"

namespace Tools::LocalDbStores {

// The operations named here are parsed by separate functions below, so adding or renaming one
// means changing both places.
const std::string_view UsageText =
    "Stores (through the app's database accessor; MS is milliseconds since 1970 UTC):\n"
    "  sticker|gif save URL | list | clear             recent stickers and GIFs, most recent first\n"
    "  search-coord|search-sticker|search-gif save WORD | list | clear\n"
    "  viewed|newitem|campaign save V | update V... | list | clear\n"
    "  count get EVENT | inc EVENT                      event counters by UserEvent name (count with\n"
    "                                                   another word counts documents, as above)\n"
    "  push add TYPE TITLE MESSAGE MS [TYPE TITLE MESSAGE MS]...\n"
    "  push active                                      'TYPE TITLE|MESSAGE MS' each, past ones deleted\n"
    "  push delete TYPE                                 TYPE a LocalPushType name\n"
    "  likes save POST N | get POST | clear\n"
    "  notify save PUSHSETTING true|false true|false    a PushSetting as protobuf JSON, then the\n"
    "                                                   ticket and like-challenge reminder switches\n"
    "  notify get                                       the stored settings (or the defaults)\n"
    "  chat save MID                                    MessageInfo JSON lines on stdin -> 'saved N'\n"
    "  chat page MID OFFSET | setread MID MESSAGEID | updateread MID READMID MS\n"
    "                                                   'MESSAGEID FROM MS READ TYPE CONTENT' each\n"
    "                                                   (line breaks, other controls and '\\' in\n"
    "                                                   CONTENT escaped as in JSON)\n"
    "  chat bounds MID                                  'bounds PREV LAST' ('min': none)\n"
    "  chat hasdata MID                                 true|false\n"
    "  activity save TYPE TS | hasupdate TYPE TS\n"
    "  tutorial get post|creation|shop|item|challenge|achievement|inventory\n"
    "  tutorial set PART FIELD VALUE                    VALUE a JSON value; the record is saved\n"
    "  prompt get review|linkage | set review|linkage FIELD VALUE\n"
    "  delete-tutorial                                  drops the tutorial record\n";

namespace {

using Tamsine::SaveData::LocalDbAccessor;
using Action = std::function<void(LocalDbAccessor&)>;

// Stdin lines of chat save longer than this are refused unread.
constexpr std::size_t MaxChatLineBytes = 1 << 20;

// Not derived from std::exception, so only the first handler in Run catches it. It must therefore
// be thrown while parsing, never from inside an action.
struct StoreUsageError {
    std::string message;
};

// Being noreturn, it can end a parser that returns an Action without a return statement after it.
[[noreturn]] void StoreUsage(const std::string& message) { throw StoreUsageError{message}; }

// A cursor over the command's words: parsers take them from left to right and call End once no
// more are expected.
class StoreArguments {
public:
    // Keeps a reference, so the vector must outlive the cursor. Actions run after the cursor is
    // gone and hold copies of the words instead.
    explicit StoreArguments(const std::vector<std::string>& items) : items_(items) {}
    bool Empty() const { return next_ >= items_.size(); }
    // `what` is the placeholder from the usage text, so the error names the word that is missing.
    std::string Take(const char* what) {
        if (Empty()) StoreUsage(std::string("missing ") + what);
        return items_[next_++];
    }
    std::size_t Left() const { return items_.size() - next_; }
    // Refuses leftover words and names the first of them, so a surplus word is not silently
    // ignored.
    void End() {
        if (!Empty()) StoreUsage("unexpected argument: " + items_[next_]);
    }

private:
    const std::vector<std::string>& items_;
    std::size_t next_ = 0;
};

// Accepts the whole text or nothing, in the range of Number.
template <class Number>
Number ParseStoreNumber(const std::string& text, const char* what) {
    Number value{};
    // from_chars skips no blanks and takes no leading plus sign. For "12x" it stops at the x, so
    // `end` is not the end of the text and the word is refused; a value too large for Number comes
    // back as an error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        StoreUsage(std::string(what) + " is not a whole number: '" + text + "'");
    return value;
}

// Milliseconds as a UTC instant within the calendar.
Engine::DateTime ParseStoreInstant(const std::string& text) {
    const auto millis = ParseStoreNumber<std::int64_t>(text, "MS");
    // A tick is 100 nanoseconds, so 10,000 of them make a millisecond.
    constexpr std::int64_t epochMs = Engine::DateTime::UnixEpoch.Ticks() / 10'000;
    constexpr std::int64_t lastMs = Engine::DateTime::MaxTicks / 10'000;
    // Checked before the multiplication below, which could otherwise overflow 64 bits. An MS of
    // 1500 passes and becomes 15,000,000 ticks after the epoch; negative values reach back to the
    // calendar's first instant.
    if (millis < -epochMs || millis > lastMs - epochMs) StoreUsage("MS is outside the calendar: " + text);
    return Engine::DateTime(Engine::DateTime::UnixEpoch.Ticks() + millis * 10'000, Engine::DateTimeKind::Utc);
}

// Only the two exact lower-case words count; "True" or "1" is a usage error.
bool ParseStoreBool(const std::string& text, const char* what) {
    if (text == "true") return true;
    if (text == "false") return false;
    StoreUsage(std::string(what) + " is true or false, not '" + text + "'");
}

template <class E>
E ParseStoreEnum(const std::string& text, const char* what) {
    if (auto member = Engine::Enums::Parse<E>(text)) return *member;
    StoreUsage(std::string("unknown ") + what + ": " + text);
}

nlohmann::ordered_json ParseStoreJson(const std::string& text) {
    // Parse errors become usage errors here, because Run's first handler knows no other type. The
    // ordered variant throws the same parse_error class.
    try {
        return nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::json::parse_error&) {
        StoreUsage("not JSON: " + text);
    }
}

std::string MillisText(Engine::DateTime time) {
    // MinValue marks the absence of a time and prints as a word, so it can't be mistaken for a
    // number of milliseconds.
    if (time == Engine::DateTime::MinValue) return "min";
    return std::to_string(Tamsine::SaveData::DocumentMapper::DateTimeToMilliseconds(time));
}

// One output line per message: its text keeps its blanks, but never starts a line of its own.
std::string EscapedContent(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Unsigned, so the bytes of multi-byte UTF-8 characters compare as 0x80 and above and pass
        // through unchanged; as a signed char they would be negative and look like controls.
        const auto byte = static_cast<unsigned char>(ch);
        // The backslash is doubled so the output stays unambiguous: a real line break prints as
        // one backslash and n, while a typed backslash followed by n prints as two backslashes and
        // n.
        if (ch == '\\') out += "\\\\";
        else if (ch == '\n') out += "\\n";
        else if (ch == '\r') out += "\\r";
        else if (ch == '\t') out += "\\t";
        else if (byte < 0x20 || byte == 0x7f) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            out += escape;
        } else out += ch;
    }
    return out;
}

void PrintMessages(const std::vector<Tamsine::SaveData::ChatMessageAccessor::Message>& messages) {
    for (const auto& message : messages) {
        // protobuf returns an empty name for a number its enum does not define; the number is
        // printed then, so the column is never blank.
        std::string type = pb::ChatMessageType_Enum_Name(message.MessageType);
        if (type.empty()) type = std::to_string(static_cast<int>(message.MessageType));
        // The content comes last because it may contain blanks, which also separate the columns.
        std::cout << message.MessageId << ' ' << message.FromMid << ' ' << MillisText(message.Time) << ' '
                  << (message.IsRead ? "true" : "false") << ' ' << type << ' ' << EscapedContent(message.MessageContent)
                  << '\n';
    }
}

// ---- histories and sets

Action StampHistoryCommand(const std::string& store, StoreArguments& args) {
    using Getter = Tamsine::SaveData::StampHistoryAccessor& (LocalDbAccessor::*)();
    // The accessor is chosen now but fetched only when the action runs, since no database exists
    // during parsing. Any name but "sticker" means GIFs here; StoreAction passes just the two.
    const Getter get = store == "sticker" ? &LocalDbAccessor::StickerHistory : &LocalDbAccessor::GifHistory;
    const std::string operation = args.Take("OPERATION");
    if (operation == "save") {
        std::string url = args.Take("URL");
        args.End();
        // Captured by value, since the local string is gone by the time the action runs.
        return [get, url](LocalDbAccessor& db) { (db.*get)().SaveHistory(url); };
    }
    // The remaining operations take no words, so this check is shared; an unknown operation
    // followed by a word is reported as an unexpected argument.
    args.End();
    if (operation == "list")
        return [get](LocalDbAccessor& db) {
            for (const auto& url : (db.*get)().GetHistory()) std::cout << url << '\n';
        };
    if (operation == "clear") return [get](LocalDbAccessor& db) { (db.*get)().ClearHistory(); };
    StoreUsage("unknown " + store + " operation: " + operation + " (save, list, clear)");
}

Action SearchHistoryCommand(const std::string& store, StoreArguments& args) {
    using Getter = Tamsine::SaveData::StampSearchHistoryAccessor& (LocalDbAccessor::*)();
    // The last branch takes whatever is left, which is "search-gif" given the names StoreAction
    // lets through.
    const Getter get = store == "search-coord"     ? &LocalDbAccessor::CoordStickerSearchHistory
                       : store == "search-sticker" ? &LocalDbAccessor::StickerSearchHistory
                                                   : &LocalDbAccessor::GifSearchHistory;
    const std::string operation = args.Take("OPERATION");
    if (operation == "save") {
        std::string word = args.Take("WORD");
        args.End();
        return [get, word](LocalDbAccessor& db) { (db.*get)().SaveHistory(word); };
    }
    args.End();
    if (operation == "list")
        return [get](LocalDbAccessor& db) {
            for (const auto& entry : (db.*get)().GetHistory()) std::cout << entry.Word << '\n';
        };
    if (operation == "clear") return [get](LocalDbAccessor& db) { (db.*get)().ClearHistory(); };
    StoreUsage("unknown " + store + " operation: " + operation + " (save, list, clear)");
}

Action StringSetCommand(const std::string& store, StoreArguments& args) {
    using Getter = Tamsine::SaveData::SimpleStringAccessor& (LocalDbAccessor::*)();
    // As above, the last branch is the remaining name, "campaign".
    const Getter get = store == "viewed"    ? &LocalDbAccessor::ViewedPostIdsHistory
                       : store == "newitem" ? &LocalDbAccessor::NewGetItemIdCache
                                            : &LocalDbAccessor::HideCampaignIdAccessor;
    const std::string operation = args.Take("OPERATION");
    if (operation == "save") {
        std::string value = args.Take("V");
        args.End();
        return [get, value](LocalDbAccessor& db) { (db.*get)().Save(value); };
    }
    if (operation == "update") {
        // Takes all the words that are left, so no End is needed; with none, Update receives an
        // empty list.
        std::vector<std::string> values;
        while (!args.Empty()) values.push_back(args.Take("V"));
        return [get, values](LocalDbAccessor& db) { (db.*get)().Update(values); };
    }
    args.End();
    if (operation == "list")
        return [get](LocalDbAccessor& db) {
            for (const auto& value : (db.*get)().GetAll()) std::cout << value << '\n';
        };
    if (operation == "clear") return [get](LocalDbAccessor& db) { (db.*get)().ClearAll(); };
    StoreUsage("unknown " + store + " operation: " + operation + " (save, update, list, clear)");
}

// ---- counters, pushes, likes, settings

Action CountCommand(StoreArguments& args) {
    const std::string operation = args.Take("OPERATION");
    // Checked before EVENT is taken, so a wrong operation is reported as such and not as a missing
    // or unknown event.
    if (operation != "get" && operation != "inc") StoreUsage("unknown count operation: " + operation + " (get, inc)");
    const auto event = ParseStoreEnum<Tamsine::UserEvent>(args.Take("EVENT"), "event");
    args.End();
    if (operation == "get")
        return [event](LocalDbAccessor& db) { std::cout << db.TrackEventCountAccessor().GetCount(event) << '\n'; };
    // Prints the value IncrementCount returns, so one command both counts and shows the result.
    return [event](LocalDbAccessor& db) { std::cout << db.TrackEventCountAccessor().IncrementCount(event) << '\n'; };
}

Action PushCommand(StoreArguments& args) {
    using Tamsine::LocalPushType;
    const std::string operation = args.Take("OPERATION");
    if (operation == "add") {
        // The words must form whole groups of four: eight make two pushes, five are refused before
        // any is parsed.
        if (args.Empty() || args.Left() % 4 != 0) StoreUsage("push add takes TYPE TITLE MESSAGE MS, one or more times");
        std::vector<Tamsine::SaveData::LocalPushCacheAccessor::Param> params;
        while (!args.Empty()) {
            // Each word is taken in a statement of its own. Inside a single argument list the
            // order of the Take calls would be unspecified and the title and message could change
            // places.
            const auto type = ParseStoreEnum<LocalPushType>(args.Take("TYPE"), "push type");
            std::string title = args.Take("TITLE");
            std::string message = args.Take("MESSAGE");
            const auto time = ParseStoreInstant(args.Take("MS"));
            params.emplace_back(type, std::move(title), std::move(message), time);
        }
        // All pushes go in with one Add after every group has parsed, so a bad word in the last
        // group means that none is added.
        return [params](LocalDbAccessor& db) { db.LocalPushCacheAccessor().Add(params); };
    }
    if (operation == "active") {
        args.End();
        return [](LocalDbAccessor& db) {
            for (const auto& push : db.LocalPushCacheAccessor().GetActiveLocalPushes())
                std::cout << Engine::Enums::ToString(push.Type) << ' ' << push.Title << '|' << push.Message << ' '
                          << MillisText(push.Time) << '\n';
        };
    }
    if (operation == "delete") {
        const auto type = ParseStoreEnum<LocalPushType>(args.Take("TYPE"), "push type");
        args.End();
        return [type](LocalDbAccessor& db) { db.LocalPushCacheAccessor().DeleteByType(type); };
    }
    StoreUsage("unknown push operation: " + operation + " (add, active, delete)");
}

Action LikesCommand(StoreArguments& args) {
    const std::string operation = args.Take("OPERATION");
    if (operation == "save") {
        std::string post = args.Take("POST");
        // Signed and limited only by 64 bits; a negative N is passed on as it is.
        const auto count = ParseStoreNumber<std::int64_t>(args.Take("N"), "N");
        args.End();
        return [post, count](LocalDbAccessor& db) { db.SelfPostLikeCountAccessor().Save(post, count); };
    }
    if (operation == "get") {
        std::string post = args.Take("POST");
        args.End();
        return [post](LocalDbAccessor& db) { std::cout << db.SelfPostLikeCountAccessor().GetLikeCount(post) << '\n'; };
    }
    if (operation == "clear") {
        args.End();
        return [](LocalDbAccessor& db) { db.SelfPostLikeCountAccessor().ClearAll(); };
    }
    StoreUsage("unknown likes operation: " + operation + " (save, get, clear)");
}

Action NotifyCommand(StoreArguments& args) {
    const std::string operation = args.Take("OPERATION");
    if (operation == "save") {
        pb::PushSetting setting;
        // With its default options this parser also refuses fields the message does not have, so a
        // misspelt field name ends as a usage error.
        const auto status = google::protobuf::util::JsonStringToMessage(args.Take("PUSHSETTING"), &setting);
        if (!status.ok()) StoreUsage("PUSHSETTING is no PushSetting: " + status.ToString());
        const bool gacha = ParseStoreBool(args.Take("GACHA"), "GACHA");
        const bool challenge = ParseStoreBool(args.Take("CHALLENGE"), "CHALLENGE");
        args.End();
        return [setting, gacha, challenge](LocalDbAccessor& db) {
            db.NotificationDataAccessor().Save(setting, gacha, challenge);
        };
    }
    if (operation == "get") {
        args.End();
        return [](LocalDbAccessor& db) {
            // dump() without an indent writes the whole document on one line.
            std::cout << LocalDbAccessor::Mapper().ToDocument(db.NotificationDataAccessor().GetData(), true).dump()
                      << '\n';
        };
    }
    StoreUsage("unknown notify operation: " + operation + " (save, get)");
}

// ---- chat and activity

std::vector<pb::MessageInfo> ReadChatLines() {
    // Reads stdin to its end, one JSON message per line, and returns them in input order. A single
    // bad line throws, so nothing is stored from an input that is partly wrong.
    std::vector<pb::MessageInfo> messages;
    std::string line;
    std::size_t number = 0;
    for (;;) {
        line.clear();
        // An int, because a char could not tell EOF from a byte with the value 0xFF.
        int ch = 0;
        while ((ch = std::getchar()) != EOF && ch != '\n') {
            // The limit is tested before each append, so an endless line can't fill the memory:
            // 1,048,576 bytes are accepted and the next one is refused. The current line is not
            // counted yet, hence the + 1.
            if (line.size() >= MaxChatLineBytes)
                StoreUsage("line " + std::to_string(number + 1) + " of stdin is longer than 1 MiB");
            line.push_back(static_cast<char>(ch));
        }
        // Only an empty rest ends the loop here; a last line without a line break is still parsed
        // below and then leaves through the second EOF check.
        if (ch == EOF && line.empty()) break;
        // Blank lines count too, so the number in an error matches the line in the input.
        ++number;
        // The carriage return is in the set so that blank lines of input with CRLF endings are
        // skipped as well.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        pb::MessageInfo message;
        const auto status = google::protobuf::util::JsonStringToMessage(line, &message);
        if (!status.ok())
            StoreUsage("line " + std::to_string(number) + " of stdin is no MessageInfo: " + status.ToString());
        messages.push_back(std::move(message));
        if (ch == EOF) break;
    }
    return messages;
}

Action ChatCommand(StoreArguments& args) {
    const std::string operation = args.Take("OPERATION");
    if (operation == "save") {
        std::string mid = args.Take("MID");
        args.End();
        // Stdin is read during parsing, so bad input is refused before the database opens. The
        // shared pointer keeps copies of the std::function from copying all the messages.
        auto messages = std::make_shared<std::vector<pb::MessageInfo>>(ReadChatLines());
        return [mid, messages](LocalDbAccessor& db) {
            std::size_t stored = 0;
            // The printed number covers only messages that have content, although all of them go
            // to SaveMessageBulk: three lines, one without content, print "saved 2".
            for (const auto& message : *messages)
                if (message.has_content()) ++stored;
            db.ChatMessageAccessor().SaveMessageBulk(*messages, mid);
            std::cout << "saved " << stored << '\n';
        };
    }
    if (operation == "page") {
        std::string mid = args.Take("MID");
        const auto offset = ParseStoreNumber<std::int32_t>(args.Take("OFFSET"), "OFFSET");
        // The 32-bit type lets negative numbers through the parser, so they are refused
        // separately.
        if (offset < 0) StoreUsage("OFFSET is 0 or more");
        args.End();
        return [mid, offset](LocalDbAccessor& db) { PrintMessages(db.ChatMessageAccessor().GetMessage(mid, offset)); };
    }
    if (operation == "setread") {
        std::string mid = args.Take("MID");
        std::string messageId = args.Take("MESSAGEID");
        args.End();
        // Prints the messages SetRead returns, in the same form as a page.
        return [mid, messageId](LocalDbAccessor& db) { PrintMessages(db.ChatMessageAccessor().SetRead(mid, messageId)); };
    }
    if (operation == "updateread") {
        std::string mid = args.Take("MID");
        std::string readMid = args.Take("READMID");
        const auto readTime = ParseStoreInstant(args.Take("MS"));
        args.End();
        return [mid, readMid, readTime](LocalDbAccessor& db) {
            PrintMessages(db.ChatMessageAccessor().UpdateRead(mid, readMid, readTime));
        };
    }
    if (operation == "bounds") {
        std::string mid = args.Take("MID");
        args.End();
        return [mid](LocalDbAccessor& db) {
            auto& chat = db.ChatMessageAccessor();
            // Either time prints as "min" when the accessor gives MinValue for it.
            std::cout << "bounds " << MillisText(chat.PreviousMessageTime(mid)) << ' '
                      << MillisText(chat.LastMessageTime(mid)) << '\n';
        };
    }
    if (operation == "hasdata") {
        std::string mid = args.Take("MID");
        args.End();
        return [mid](LocalDbAccessor& db) { std::cout << (db.ChatMessageAccessor().HasData(mid) ? "true" : "false") << '\n'; };
    }
    StoreUsage("unknown chat operation: " + operation + " (save, page, setread, updateread, bounds, hasdata)");
}

Action ActivityCommand(StoreArguments& args) {
    const std::string operation = args.Take("OPERATION");
    // Both operations take the same two words, so the name is settled first and the parsing is
    // shared.
    if (operation != "save" && operation != "hasupdate")
        StoreUsage("unknown activity operation: " + operation + " (save, hasupdate)");
    std::string type = args.Take("TYPE");
    const auto timestamp = ParseStoreNumber<std::int64_t>(args.Take("TS"), "TS");
    args.End();
    if (operation == "save")
        return [type, timestamp](LocalDbAccessor& db) { db.ActivityTimestampAccessor().Save(type, timestamp); };
    return [type, timestamp](LocalDbAccessor& db) {
        std::cout << (db.ActivityTimestampAccessor().HasUpdate(type, timestamp) ? "true" : "false") << '\n';
    };
}

// ---- tutorial and prompt records

// get prints the part; set checks FIELD and VALUE against an empty part before the file is
// opened, then changes the held part and saves the record.
template <class Part, class Holder>
Action RecordPartCommand(const std::string& operation, StoreArguments& args, std::shared_ptr<Part> (Holder::*get)(),
                         Holder& (LocalDbAccessor::*holder)()) {
    // The actions keep just a reference to the mapper, so it has to outlive this call.
    const auto& mapper = LocalDbAccessor::Mapper();
    if (operation == "get") {
        args.End();
        return [get, holder, &mapper](LocalDbAccessor& db) {
            // Two member pointers are applied in turn: `holder` fetches the record accessor from
            // the database, then `get` fetches the part from that accessor.
            std::cout << mapper.Serialize(*((db.*holder)().*get)()).dump() << '\n';
        };
    }
    const std::string field = args.Take("FIELD");
    const auto value = ParseStoreJson(args.Take("VALUE"));
    args.End();
    // A default-made part, written out as JSON, supplies the list of valid field names without
    // needing the database; a field missing from that output is refused as unknown.
    auto probe = mapper.Serialize(Part{});
    if (!probe.contains(field)) StoreUsage("no field " + field + " in this part");
    if (value.is_null()) StoreUsage("VALUE is a value, not null");
    // The value is tried on the empty part first: if the mapper can't read it back as a Part, the
    // wrong type shows up as a usage error and not halfway through a change.
    probe[field] = value;
    try {
        (void)mapper.Deserialize<Part>(probe);
    } catch (const Engine::SerializationException& e) {
        StoreUsage(e.Message());
    }
    return [get, holder, field, value, &mapper](LocalDbAccessor& db) {
        auto& records = (db.*holder)();
        // The part is a shared pointer to the object the accessor holds, so assigning through it
        // changes the record itself and not a copy.
        const auto part = (records.*get)();
        // Starting from the stored part keeps its other fields as they were; just the one named on
        // the command line is replaced.
        auto json = mapper.Serialize(*part);
        json[field] = value;
        *part = mapper.Deserialize<Part>(json);
        // Must follow the assignment, which until now has changed only the object in memory.
        records.Save();
    };
}

Action TutorialCommand(StoreArguments& args) {
    using Tamsine::SaveData::TutorialData::TutorialDataAccessor;
    const std::string operation = args.Take("OPERATION");
    // RecordPartCommand treats every operation but "get" as a set, so other words have to be
    // stopped here.
    if (operation != "get" && operation != "set") StoreUsage("unknown tutorial operation: " + operation + " (get, set)");
    const std::string part = args.Take("PART");
    // The same accessor serves all parts; each branch below differs only in its getter, from which
    // the template deduces the part's type.
    const auto holder = &LocalDbAccessor::TutorialDataAccessor;
    if (part == "post") return RecordPartCommand(operation, args, &TutorialDataAccessor::GetPostData, holder);
    if (part == "creation") return RecordPartCommand(operation, args, &TutorialDataAccessor::GetPostCreationData, holder);
    if (part == "shop") return RecordPartCommand(operation, args, &TutorialDataAccessor::GetShopData, holder);
    if (part == "item") return RecordPartCommand(operation, args, &TutorialDataAccessor::GetItemData, holder);
    if (part == "challenge") return RecordPartCommand(operation, args, &TutorialDataAccessor::GetChallengeData, holder);
    if (part == "achievement")
        return RecordPartCommand(operation, args, &TutorialDataAccessor::GetAchievementData, holder);
    if (part == "inventory") return RecordPartCommand(operation, args, &TutorialDataAccessor::GetInventoryData, holder);
    StoreUsage("unknown tutorial part: " + part + " (post, creation, shop, item, challenge, achievement, inventory)");
}

Action PromptCommand(StoreArguments& args) {
    using Tamsine::SaveData::PromptData::PromptDataAccessor;
    const std::string operation = args.Take("OPERATION");
    // Needed for the same reason as in TutorialCommand: an unknown word would otherwise be handled
    // as a set.
    if (operation != "get" && operation != "set") StoreUsage("unknown prompt operation: " + operation + " (get, set)");
    const std::string part = args.Take("PART");
    const auto holder = &LocalDbAccessor::PromptDataAccessor;
    if (part == "review") return RecordPartCommand(operation, args, &PromptDataAccessor::GetReviewData, holder);
    if (part == "linkage") return RecordPartCommand(operation, args, &PromptDataAccessor::GetLinkageData, holder);
    StoreUsage("unknown prompt part: " + part + " (review, linkage)");
}

// Expects a name that IsStore accepts. Parsers share a function where only the accessor differs,
// and those receive the store name to choose it.
Action StoreAction(const std::string& store, StoreArguments& args) {
    if (store == "sticker" || store == "gif") return StampHistoryCommand(store, args);
    if (store == "search-coord" || store == "search-sticker" || store == "search-gif")
        return SearchHistoryCommand(store, args);
    if (store == "viewed" || store == "newitem" || store == "campaign") return StringSetCommand(store, args);
    if (store == "count") return CountCommand(args);
    if (store == "push") return PushCommand(args);
    if (store == "likes") return LikesCommand(args);
    if (store == "notify") return NotifyCommand(args);
    if (store == "chat") return ChatCommand(args);
    if (store == "activity") return ActivityCommand(args);
    if (store == "tutorial") return TutorialCommand(args);
    if (store == "prompt") return PromptCommand(args);
    // What is left is "delete-tutorial". Any name without a branch above ends up here, so a store
    // added to IsStore needs its own branch first, or its command would drop the tutorial record.
    args.End();
    return [](LocalDbAccessor& db) { db.DeleteTutorialData(); };
}

// Every message is one line on stderr, whatever the text it quotes.
std::string OneLine(std::string text) {
    // Replaces one character by one blank, so the text keeps its length; a CRLF becomes two
    // blanks.
    for (char& ch : text)
        if (ch == '\n' || ch == '\r') ch = ' ';
    return text;
}

}  // namespace

// Tells whether Run handles these words. "count" is shared with the document count, so it belongs
// here only when followed by get or inc; without a word after it the answer is false.
bool IsStore(std::string_view store, const std::vector<std::string>& args) {
    if (store == "count") return !args.empty() && (args.front() == "get" || args.front() == "inc");
    // These names have to match the branches of StoreAction.
    for (const std::string_view name : {"sticker", "gif", "search-coord", "search-sticker", "search-gif", "viewed",
                                        "newitem", "campaign", "push", "likes", "notify", "chat", "activity",
                                        "tutorial", "prompt", "delete-tutorial"})
        if (store == name) return true;
    return false;
}

// Returns the exit code: 0 when the action ran, 1 when opening or running failed, 2 for wrong
// usage.
int Run(const std::string& userKey, const std::string& store, const std::vector<std::string>& args) {
    Action action;
    try {
        // The cursor lives only in this block, while the action survives it and therefore must not
        // refer to it.
        StoreArguments arguments(args);
        action = StoreAction(store, arguments);
    } catch (const StoreUsageError& e) {
        std::cerr << "localdb: " << OneLine(e.message) << " (localdb --help shows the usage)\n";
        return 2;
    }
    try {
        // Opened inside the second try, so a database that can't be opened is reported like a
        // failing action, with exit code 1.
        LocalDbAccessor accessor(userKey);
        action(accessor);
        // Pushes out the action's buffered output before success is returned.
        std::cout.flush();
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "localdb: " << OneLine(Engine::ExceptionMessage(e)) << '\n';
        return 1;
    }
}

}  // namespace Tools::LocalDbStores
