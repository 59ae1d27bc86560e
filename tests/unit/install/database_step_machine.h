// The product database step on the in-memory machine: an install directory with both templates,
// the clock, and the log the step writes.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "install/product_database.h"
#include "platform/fakes/fake_ports.h"
#include "support/faulty_file_system.h"
#include "support/noted_steps.h"

namespace velmora::testing::database_step {

inline constexpr const char* kDatabaseDir = "C:\\Velmora";
inline constexpr const char* kClinicRows = "the clinic's records";

inline std::string in(const std::string& name) { return std::string(kDatabaseDir) + "\\" + name; }

// Larger than one block of the copy, so that a write can fail half-way through it.
inline std::string largeTemplate() { return std::string(300 * 1024, 'T'); }

inline bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The machine stops at a fault point: the power goes, and the run with it.
struct PowerCut {};

struct Machine {
    Machine() {
        fs.makeFolders(kDatabaseDir);
        fs.writeFile(in("blankdb.mdb"), largeTemplate());
        fs.writeFile(in("demodb.mdb"), "DEMO");
    }
    // The files in the install directory, by name.
    std::vector<std::string> names() {
        const auto entries = fs.list(in("*.*"));
        EXPECT_EQ(entries.error(), 0u);
        std::vector<std::string> result;
        if (!entries) return result;
        for (const DirectoryEntry& entry : *entries)
            if (entry.name != "." && entry.name != "..") result.push_back(entry.name);
        return result;
    }
    install::DatabaseOutcome install(bool demoData = false) {
        return install::installProductDatabase(fs, clock, kDatabaseDir, demoData, notes);
    }
    FaultyFileSystem fs;
    fakes::FakeClock clock;
    NotedSteps notes;  // the log
};

}  // namespace velmora::testing::database_step
