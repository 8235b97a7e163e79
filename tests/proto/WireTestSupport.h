// Helpers the wire-shape tests of the schema files share: hex text, message builders, the worked
// byte examples, the RPC tables read from the descriptors, the file layout checks and a loopback
// server that records what the generated stubs send.
#pragma once

#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <grpcpp/generic/async_generic_service.h>
#include <grpcpp/grpcpp.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace WireTest {

// "08 96 01" -> the three bytes; white space is only for reading, digits in either case.
std::string Bytes(const std::string& hex);

// The bytes as "08 96 01".
std::string Hex(const std::string& bytes);
// The bytes as "0A 01 61", for tables written in capitals.
std::string UpperHex(const std::string& bytes);

const google::protobuf::FileDescriptor* File(const std::string& name);

template <class M>
M Parse(const std::string& hex) {
    M message;
    EXPECT_TRUE(message.ParseFromString(Bytes(hex))) << M::descriptor()->full_name() << " from " << hex;
    return message;
}

using Builder = std::function<std::unique_ptr<google::protobuf::Message>()>;

template <class M, class Fill>
Builder Build(Fill fill) {
    return [fill] {
        auto message = std::make_unique<M>();
        fill(*message);
        return std::unique_ptr<google::protobuf::Message>(std::move(message));
    };
}

// ---------------------------------------------------------------------------------------------
// Worked byte examples: a message built field by field and the exact bytes it writes.

struct WorkedExample {
    std::string name;
    Builder build;
    std::string hex;
};

void PrintTo(const WorkedExample& example, std::ostream* os);

// The built message writes exactly the example's bytes.
void ExpectEncodesToTheBytes(const WorkedExample& example);
// The bytes read back into a message equal to the built one, with nothing unknown, that writes
// the same bytes again.
void ExpectDecodesBack(const WorkedExample& example);

// Bytes with fields the message does not know: they survive decoding, copying and re-encoding
// (written after the known ones), and without them the message is a different one.
void ExpectUnknownFieldsKept(const Builder& make, const std::string& inputHex, const std::string& reencodedHex);

// ---------------------------------------------------------------------------------------------
// RPCs as the descriptors declare them.

enum class Kind { Unary, ServerStreaming, ClientStreaming, Duplex };

// Whether the declared method carries an options record ("{}" in the schema, even an empty one).
enum class MethodOptions { Ignore, Record };

struct Rpc {
    std::string path;
    std::string request;
    std::string response;
    Kind kind = Kind::Unary;
    bool hasOptions = false;

    bool operator==(const Rpc&) const = default;
};

void PrintTo(const Rpc& rpc, std::ostream* os);

// Every RPC of the files' services, in declaration order, checked against the expected table.
void ExpectDeclaredRpcs(std::span<const char* const> files, const std::vector<Rpc>& expected, MethodOptions options);

// ---------------------------------------------------------------------------------------------
// File layout: imports, options and declaration order.

struct FileLayout {
    std::string name;
    std::vector<std::string> imports;
    std::vector<std::string> messages;
    std::vector<std::string> enums;
};

std::vector<std::string> Names(int count, const std::function<std::string(int)>& nameAt);

// Checks the file's syntax, package, options, imports and top-level declarations; gives back the
// file for further checks, or null (reported) when it is missing.
const google::protobuf::FileDescriptor* ExpectFileLayout(const FileLayout& layout);

// ---------------------------------------------------------------------------------------------
// The generated stubs against a loopback server.

using Call = std::function<grpc::Status(const std::shared_ptr<grpc::Channel>&)>;

struct RpcPath {
    std::string file;
    std::string service;
    std::string method;
    std::string path;
    std::string request;
    std::string response;
    Call call;
};

// One unary call with a default request through a service's generated stub.
template <typename Service, typename Stub, typename Request, typename Response>
Call Unary(grpc::Status (Stub::*method)(grpc::ClientContext*, const Request&, Response*)) {
    return [method](const std::shared_ptr<grpc::Channel>& channel) {
        auto stub = Service::NewStub(channel);
        grpc::ClientContext context;
        Response response;
        return ((*stub).*method)(&context, Request(), &response);
    };
}

// The table's services are the only service of their files and declare exactly its unary methods,
// in order; alsoCheck sees each method too.
void ExpectServicesMatchTable(const std::vector<RpcPath>& table,
                              const std::function<void(const google::protobuf::MethodDescriptor&)>& alsoCheck = {});

// Answers every call with an empty reply and notes the path and request size it received.
class RecordingService : public grpc::CallbackGenericService {
public:
    struct Received {
        std::string path;
        std::size_t requestBytes;
    };

    std::vector<Received> TakeReceived();

    grpc::ServerGenericBidiReactor* CreateReactor(grpc::GenericCallbackServerContext* context) override;

private:
    class Reactor;

    void Record(Received entry);

    std::mutex mutex;
    std::vector<Received> received;
};

// Each row's stub, called with a default request, reaches the server on the row's path with an
// empty payload.
void ExpectStubsSendOnTheTablePaths(const std::vector<RpcPath>& table);

}  // namespace WireTest
