// A value, or the words of why it could not be made: the return of the helpers above the ports
// whose failures reach a log or a report as text (the ports themselves return OsResult, an error
// number, see platform/os_result.h). Neither hands an error back through a parameter.
#pragma once

#include <string>
#include <utility>

#include "common/value_or.h"

namespace velmora {

// The failure half of a TextResult; made by textFailure.
struct TextFailure {
    std::string text;
};

inline TextFailure textFailure(std::string text) { return TextFailure{std::move(text)}; }

template <typename T>
class [[nodiscard]] TextResult : public ValueOr<T, std::string> {
    using Base = ValueOr<T, std::string>;

public:
    TextResult(T value) : Base(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit by design
    TextResult(TextFailure failure) : Base(std::in_place_index<1>, std::move(failure.text)) {}  // NOLINT

    // Why it failed; only on failure.
    const std::string& failure() const { return this->failureValue(); }
};

}  // namespace velmora
