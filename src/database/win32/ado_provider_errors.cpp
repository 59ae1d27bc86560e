// Completing a failed ADO call's text with the provider's Errors collection.
#include "database/win32/ado_provider_errors.h"

#include <string>

#include "common/error.h"

namespace velmora::win32 {

namespace {

// Whether the collection could be emptied; when not, what it holds may be an earlier failure's.
bool clearProviderErrors(const Dispatch& connection) {
    try {
        connection.getObject(L"Errors").call(L"Clear");
        return true;
    } catch (const Error&) {
        return false;
    }
}

std::string withProviderErrors(const Dispatch& connection, const Error& raised) {
    std::string text = raised.what();
    try {
        const Dispatch errors = connection.getObject(L"Errors");
        const std::int32_t count = errors.get(L"Count").toInteger();
        for (std::int32_t i = 0; i < count; ++i) {
            const std::string description =
                errors.getObject(L"Item", {Variant::integer(i)}).get(L"Description").toText();
            if (!description.empty() && text.find(description) == std::string::npos) text += "\n" + description;
        }
    } catch (const Error&) {
        // The collection could not be read (the connection itself failed): what was gathered,
        // starting with the raised text, is all that is known.
    }
    return text;
}

}  // namespace

void runWithProviderErrors(const Dispatch& connection, const std::function<void()>& operation) {
    const bool cleared = clearProviderErrors(connection);
    try {
        operation();
    } catch (const Error& error) {
        throw Error(cleared ? withProviderErrors(connection, error) : std::string(error.what()));
    }
}

}  // namespace velmora::win32
