// Completing a failed ADO call's text with the provider's Errors collection.
#include "database/win32/ado_provider_errors.h"

namespace velmora::win32 {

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

}  // namespace velmora::win32
