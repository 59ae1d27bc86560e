// The value a call made, or what kept it from being made: the one shape behind OsResult (an
// error number, platform/os_result.h) and TextResult (a text, common/text_result.h).
#pragma once

#include <utility>
#include <variant>

namespace velmora {

template <typename T, typename Failure>
class ValueOr {
public:
    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // The value; only on success.
    T& value() & { return std::get<0>(state_); }
    const T& value() const& { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

protected:
    template <typename... Args>
    explicit ValueOr(std::in_place_index_t<0> valueIndex, Args&&... value)
        : state_(valueIndex, std::forward<Args>(value)...) {}
    ValueOr(std::in_place_index_t<1> failureIndex, Failure failure) : state_(failureIndex, std::move(failure)) {}

    // What kept the value from being made; only on failure.
    const Failure& failureValue() const { return std::get<1>(state_); }

private:
    std::variant<T, Failure> state_;
};

}  // namespace velmora
