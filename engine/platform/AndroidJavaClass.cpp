/*
 * Looks a class up in the bridge once, at construction, and then forwards static calls and field
 * reads straight to the implementation it found. Errors derived from std::exception leave as
 * AndroidJavaException, so callers have one kind to catch for host failures. Using a disposed
 * handle raises ObjectDisposedException instead.
 */
#include "engine/platform/AndroidJavaClass.h"

#include "engine/platform/AndroidBridge.h"

namespace Engine::Platform {

AndroidJavaClass::AndroidJavaClass(std::string className) : className_(std::move(className)) {
    implementation_ = AndroidBridge::Find(className_);
    // Failing here means that a null pointer later on can only stand for a disposed handle.
    if (!implementation_) throw AndroidJavaException("java.lang.ClassNotFoundException: " + className_);
}

AndroidJavaClass::~AndroidJavaClass() = default;

AndroidValue AndroidJavaClass::Call(const std::string& method, std::span<const AndroidValue> args) {
    if (!implementation_) throw ObjectDisposedException(className_);
    try {
        return implementation_->CallStatic(method, args);
    } catch (const AndroidJavaException&) {
        // Passed on unchanged, so a bridge error keeps its own message without a second prefix.
        throw;
    } catch (const std::exception& error) {
        // Whatever the host side throws reaches the caller as the bridge's own error kind.
        throw AndroidJavaException(className_ + "." + method + ": " + error.what());
    }
}

AndroidValue AndroidJavaClass::GetStaticValue(const std::string& field) {
    if (!implementation_) throw ObjectDisposedException(className_);
    try {
        return implementation_->GetStatic(field);
    } catch (const AndroidJavaException&) {
        throw;
    } catch (const std::exception& error) {
        throw AndroidJavaException(className_ + "." + field + ": " + error.what());
    }
}

// Gives up only this handle's share; the registration and other handles keep theirs.
void AndroidJavaClass::Dispose() { implementation_.reset(); }

// Reached from Convert for calls and field reads alike, so `method` may hold a field name.
void AndroidJavaClass::ThrowResultKind(const std::string& method, const AndroidValue& result,
                                       const char* expected) const {
    throw AndroidJavaException(className_ + "." + method + " returned " + std::string(AndroidTypeName(result)) +
                               " where " + expected + " was expected");
}

}  // namespace Engine::Platform
