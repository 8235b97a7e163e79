/*
 * Creates one instance of a registered class and forwards method calls to it by name. The class is
 * needed only during construction; afterwards the handle shares ownership of the instance alone,
 * until it is disposed or destroyed.
 */
#include "engine/platform/AndroidJavaObject.h"

#include "engine/platform/AndroidBridge.h"

namespace Engine::Platform {

AndroidJavaObject::AndroidJavaObject(std::string className) : className_(std::move(className)) {
    auto type = AndroidBridge::Find(className_);
    if (!type) throw AndroidJavaException("java.lang.ClassNotFoundException: " + className_);
    // An error thrown here reaches the caller as it is, without the wrapping that method calls
    // get.
    implementation_ = type->NewInstance();
    // A class may also return null; refusing it ensures that a constructed handle starts with an
    // instance.
    if (!implementation_) throw AndroidJavaException("java.lang.InstantiationException: " + className_);
}

AndroidJavaObject::~AndroidJavaObject() = default;

AndroidValue AndroidJavaObject::CallValues(const std::string& method, std::span<const AndroidValue> args) {
    if (!implementation_) throw ObjectDisposedException(className_);
    // The call may drop the last other owner of the instance (a registration disposed inside it).
    auto implementation = implementation_;
    try {
        return implementation->Call(method, args);
    } catch (const AndroidJavaException&) {
        throw;
    } catch (const std::exception& error) {
        // The prefix names the call: "bad size" from create on com.example.Field becomes
        // "com.example.Field.create: bad size".
        throw AndroidJavaException(className_ + "." + method + ": " + error.what());
    }
}

// When called from inside a running call, the instance survives at least until that call returns.
void AndroidJavaObject::Dispose() { implementation_.reset(); }

void AndroidJavaObject::ThrowResultKind(const std::string& method, const AndroidValue& result,
                                        const char* expected) const {
    throw AndroidJavaException(className_ + "." + method + " returned " + std::string(AndroidTypeName(result)) +
                               " where " + expected + " was expected");
}

}  // namespace Engine::Platform
