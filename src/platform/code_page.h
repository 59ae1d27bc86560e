// Port: text in the system's ANSI code page (what Windows editors save as "ANSI") as UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

class AnsiCodePage {
public:
    virtual ~AnsiCodePage() = default;
    // The code page's number (1252 on Western European systems, 1251, 932, ...).
    virtual unsigned number() const = 0;
    // `bytes` as UTF-8, or nothing when they hold a byte or sequence the code page has no
    // character for (a lead byte without its trail byte, say).
    virtual std::optional<std::string> toUtf8(std::string_view bytes) const = 0;
};

}  // namespace velmora
