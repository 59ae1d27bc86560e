// A system DLL that cannot be delay-loaded ends the program with its reason, not a crash.
// (Also a function that the DLL lacks.)
#pragma once

#include <functional>
#include <string>

namespace velmora {

// Receives the reason (e.g. "Cannot load oleaut32.dll: The specified module could not be
// found. (126)") and ends the process. Until one is set, and after it is
// cleared, the reason is shown in a message box and the program ends with exit code 1.
using DelayLoadFailureHandler = std::function<void(const std::string& reason)>;

// Sets the handler for the lifetime of the guard, then restores the default.
class DelayLoadFailureGuard {
public:
    explicit DelayLoadFailureGuard(DelayLoadFailureHandler handler);
    ~DelayLoadFailureGuard();
    DelayLoadFailureGuard(const DelayLoadFailureGuard&) = delete;
    DelayLoadFailureGuard& operator=(const DelayLoadFailureGuard&) = delete;
};

}  // namespace velmora
