// The setup log's wording of each link, registration and record write: made, run or written, or
// why not; and which of them the install run counts as not done.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "install/step_outcomes.h"

namespace velmora::install {
namespace {

// Ports that word their errors in a way of their own, so the lines show whose words they carry.
struct WordingLinks : ShellLinks {
    OsError save(const ShellLink&) override { return 0; }
    std::string describeError(OsError code) const override { return "links' words for " + std::to_string(code.code()); }
};
struct WordingLauncher : ProgramLauncher {
    OsResult<std::uint32_t> start(const LaunchRequest&) override { return 0u; }
    std::string describeError(OsError code) const override {
        return "launcher's words for " + std::to_string(code.code());
    }
};
struct WordingRegistry : Registry {
    OsResult<std::unique_ptr<RegistryKey>> openLocalMachine(const std::string&) override {
        return osFailure(os_error::kFileNotFound);
    }
    OsResult<std::unique_ptr<RegistryKey>> createLocalMachine(const std::string&) override {
        return osFailure(os_error::kAccessDenied);
    }
    std::string describeError(OsError code) const override {
        return "registry's words for " + std::to_string(code.code());
    }
};

TEST(StepOutcomes, EachOutcomeBecomesOneLineWithItsReasonInTheReportingPortsWords) {
    const WordingLinks links;
    const WordingLauncher launcher;
    const WordingRegistry registry;
    const std::string link = "C:\\Users\\Public\\Desktop\\Velmora 2006.lnk";
    struct Case {
        std::string line;
        bool succeeded;  // as the install run's tally judges it
        std::string expected;
        bool expectedSucceeded;
    };
    const auto linkCase = [&](const LinkOutcome& outcome, std::string expected, bool made) {
        return Case{logLineOf(outcome, links), linkMade(outcome), std::move(expected), made};
    };
    const auto registrationCase = [&](const RegistrationOutcome& outcome, std::string expected, bool registered) {
        return Case{logLineOf(outcome, launcher), componentRegistered(outcome), std::move(expected), registered};
    };
    const auto recordCase = [&](const RecordWriteOutcome& outcome, std::string expected, bool complete) {
        return Case{logLineOf(outcome, registry), outcome.complete(), std::move(expected), complete};
    };
    const Case cases[] = {
        linkCase(LinkOutcome{link, 0, {}}, "link " + link + ": made", true),
        linkCase(LinkOutcome{link, os_error::kAccessDenied, {}},
                 "link " + link + ": failed: links' words for 5 (error 5)", false),
        // A COM result without a Windows error: the HRESULT's own bits, in hexadecimal.
        linkCase(LinkOutcome{link, 0x80040154u, {}},
                 "link " + link + ": failed: links' words for 2147746132 (HRESULT 0x80040154)", false),
        linkCase(LinkOutcome{"Velmora 2006.lnk", 0, folderNotReported("DesktopDir")},
                 "link Velmora 2006.lnk: not made: the host did not report the folder DesktopDir", false),
        registrationCase(RegistrationOutcome{"crystl32.ocx", 0u, 0, {}},
                         "registration crystl32.ocx: regsvr32 exit code 0", true),
        registrationCase(RegistrationOutcome{"crystl32.ocx", 3u, 0, {}},
                         "registration crystl32.ocx: regsvr32 exit code 3", false),
        registrationCase(RegistrationOutcome{"esendexsdk2.dll", std::nullopt, os_error::kFileNotFound, {}},
                         "registration esendexsdk2.dll: not started: launcher's words for 2 (error 2)", false),
        registrationCase(RegistrationOutcome{"esendexsdk2.dll", std::nullopt, 0, folderNotReported("System")},
                         "registration esendexsdk2.dll: not started: the host did not report the folder System", false),
        recordCase(RecordWriteOutcome{}, "installation record: written", true),
        recordCase(RecordWriteOutcome{"MajorVersion", os_error::kAccessDenied},
                   "installation record: incomplete: cannot write MajorVersion: registry's words for 5 (error 5)",
                   false),
        recordCase(RecordWriteOutcome{{}, os_error::kAccessDenied},
                   "installation record: incomplete: cannot open its key again: registry's words for 5 (error 5)",
                   false),
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.line, c.expected);
        EXPECT_EQ(c.succeeded, c.expectedSucceeded) << c.expected;
    }
}

}  // namespace
}  // namespace velmora::install
