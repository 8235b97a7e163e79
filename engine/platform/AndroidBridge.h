#pragma once

#include <memory>
#include <span>
#include <string>

#include "engine/core/PlayerLoop.h"
#include "engine/platform/AndroidValue.h"

namespace Engine::Platform {

// The C++ side of one instance of a host-platform class: answers its calls by method name.
class AndroidObjectImplementation {
public:
    virtual ~AndroidObjectImplementation() = default;
    // Throws AndroidJavaException for an unknown method or arguments it can't take.
    virtual AndroidValue Call(const std::string& method, std::span<const AndroidValue> args) = 0;
};

// The C++ side of one host-platform class: answers its static calls by method name.
class AndroidClassImplementation {
public:
    virtual ~AndroidClassImplementation() = default;
    // Throws AndroidJavaException for an unknown method or arguments it can't take.
    virtual AndroidValue CallStatic(const std::string& method, std::span<const AndroidValue> args) = 0;
    // A new instance made without constructor arguments. The default: the class has no such
    // constructor (AndroidJavaException).
    virtual std::shared_ptr<AndroidObjectImplementation> NewInstance();
    // The value of a static field. The default: the class has no such field (AndroidJavaException
    // "java.lang.NoSuchFieldError: <field>").
    virtual AndroidValue GetStatic(const std::string& field);
};

// Keeps a class registered; disposing or destroying it takes the class out of the bridge again.
class [[nodiscard]] AndroidClassRegistration {
public:
    AndroidClassRegistration() = default;
    AndroidClassRegistration(AndroidClassRegistration&& other) noexcept;
    AndroidClassRegistration& operator=(AndroidClassRegistration&& other) noexcept;
    AndroidClassRegistration(const AndroidClassRegistration&) = delete;
    AndroidClassRegistration& operator=(const AndroidClassRegistration&) = delete;
    ~AndroidClassRegistration();

    void Dispose();
    bool IsActive() const;

private:
    friend class AndroidBridge;
    AndroidClassRegistration(std::string className, std::weak_ptr<AndroidClassImplementation> implementation);

    std::string className_;
    std::weak_ptr<AndroidClassImplementation> implementation_;
};

// The engine's bridge to host-platform classes, here a table of C++ implementations keyed by the
// fully qualified class name ("com.example.Foo"). Main thread only.
class AndroidBridge {
public:
    // Replaces an earlier registration of the same name, which then no longer unregisters it.
    // ArgumentException for an empty name, ArgumentNullException for a null implementation.
    static AndroidClassRegistration Register(const std::string& className,
                                             std::shared_ptr<AndroidClassImplementation> implementation);
    // The implementation registered under the name, or null.
    static std::shared_ptr<AndroidClassImplementation> Find(const std::string& className);
    static bool IsRegistered(const std::string& className);

private:
    friend class AndroidClassRegistration;
    static void Unregister(const std::string& className, const AndroidClassImplementation* implementation);
};

}  // namespace Engine::Platform
