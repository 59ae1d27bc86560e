// How the ports report failure: one convention for every port, its adapters, the in-memory
// machine and the fakes.
//
//  - A call that has nothing else to return returns OsError: 0 on success, else the Windows
//    error number (the in-memory machine, the fakes and the POSIX adapter use the same numbers).
//  - A call that returns something returns OsResult<T>: the value, or the OsError that kept it
//    from being made. A failure is built with osFailure(code), never from a bare number, so that
//    an OsResult<std::uint32_t> (attribute bits, an exit code) cannot mistake one for the other.
//  - No port raises for an operating-system failure and none reports one through an out-parameter.
#pragma once

#include <cassert>
#include <type_traits>
#include <utility>

#include "common/os_error.h"
#include "common/value_or.h"

namespace velmora {

// The failure half of an OsResult; made by osFailure.
struct OsFailure {
    OsError code;
};

// A failure with the given Windows error number (not 0).
inline OsFailure osFailure(OsError code) {
    assert(code != os_error::kSuccess);
    return OsFailure{code};
}

template <typename T>
class [[nodiscard]] OsResult : public ValueOr<T, OsError> {
    using Base = ValueOr<T, OsError>;

public:
    OsResult(T value) : Base(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit by design
    // From anything T is made from (a std::unique_ptr<Derived> for a std::unique_ptr<Base>).
    template <typename U, typename = std::enable_if_t<
                              !std::is_same_v<std::decay_t<U>, T> && !std::is_same_v<std::decay_t<U>, OsFailure> &&
                              !std::is_same_v<std::decay_t<U>, OsResult> && std::is_constructible_v<T, U&&>>>
    OsResult(U&& value) : Base(std::in_place_index<0>, std::forward<U>(value)) {}  // NOLINT
    OsResult(OsFailure failure) : Base(std::in_place_index<1>, failure.code) {}    // NOLINT

    // The error number: 0 when the call succeeded.
    OsError error() const { return this->ok() ? os_error::kSuccess : this->failureValue(); }

    // Whether the call succeeded with this value (as std::optional compares).
    friend bool operator==(const OsResult& result, const T& value) { return result.ok() && result.value() == value; }
};

}  // namespace velmora
