// Password zip archives from other users (app/utility/ZipUtility): any bytes either give the first
// entry's content within the caps or fail with InvalidDataException, never anything else. The
// first byte gives the password's length, taken from the bytes that follow it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/utility/ZipUtility.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/MainThread.h"
#include "framework/core/InvalidDataException.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Debug::SetLogEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Tamsine::ZipUtility;
    Fuzz::Input input(data, size);
    const std::size_t passwordLength = std::min<std::size_t>(input.Byte() % 16, input.size());
    const std::string password(input.Rest().substr(0, passwordLength));
    const std::string_view archive = input.Rest().substr(passwordLength);

    auto task = ZipUtility::ZipBytesFirstOrDefault(ZipUtility::Bytes(archive.begin(), archive.end()), password);
    while (!task.IsCompleted()) {
        Engine::MainThread::WaitForWork(0.05);
        Engine::Application::Frame(0.05);
    }
    try {
        Fuzz::Check(task.Result().size() <= ZipUtility::MaxInflatedBytes, "the content stays within the cap");
    } catch (const Brivel::InvalidDataException&) {
    }
    return 0;
}
