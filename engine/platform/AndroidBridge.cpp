/*
 * Holds the table that maps class names to their C++ implementations. Register stores a shared
 * pointer in the table and returns a handle with only a weak one, so the table keeps the class
 * alive and the handle merely knows which entry is its own. Disposing the handle removes that
 * entry if it still belongs to it. The base-class defaults here answer with Java-style errors for
 * classes that offer no constructor or static fields.
 */
#include "engine/platform/AndroidBridge.h"

#include <unordered_map>

#include "engine/core/Exceptions.h"
#include "engine/platform/AndroidJavaException.h"

namespace Engine::Platform {
namespace {

// Built on first use, so classes can be registered during static initialisation in any order of
// source files.
std::unordered_map<std::string, std::shared_ptr<AndroidClassImplementation>>& Classes() {
    static std::unordered_map<std::string, std::shared_ptr<AndroidClassImplementation>> classes;
    return classes;
}

}  // namespace

std::shared_ptr<AndroidObjectImplementation> AndroidClassImplementation::NewInstance() {
    throw AndroidJavaException("java.lang.NoSuchMethodException: <init>()");
}

AndroidValue AndroidClassImplementation::GetStatic(const std::string& field) {
    throw AndroidJavaException("java.lang.NoSuchFieldError: " + field);
}

AndroidClassRegistration::AndroidClassRegistration(std::string className,
                                                   std::weak_ptr<AndroidClassImplementation> implementation)
    : className_(std::move(className)), implementation_(std::move(implementation)) {}

AndroidClassRegistration::AndroidClassRegistration(AndroidClassRegistration&& other) noexcept
    : className_(std::move(other.className_)), implementation_(std::move(other.implementation_)) {
    // An empty pointer makes the source's destructor do nothing; the entry now belongs to the new
    // handle.
    other.implementation_.reset();
}

AndroidClassRegistration& AndroidClassRegistration::operator=(AndroidClassRegistration&& other) noexcept {
    // Without this test a self-move would dispose the very registration it is meant to keep.
    if (this != &other) {
        // The handle's current class has to leave the table before its name is overwritten, or no
        // handle could remove it any more.
        Dispose();
        className_ = std::move(other.className_);
        implementation_ = std::move(other.implementation_);
        other.implementation_.reset();
    }
    return *this;
}

AndroidClassRegistration::~AndroidClassRegistration() { Dispose(); }

void AndroidClassRegistration::Dispose() {
    // The lock keeps the implementation alive through the erase, so its destructor can't run while
    // the table is being changed. If the lock fails, the table can't hold the implementation
    // either, since its entry would have kept it alive.
    if (auto implementation = implementation_.lock()) AndroidBridge::Unregister(className_, implementation.get());
    implementation_.reset();
}

bool AndroidClassRegistration::IsActive() const {
    auto implementation = implementation_.lock();
    // Compares identity, not just the name: after a second implementation is registered under the
    // same name, the first handle reads as inactive.
    return implementation && AndroidBridge::Find(className_) == implementation;
}

AndroidClassRegistration AndroidBridge::Register(const std::string& className,
                                                 std::shared_ptr<AndroidClassImplementation> implementation) {
    if (className.empty()) throw ArgumentException("A host class needs a name.", "className");
    if (!implementation) throw ArgumentNullException("implementation");
    // Overwriting drops the table's share of the earlier implementation; it lives on only where
    // someone else still holds it.
    Classes()[className] = implementation;
    return AndroidClassRegistration(className, implementation);
}

std::shared_ptr<AndroidClassImplementation> AndroidBridge::Find(const std::string& className) {
    auto& classes = Classes();
    auto it = classes.find(className);
    return it == classes.end() ? nullptr : it->second;
}

bool AndroidBridge::IsRegistered(const std::string& className) { return Find(className) != nullptr; }

void AndroidBridge::Unregister(const std::string& className, const AndroidClassImplementation* implementation) {
    auto& classes = Classes();
    auto it = classes.find(className);
    // A later registration of the same name is not ours to remove.
    if (it != classes.end() && it->second.get() == implementation) classes.erase(it);
}

}  // namespace Engine::Platform
