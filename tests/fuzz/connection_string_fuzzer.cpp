// Fuzz target: the connection-string codec and the connection component's key reads and writes.
// The input gives a starting connection string and a series of property writes and reads.
// Checks: a split of a join gives the items back; on a well-formed string (no quote left open)
// a property write changes only its own key, so that no value can add, drop or alter another
// key, and the property reads back as written.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "database/connection_items.h"
#include "database/connection_string.h"
#include "database/delimited_text.h"
#include "database/kpl_ado.h"
#include "fuzz/fuzz_check.h"
#include "platform/memory/memory_file_system.h"

namespace {

using velmora::db::JoinDelimited;
using velmora::db::SplitDelimited;

std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> items{"left over"};  // the split replaces the whole list
    SplitDelimited(text, items, ';');
    return items;
}

bool quotesClosed(const std::string& text) {
    bool open = false;
    for (char c : text) open = c == '"' ? !open : open;
    return !open;
}

bool wellFormed(const std::vector<std::string>& items) {
    for (const std::string& item : items)
        if (!quotesClosed(item)) return false;
    return true;
}

void checkCodec(const std::string& text) {
    const std::vector<std::string> items = split(text);
    for (const std::string& item : items) FUZZ_CHECK(!item.empty(), "the split kept an empty item");
    FUZZ_CHECK(split(JoinDelimited(items, ';', false)) == items, "split after join lost or changed items");
    // A trailing delimiter after a quote left open joins that last item, as designed.
    if (wellFormed(items))
        FUZZ_CHECK(split(JoinDelimited(items, ';', true)) == items, "a trailing delimiter changed the items");
}

// The items a write of `key` must leave: the key's first item replaced by the written one, or
// removed for an empty value, or the written one appended when the key is new. Every other item
// stays as it was, in its place.
std::vector<std::string> afterWrite(std::vector<std::string> items, const char* key, const std::string& value) {
    velmora::db::ConnectionItems list;
    list.items() = items;
    const auto index = list.indexOfName(key);
    const std::string written = std::string(key) + "=" + velmora::db::quoteConnectionValue(value);
    if (!index) items.push_back(written);
    else if (value.empty()) items.erase(items.begin() + static_cast<std::ptrdiff_t>(*index));
    else items[*index] = written;
    return items;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string start = input.ConsumeRandomLengthString(512);
    checkCodec(start);

    velmora::memory::MemoryFileSystem fs;
    velmora::TKPL_ADOConnection connection(nullptr, fs);
    connection.setConnectionString(start);

    struct Property {
        const char* key;
        void (velmora::TKPL_ADOConnection::*write)(const std::string&);
        std::string (velmora::TKPL_ADOConnection::*read)();
    };
    const Property properties[] = {
        {velmora::db::connection_key::kDataSource, &velmora::TKPL_ADOConnection::setDatabase,
         &velmora::TKPL_ADOConnection::Database},
        {velmora::db::connection_key::kPassword, &velmora::TKPL_ADOConnection::setPassword,
         &velmora::TKPL_ADOConnection::Password},
        {velmora::db::connection_key::kProvider, &velmora::TKPL_ADOConnection::setProvider,
         &velmora::TKPL_ADOConnection::Provider},
    };

    while (input.remaining_bytes() > 0) {
        const int operation = input.ConsumeIntegralInRange(0, 5);
        if (operation <= 2) {
            const Property& property = properties[operation];
            const std::string value = input.ConsumeRandomLengthString(128);
            const std::vector<std::string> before = split(connection.ConnectionString());
            (connection.*property.write)(value);
            const std::vector<std::string> after = split(connection.ConnectionString());
            if (!wellFormed(before)) continue;  // an open quote already swallows what follows it
            FUZZ_CHECK(after == afterWrite(before, property.key, value),
                       "a property write changed more than its own key");
            // An empty value removes the key's first item, which may uncover a later one.
            if (!value.empty())
                FUZZ_CHECK((connection.*property.read)() == velmora::db::quoteConnectionValue(value),
                           "a property does not read back as written");
        } else if (operation == 3) {
            connection.setEncrypt(input.ConsumeBool());
        } else if (operation == 4) {
            connection.setISAM(input.ConsumeRandomLengthString(64));
        } else {
            (void)connection.ISAM();
            (void)connection.Encrypt();
        }
        checkCodec(connection.ConnectionString());
    }
    return 0;
}
