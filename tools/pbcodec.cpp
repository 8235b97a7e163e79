// pbcodec: converts one message of package pb between its JSON form and its binary bytes (usage
// below).
#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/stubs/common.h>
#include <google/protobuf/util/json_util.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "tools/ToolSupport.h"

namespace {

namespace protobuf = google::protobuf;

// Converts through the descriptors linked into the program, so no message type is named in the
// code. Run picks Encode or Decode; both create an empty message with NewMessage, read all of
// stdin, parse it and write the converted form. Problems travel as a Failure up to main, which
// prints them and sets the exit code. Output starts only once the conversion has succeeded, so
// refused input leaves stdout empty.
constexpr std::string_view package = "pb";
// Far above any message the app exchanges; keeps a runaway pipe from exhausting memory.
constexpr std::size_t maxInputBytes = std::size_t{64} << 20;

// Carries the finished message without the program name, which main puts in front.
struct Failure {
    std::string message;
};

std::string ReadAllStdin() {
    std::string input;
    char buffer[65536];
    for (;;) {
        auto count = std::fread(buffer, 1, sizeof buffer, stdin);
        if (count > 0) {
            // Tested before the append, so input never grows past the limit; exactly 67108864
            // bytes still pass.
            if (input.size() + count > maxInputBytes)
                throw Failure{"input is larger than " + std::to_string(maxInputBytes) + " bytes"};
            input.append(buffer, count);
        }
        // fread returns less than it was asked for only at the end of input or on an error, and
        // ferror tells the two apart. Input that fills the last buffer exactly takes one more
        // pass, which reads 0 bytes and ends here.
        if (count < sizeof buffer) {
            if (std::ferror(stdin)) throw Failure{"cannot read standard input"};
            return input;
        }
    }
}

// Names are checked before the pool is asked, so nothing but a message name reaches the lookup.
bool IsMessageName(std::string_view name) {
    // The empty test comes first because front() and back() need at least one character.
    if (name.empty() || name.front() == '.' || name.back() == '.') return false;
    // Starting as if after a dot puts the first character under the rule for the start of a part:
    // "Outer.Inner2" passes, while "2Outer", "Outer.2" and "A..B" fail.
    char previous = '.';
    for (char c : name) {
        bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        bool digit = c >= '0' && c <= '9';
        if (c == '.') {
            if (previous == '.') return false;
        } else if (!letter && !(digit && previous != '.')) {
            return false;
        }
        previous = c;
    }
    return true;
}

std::unique_ptr<protobuf::Message> NewMessage(std::string_view name) {
    if (!IsMessageName(name)) throw Failure{"not a message name: " + std::string(name)};
    // "Outer.Inner" is looked up as "pb.Outer.Inner"; the fixed prefix keeps message types of
    // other packages out of reach.
    auto fullName = std::string(package) + "." + std::string(name);
    const auto* descriptor = protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName(fullName);
    if (!descriptor) throw Failure{"unknown message: " + std::string(name)};
    const auto* prototype = protobuf::MessageFactory::generated_factory()->GetPrototype(descriptor);
    if (!prototype) throw Failure{"unknown message: " + std::string(name)};
    // The factory keeps the prototype; New() makes a separate empty message that belongs to the
    // caller.
    return std::unique_ptr<protobuf::Message>(prototype->New());
}

// Parser messages can span lines; blanks in place of the breaks keep the error on one line.
std::string OneLine(std::string text) {
    for (auto& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

void Encode(std::string_view name) {
    // Comes before the read, so a wrong name is refused without waiting for stdin.
    auto message = NewMessage(name);
    auto json = ReadAllStdin();
    // With the default options a JSON field that the message does not have is an error and is not
    // skipped.
    auto status = protobuf::util::JsonStringToMessage(json, message.get(), protobuf::util::JsonParseOptions());
    if (!status.ok()) throw Failure{"bad JSON for " + std::string(name) + ": " + OneLine(std::string(status.message()))};
    std::string bytes;
    if (!message->SerializeToString(&bytes)) throw Failure{"cannot encode " + std::string(name)};
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

void Decode(std::string_view name) {
    auto message = NewMessage(name);
    auto bytes = ReadAllStdin();
    if (!message->ParseFromString(bytes)) throw Failure{"bad bytes for " + std::string(name)};
    std::string json;
    // The default options add no line breaks or indentation, which keeps the JSON on one line.
    auto status = protobuf::util::MessageToJsonString(*message, &json, protobuf::util::JsonPrintOptions());
    if (!status.ok()) throw Failure{"cannot print " + std::string(name) + ": " + OneLine(std::string(status.message()))};
    std::fwrite(json.data(), 1, json.size(), stdout);
    std::fputc('\n', stdout);
}

constexpr const char* help = R"(usage: pbcodec encode MESSAGE   JSON on stdin  -> binary bytes on stdout
       pbcodec decode MESSAGE   binary on stdin -> JSON on one line on stdout

Converts one message of package pb between its JSON form and its binary bytes. MESSAGE is the
name without the package ("EchoRequest", nested "Outer.Inner"); every message of the proto
library is known. Errors are one line on stderr and exit code 2.
)";

int Run(int argc, char** argv) {
    if (Tools::AsksForHelp(argc, argv)) {
        std::fputs(help, stdout);
        return 0;
    }
    if (argc != 3) throw Failure{"usage: pbcodec encode|decode MESSAGE"};
    std::string_view command = argv[1];
    if (command == "encode")
        Encode(argv[2]);
    else if (command == "decode")
        Decode(argv[2]);
    else
        throw Failure{"unknown command: " + std::string(command) + " (usage: pbcodec encode|decode MESSAGE)"};
    // stdout is buffered, so a full disk may show only at this flush; without it such a run could
    // end with code 0.
    if (std::fflush(stdout) != 0) throw Failure{"cannot write standard output"};
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The runtime's own log lines would break the one-line error contract; failures are reported here.
    google::protobuf::SetLogHandler(nullptr);
    int code = 0;
    try {
        code = Run(argc, argv);
    } catch (const Failure& failure) {
        std::cerr << "pbcodec: " << failure.message << "\n";
        code = 2;
    }
    // Frees the library's global data, so no message may be used afterwards; those of Encode and
    // Decode are gone by then.
    google::protobuf::ShutdownProtobufLibrary();
    return code;
}
