/*
 * Declares the exception hierarchy, rooted in Exception and through it in std::exception, so one
 * handler for either base takes them all. Kinds that hold only a message come from a macro that is
 * undefined again after use; those that also carry a parameter or object name are written out. The
 * free functions at the end turn a caught exception into text.
 */
#pragma once

#include <exception>
#include <string>

namespace Engine {

// The platform's error kinds. Each carries a message; argument errors also name the parameter.
class Exception : public std::exception {
public:
    explicit Exception(std::string message = "Exception of type 'Exception' was thrown.")
        : message_(std::move(message)) {}
    // The reference lives only as long as the exception object, so copy the text to keep it past
    // the handler.
    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// Base must be declared earlier and be constructible from a message alone. The generated class
// adds no state, only its own type and default text.
#define ENGINE_DECLARE_EXCEPTION(Name, Base, DefaultMessage)                         \
    class Name : public Base {                                                       \
    public:                                                                          \
        explicit Name(std::string message = DefaultMessage) : Base(std::move(message)) {} \
    };

class ArgumentException : public Exception {
public:
    // The message comes first here, while the two derived classes below take the parameter name
    // first: ArgumentException("x") has the message "x", but ArgumentNullException("x") has the
    // parameter name "x" and the default message.
    explicit ArgumentException(std::string message = "Value does not fall within the expected range.",
                               std::string paramName = {})
        : Exception(std::move(message)), paramName_(std::move(paramName)) {}
    // Empty when the thrower gave no name; the name is not added to the message.
    const std::string& ParamName() const noexcept { return paramName_; }

private:
    std::string paramName_;
};

class ArgumentNullException : public ArgumentException {
public:
    explicit ArgumentNullException(std::string paramName = {},
                                   std::string message = "Value cannot be null.")
        : ArgumentException(std::move(message), std::move(paramName)) {}
};

class ArgumentOutOfRangeException : public ArgumentException {
public:
    explicit ArgumentOutOfRangeException(std::string paramName = {},
                                         std::string message = "Specified argument was out of the range of valid values.")
        : ArgumentException(std::move(message), std::move(paramName)) {}
};

ENGINE_DECLARE_EXCEPTION(SystemException, Exception, "System error.")
ENGINE_DECLARE_EXCEPTION(InvalidOperationException, Exception,
                         "Operation is not valid due to the current state of the object.")

class ObjectDisposedException : public InvalidOperationException {
public:
    // A single argument is the object's name, not the message.
    explicit ObjectDisposedException(std::string objectName = {},
                                     std::string message = "Cannot access a disposed object.")
        : InvalidOperationException(std::move(message)), objectName_(std::move(objectName)) {}
    const std::string& ObjectName() const noexcept { return objectName_; }

private:
    std::string objectName_;
};

// TaskCanceledException derives from this one, so a handler for OperationCanceledException takes
// both; to treat them differently, catch the derived type first.
ENGINE_DECLARE_EXCEPTION(OperationCanceledException, Exception, "The operation was canceled.")
ENGINE_DECLARE_EXCEPTION(TaskCanceledException, OperationCanceledException, "A task was canceled.")
ENGINE_DECLARE_EXCEPTION(NullReferenceException, Exception, "Object reference not set to an instance of an object.")
ENGINE_DECLARE_EXCEPTION(InvalidCastException, Exception, "Specified cast is not valid.")
ENGINE_DECLARE_EXCEPTION(KeyNotFoundException, Exception, "The given key was not present in the dictionary.")
ENGINE_DECLARE_EXCEPTION(IndexOutOfRangeException, Exception, "Index was outside the bounds of the array.")
ENGINE_DECLARE_EXCEPTION(FormatException, Exception, "One of the identified items was in an invalid format.")
ENGINE_DECLARE_EXCEPTION(SerializationException, Exception, "Serialization error.")
ENGINE_DECLARE_EXCEPTION(NotSupportedException, Exception, "Specified method is not supported.")
ENGINE_DECLARE_EXCEPTION(NotImplementedException, Exception, "The method or operation is not implemented.")
ENGINE_DECLARE_EXCEPTION(IOException, Exception, "I/O error occurred.")
ENGINE_DECLARE_EXCEPTION(TimeoutException, Exception, "The operation has timed out.")
ENGINE_DECLARE_EXCEPTION(OverflowException, Exception, "Arithmetic operation resulted in an overflow.")

#undef ENGINE_DECLARE_EXCEPTION

// Message of any exception: Engine::Exception's own, or what() for the rest.
std::string ExceptionMessage(const std::exception& e);
// A null pointer gives an empty string, and a thrown object that isn't a std::exception gives
// "Unknown exception".
std::string ExceptionMessage(const std::exception_ptr& e);
// Simple type name of an exception ("ArgumentNullException"), as logs print it.
std::string ExceptionTypeName(const std::exception& e);

}  // namespace Engine
