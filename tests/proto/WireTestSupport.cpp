#include "WireTestSupport.h"

#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/util/message_differencer.h>

#include <cctype>

namespace WireTest {

using google::protobuf::DescriptorPool;
using google::protobuf::Message;
using google::protobuf::util::MessageDifferencer;

namespace {

int Nibble(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    const int lower = std::tolower(static_cast<unsigned char>(c));
    if (lower >= 'a' && lower <= 'f') {
        return lower - 'a' + 10;
    }
    return -1;
}

std::string HexWith(const std::string& bytes, const char* digits) {
    std::string out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (!out.empty()) {
            out.push_back(' ');
        }
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

Kind KindOf(const google::protobuf::MethodDescriptor& method) {
    if (method.client_streaming()) {
        return method.server_streaming() ? Kind::Duplex : Kind::ClientStreaming;
    }
    return method.server_streaming() ? Kind::ServerStreaming : Kind::Unary;
}

}  // namespace

std::string Bytes(const std::string& hex) {
    std::string out;
    int high = -1;
    for (const char c : hex) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            continue;
        }
        const int nibble = Nibble(c);
        if (nibble < 0) {
            ADD_FAILURE() << "not a hex digit '" << c << "' in: " << hex;
            continue;
        }
        if (high < 0) {
            high = nibble;
        } else {
            out.push_back(static_cast<char>(high * 16 + nibble));
            high = -1;
        }
    }
    EXPECT_LT(high, 0) << "odd hex text: " << hex;
    return out;
}

std::string Hex(const std::string& bytes) { return HexWith(bytes, "0123456789abcdef"); }

std::string UpperHex(const std::string& bytes) { return HexWith(bytes, "0123456789ABCDEF"); }

const google::protobuf::FileDescriptor* File(const std::string& name) {
    return DescriptorPool::generated_pool()->FindFileByName(name);
}

// ---------------------------------------------------------------------------------------------

void PrintTo(const WorkedExample& example, std::ostream* os) { *os << example.name; }

void ExpectEncodesToTheBytes(const WorkedExample& example) {
    const auto built = example.build();
    const auto expected = Bytes(example.hex);
    EXPECT_EQ(Hex(built->SerializeAsString()), Hex(expected));
    EXPECT_EQ(built->ByteSizeLong(), expected.size());
}

void ExpectDecodesBack(const WorkedExample& example) {
    const auto built = example.build();
    const auto expected = Bytes(example.hex);
    std::unique_ptr<Message> decoded(built->New());
    ASSERT_TRUE(decoded->ParseFromString(expected));
    EXPECT_TRUE(MessageDifferencer::Equals(*decoded, *built))
        << "decoded:\n" << decoded->DebugString() << "expected:\n" << built->DebugString();
    EXPECT_EQ(decoded->GetReflection()->GetUnknownFields(*decoded).field_count(), 0);
    EXPECT_EQ(Hex(decoded->SerializeAsString()), Hex(expected));
}

void ExpectUnknownFieldsKept(const Builder& make, const std::string& inputHex, const std::string& reencodedHex) {
    const auto reencoded = Hex(Bytes(reencodedHex));
    auto decoded = make();
    ASSERT_TRUE(decoded->ParseFromString(Bytes(inputHex)));
    EXPECT_GT(decoded->GetReflection()->GetUnknownFields(*decoded).field_count(), 0);
    EXPECT_EQ(Hex(decoded->SerializeAsString()), reencoded);

    std::unique_ptr<Message> copy(decoded->New());
    copy->CopyFrom(*decoded);
    EXPECT_EQ(Hex(copy->SerializeAsString()), reencoded);

    // The same known fields without the extra bytes are a different message.
    std::unique_ptr<Message> withoutUnknown(decoded->New());
    withoutUnknown->CopyFrom(*decoded);
    withoutUnknown->DiscardUnknownFields();
    EXPECT_FALSE(MessageDifferencer::Equals(*decoded, *withoutUnknown));
}

// ---------------------------------------------------------------------------------------------

void PrintTo(const Rpc& rpc, std::ostream* os) {
    static const char* const kinds[] = {"unary", "server streaming", "client streaming", "duplex"};
    *os << rpc.path << " (" << rpc.request << ") -> (" << rpc.response << ") " << kinds[static_cast<int>(rpc.kind)]
        << (rpc.hasOptions ? " {}" : " ;");
}

void ExpectDeclaredRpcs(std::span<const char* const> files, const std::vector<Rpc>& expected, MethodOptions options) {
    std::vector<Rpc> listed;
    for (const char* name : files) {
        const auto* file = File(name);
        ASSERT_NE(file, nullptr) << name;
        for (int s = 0; s < file->service_count(); ++s) {
            const auto* service = file->service(s);
            for (int m = 0; m < service->method_count(); ++m) {
                const auto* method = service->method(m);
                bool hasOptions = false;
                if (options == MethodOptions::Record) {
                    google::protobuf::MethodDescriptorProto declared;
                    method->CopyTo(&declared);
                    hasOptions = declared.has_options();
                }
                listed.push_back({"/" + service->full_name() + "/" + method->name(), method->input_type()->full_name(),
                                  method->output_type()->full_name(), KindOf(*method), hasOptions});
            }
        }
    }
    ASSERT_EQ(listed.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(listed[i], expected[i]);
    }
}

// ---------------------------------------------------------------------------------------------

std::vector<std::string> Names(int count, const std::function<std::string(int)>& nameAt) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        names.push_back(nameAt(i));
    }
    return names;
}

const google::protobuf::FileDescriptor* ExpectFileLayout(const FileLayout& layout) {
    const auto* file = File(layout.name);
    EXPECT_NE(file, nullptr) << layout.name;
    if (file == nullptr) {
        return nullptr;
    }
    EXPECT_EQ(file->syntax(), google::protobuf::FileDescriptor::SYNTAX_PROTO3);
    EXPECT_EQ(file->package(), "pb");
    EXPECT_EQ(file->options().go_package(), ".;pb");
    EXPECT_EQ(file->options().csharp_namespace(), "Tamsine.Proto");
    EXPECT_EQ(Names(file->dependency_count(), [&](int i) { return file->dependency(i)->name(); }), layout.imports);
    EXPECT_EQ(Names(file->message_type_count(), [&](int i) { return file->message_type(i)->name(); }),
              layout.messages);
    EXPECT_EQ(Names(file->enum_type_count(), [&](int i) { return file->enum_type(i)->name(); }), layout.enums);
    return file;
}

// ---------------------------------------------------------------------------------------------

void ExpectServicesMatchTable(const std::vector<RpcPath>& table,
                              const std::function<void(const google::protobuf::MethodDescriptor&)>& alsoCheck) {
    std::vector<std::string> services;
    for (const auto& row : table) {
        if (services.empty() || services.back() != row.service) {
            services.push_back(row.service);
        }
    }

    for (const auto& serviceName : services) {
        SCOPED_TRACE(serviceName);
        const auto* service = DescriptorPool::generated_pool()->FindServiceByName(serviceName);
        ASSERT_NE(service, nullptr);
        std::vector<const RpcPath*> rows;
        for (const auto& row : table) {
            if (row.service == serviceName) {
                rows.push_back(&row);
            }
        }

        EXPECT_EQ(service->file()->name(), rows.front()->file);
        EXPECT_EQ(service->file()->service_count(), 1);
        EXPECT_EQ(service->index(), 0);
        ASSERT_EQ(service->method_count(), static_cast<int>(rows.size()));
        for (int i = 0; i < service->method_count(); ++i) {
            const auto* method = service->method(i);
            const auto& row = *rows[i];
            SCOPED_TRACE(row.method);
            EXPECT_EQ(method->name(), row.method);
            EXPECT_EQ("/" + service->full_name() + "/" + method->name(), row.path);
            EXPECT_EQ(method->input_type()->full_name(), row.request);
            EXPECT_EQ(method->output_type()->full_name(), row.response);
            EXPECT_FALSE(method->client_streaming());
            EXPECT_FALSE(method->server_streaming());
            if (alsoCheck) {
                alsoCheck(*method);
            }
        }
    }
}

class RecordingService::Reactor : public grpc::ServerGenericBidiReactor {
public:
    Reactor(RecordingService& owner, std::string path) : owner(owner), path(std::move(path)) { StartRead(&request); }

    void OnReadDone(bool ok) override {
        if (!ok) {
            Finish(grpc::Status(grpc::StatusCode::INVALID_ARGUMENT, "no request"));
            return;
        }
        owner.Record({path, request.Length()});
        StartWriteAndFinish(&reply, grpc::WriteOptions(), grpc::Status::OK);
    }

    void OnDone() override { delete this; }

private:
    RecordingService& owner;
    std::string path;
    grpc::ByteBuffer request;
    grpc::Slice emptySlice{std::string()};
    grpc::ByteBuffer reply{&emptySlice, 1};
};

std::vector<RecordingService::Received> RecordingService::TakeReceived() {
    std::lock_guard lock(mutex);
    return std::exchange(received, {});
}

grpc::ServerGenericBidiReactor* RecordingService::CreateReactor(grpc::GenericCallbackServerContext* context) {
    return new Reactor(*this, context->method());
}

void RecordingService::Record(Received entry) {
    std::lock_guard lock(mutex);
    received.push_back(std::move(entry));
}

void ExpectStubsSendOnTheTablePaths(const std::vector<RpcPath>& table) {
    RecordingService service;
    int port = 0;
    grpc::ServerBuilder builder;
    builder.AddListeningPort("127.0.0.1:0", grpc::InsecureServerCredentials(), &port);
    builder.RegisterCallbackGenericService(&service);
    auto server = builder.BuildAndStart();
    ASSERT_NE(server, nullptr);
    ASSERT_GT(port, 0);
    auto channel = grpc::CreateChannel("127.0.0.1:" + std::to_string(port), grpc::InsecureChannelCredentials());

    for (const auto& row : table) {
        SCOPED_TRACE(row.path);
        const auto status = row.call(channel);
        EXPECT_TRUE(status.ok()) << status.error_message();
        const auto received = service.TakeReceived();
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].path, row.path);
        EXPECT_EQ(received[0].requestBytes, 0u);
    }
    server->Shutdown();
}

}  // namespace WireTest
