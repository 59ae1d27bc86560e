// The setup log's wording of each link and registration: made or run, or why not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "install/step_outcomes.h"

namespace velmora {
namespace {

// Ports that word their errors in a way of their own, so the lines show whose words they carry.
struct WordingLinks : ShellLinks {
    OsError save(const ShellLink&) override { return 0; }
    std::string describeError(OsError code) const override { return "links' words for " + std::to_string(code); }
};
struct WordingLauncher : ProgramLauncher {
    OsResult<std::uint32_t> start(const LaunchRequest&) override { return 0u; }
    std::string describeError(OsError code) const override { return "launcher's words for " + std::to_string(code); }
};

TEST(StepOutcomes, EachOutcomeBecomesOneLineWithItsReasonInTheReportingPortsWords) {
    const WordingLinks links;
    const WordingLauncher launcher;
    const std::string link = "C:\\Users\\Public\\Desktop\\Velmora 2006.lnk";
    struct Case {
        std::string line;
        std::string expected;
    };
    const Case cases[] = {
        {logLineOf(LinkOutcome{link, 0, {}}, links), "link " + link + ": made"},
        {logLineOf(LinkOutcome{link, os_error::kAccessDenied, {}}, links),
         "link " + link + ": failed: links' words for 5 (error 5)"},
        // A COM result without a Windows error: the HRESULT's own bits, in hexadecimal.
        {logLineOf(LinkOutcome{link, 0x80040154u, {}}, links),
         "link " + link + ": failed: links' words for 2147746132 (HRESULT 0x80040154)"},
        {logLineOf(LinkOutcome{"Velmora 2006.lnk", 0, folderNotReported("DesktopDir")}, links),
         "link Velmora 2006.lnk: not made: the host did not report the folder DesktopDir"},
        {logLineOf(RegistrationOutcome{"crystl32.ocx", 0u, 0, {}}, launcher), "registration crystl32.ocx: regsvr32 exit code 0"},
        {logLineOf(RegistrationOutcome{"crystl32.ocx", 3u, 0, {}}, launcher), "registration crystl32.ocx: regsvr32 exit code 3"},
        {logLineOf(RegistrationOutcome{"esendexsdk2.dll", std::nullopt, os_error::kFileNotFound, {}}, launcher),
         "registration esendexsdk2.dll: not started: launcher's words for 2 (error 2)"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.line, c.expected);
}

}  // namespace
}  // namespace velmora
