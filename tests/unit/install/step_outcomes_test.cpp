// The setup log's wording of each link and registration: made or run, or why not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "install/step_outcomes.h"

namespace velmora {
namespace {

TEST(StepOutcomes, EachOutcomeBecomesOneLineWithItsReason) {
    const std::string link = "C:\\Users\\Public\\Desktop\\Velmora 2006.lnk";
    struct Case {
        std::string line;
        std::string expected;
    };
    const Case cases[] = {
        {logLineOf(LinkOutcome{link, 0, {}}), "link " + link + ": made"},
        {logLineOf(LinkOutcome{link, os_error::kAccessDenied, {}}),
         "link " + link + ": failed: " + describeOsError(5) + " (error 5)"},
        // A COM result without a Windows error: the HRESULT's own bits, in hexadecimal.
        {logLineOf(LinkOutcome{link, 0x80040154u, {}}),
         "link " + link + ": failed: " + describeOsError(0x80040154u) + " (HRESULT 0x80040154)"},
        {logLineOf(LinkOutcome{"Velmora 2006.lnk", 0, folderNotReported("DesktopDir")}),
         "link Velmora 2006.lnk: not made: the host did not report the folder DesktopDir"},
        {logLineOf(RegistrationOutcome{"crystl32.ocx", 0u, 0, {}}), "registration crystl32.ocx: regsvr32 exit code 0"},
        {logLineOf(RegistrationOutcome{"crystl32.ocx", 3u, 0, {}}), "registration crystl32.ocx: regsvr32 exit code 3"},
        {logLineOf(RegistrationOutcome{"esendexsdk2.dll", std::nullopt, os_error::kFileNotFound, {}}),
         "registration esendexsdk2.dll: not started: " + describeOsError(2) + " (error 2)"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.line, c.expected);
}

}  // namespace
}  // namespace velmora
