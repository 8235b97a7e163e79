/*
 * Checks how an exception is turned into a type name and a message for display. Each case makes an
 * exception_ptr, which the parameterised test rethrows and catches as std::exception, so the name
 * has to come from the dynamic type. The single tests below it handle inputs that don't fit the
 * table, such as a null pointer or a thrown int.
 */
#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <ios>
#include <memory>
#include <stdexcept>

#include "engine/core/Exceptions.h"

namespace Engine {
namespace {

struct Outer {
    // The expected name is NestedError alone, so enclosing classes have to be stripped like
    // namespaces.
    struct NestedError : std::runtime_error {
        NestedError() : std::runtime_error("nested") {}
    };
};

// Template arguments keep their full qualification in the expected name, so only the part before
// the angle bracket may be shortened.
template <class T>
struct TemplatedError : std::logic_error {
    TemplatedError() : std::logic_error("templated") {}
};

// The message is a std::string because some cases take it from what() of a temporary, and a plain
// pointer would dangle.
struct ExceptionCase {
    const char* label;
    std::function<std::exception_ptr()> make;
    const char* typeName;
    std::string message;
};

class ExceptionDescriptionTest : public testing::TestWithParam<ExceptionCase> {};

TEST_P(ExceptionDescriptionTest, GivesSimpleTypeNameAndMessage) {
    const auto& c = GetParam();
    try {
        std::rethrow_exception(c.make());
    } catch (const std::exception& e) {
        EXPECT_EQ(ExceptionTypeName(e), c.typeName);
        EXPECT_EQ(ExceptionMessage(e), c.message);
    }
    // The overload taking a pointer must find the same message by itself, so it gets a newly made
    // exception.
    EXPECT_EQ(ExceptionMessage(c.make()), c.message);
}

// The arguments are captured by value, so the returned function can be called later and more than
// once, as the test does.
template <class E, class... Args>
std::function<std::exception_ptr()> Make(Args... args) {
    return [=] { return std::make_exception_ptr(E(args...)); };
}

// The error as std::throw_with_nested throws it, with the error it was handling nested inside.
std::exception_ptr MakeNested() {
    try {
        try {
            throw FormatException("inner");
        } catch (const FormatException&) {
            // Has to be called inside the handler, since it nests the exception being handled. The
            // thrown object is of a library type derived from both SerializationException and
            // std::nested_exception, yet the case expects the plain name and the outer message.
            std::throw_with_nested(SerializationException("outer"));
        }
    } catch (...) {
        return std::current_exception();
    }
    return {};
}

// The texts of bad_alloc and ios_base::failure differ between standard libraries, so these cases
// ask the library itself for the expected message.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ExceptionDescriptionTest,
    testing::Values(
        ExceptionCase{"ArgumentNull", Make<ArgumentNullException>("value"), "ArgumentNullException",
                      "Value cannot be null."},
        ExceptionCase{"ObjectDisposed", Make<ObjectDisposedException>("view", "gone"), "ObjectDisposedException",
                      "gone"},
        ExceptionCase{"TaskCanceled", Make<TaskCanceledException>(), "TaskCanceledException",
                      "A task was canceled."},
        ExceptionCase{"BaseException", Make<Exception>("plain"), "Exception", "plain"},
        ExceptionCase{"RuntimeError", Make<std::runtime_error>("boom"), "runtime_error", "boom"},
        ExceptionCase{"IosFailure", Make<std::ios_base::failure>("disk"), "failure",
                      std::ios_base::failure("disk").what()},
        ExceptionCase{"BadAlloc", Make<std::bad_alloc>(), "bad_alloc", std::bad_alloc().what()},
        ExceptionCase{"NestedClass", Make<Outer::NestedError>(), "NestedError", "nested"},
        ExceptionCase{"ThrownWithNested", MakeNested, "SerializationException", "outer"},
        ExceptionCase{"Template", Make<TemplatedError<Outer>>(), "TemplatedError<Engine::(anonymous namespace)::Outer>",
                      "templated"}),
    [](const testing::TestParamInfo<ExceptionCase>& info) { return std::string(info.param.label); });

// Empty here, while Debug::LogException writes "Null" for the same input.
TEST(ExceptionMessageTest, NullPointerGivesEmptyText) { EXPECT_EQ(ExceptionMessage(std::exception_ptr()), ""); }

TEST(ExceptionMessageTest, NonStandardExceptionIsUnknown) {
    EXPECT_EQ(ExceptionMessage(std::make_exception_ptr(42)), "Unknown exception");
}

TEST(ExceptionMessageTest, MessageComesFromTheEngineExceptionEvenThroughTheBase) {
    // A class local to a function, whose name must come out without that function.
    struct Custom : InvalidOperationException {
        Custom() : InvalidOperationException("custom state") {}
    };
    // Binding to a const reference keeps the temporary alive to the end of the test, while the
    // static type is only the base class.
    const std::exception& base = Custom();
    EXPECT_EQ(ExceptionMessage(base), "custom state");
    EXPECT_EQ(ExceptionTypeName(base), "Custom");
}

}  // namespace
}  // namespace Engine
