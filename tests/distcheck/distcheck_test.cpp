// distcheck on distributions with one fault each: every fault gives exactly its finding, the
// clean sample none but the unsigned program; the JSON report read by a JSON parser; signing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <sstream>

#include "distribution_fixture.h"
#include "platform/memory/code_page_1252.h"
#include "platform/posix/posix_file_system.h"
#include "tools/distcheck/distcheck.h"
#include "tools/distcheck/signature.h"

namespace velmora::testing::dist {
namespace {

using distcheck::Finding;
using distcheck::Report;
using distcheck::Severity;

// One finding a case must produce. Severity, kind and line are compared for equality, the text
// only by containing textHas. Line is the manifest line counted from 1, and 0 where the finding
// belongs to no line.
struct Expected {
    Severity severity;
    std::string kind;
    std::size_t line;
    std::string textHas;  // a part of the text that tells this fault from others of its kind
};

// Lists the findings for failure messages. Each starts on a new line, so the result can be
// appended directly to other text.
std::string describe(const Report& report) {
    std::ostringstream out;
    for (const Finding& f : report.findings)
        out << "\n  " << (f.severity == Severity::error ? "error " : "warning ") << f.kind << " line " << f.line
            << ": " << f.text;
    return out.str();
}

// Replaces the one line of the sample manifest that starts with `start`.
std::string withLine(std::string manifest, const std::string& start, const std::string& replacement) {
    // The search takes the first occurrence anywhere in the text, so callers include the leading
    // tab, backslash or spaces that put the match at the start of the intended line. Text that is
    // not found throws, so a changed sample cannot turn a fault into no fault.
    const std::size_t at = manifest.find(start);
    if (at == std::string::npos) throw std::runtime_error("no line " + start);
    // The line break stays in place, whether CRLF or LF, so a replacement comes without one and an
    // empty replacement leaves an empty line. On a last line without a break, the length runs past
    // the end and replace stops at the end of the text.
    const std::size_t end = manifest.find_first_of("\r\n", at);
    return manifest.replace(at, end - at, replacement);
}

// Puts one byte above 127 into ASCII text at a byte position. With 0xE9 at 11, "\Rapports dt"
// becomes "\Rapports d", the byte, then "t": an e with acute accent in code page 1252, but not
// valid UTF-8, as no continuation bytes follow.
std::string latin1(const std::string& ascii, unsigned char high, std::size_t at) {
    std::string text = ascii;
    text.insert(at, 1, static_cast<char>(high));
    return text;
}

// The length is given because the field contains zero bytes; built from the literal alone, the
// string would end after its first byte. The bytes are the id 1 and the size 0, both
// little-endian.
std::string zip64Extra() {
    // The ZIP64 extended information field with no values: its presence marks the entry.
    return std::string("\x01\x00\x00\x00", 4);
}

// The command as main_posix.cpp runs it, without an environment and with a scratch folder of
// the test's own.
int runCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    posix::PosixFileSystem fileSystem;
    memory::CodePage1252 codePage;
    // Removes its folder at the end of this function, so whether the command cleaned up its own
    // scratch folder has to be checked before that.
    TempFolder scratchParent;
    // The environment lookup finds nothing, so a password variable set on the machine running the
    // tests cannot change the result.
    distcheck::Host host{fileSystem, '/', [](const std::string&) { return std::nullopt; }, codePage,
                         [&]() -> TextResult<std::string> {
                             // Made only when the command asks for it. A run refused earlier never
                             // creates it, and the check below then holds as well.
                             fileSystem.createDirectory(scratchParent.path() + "/scratch");
                             return scratchParent.path() + "/scratch";
                         },
                         [&](const std::string& path) { return distcheck::verifyAuthenticode(fileSystem, path); }};
    const int status = distcheck::runDistCheck(arguments, host, out, err);
    // The templates' copies and their folder are gone again.
    EXPECT_FALSE(fileSystem.exists(scratchParent.path() + "/scratch"));
    return status;
}

// One row of the table: a change applied to a fresh copy of the sample and the findings it must
// cause. The name becomes part of the test's name.
struct FaultCase {
    const char* name;
    std::function<void(Distribution&)> fault;
    std::vector<Expected> expected;  // besides the unsigned program's warning
    // Stands in for VELMORA_ARCHIVE_PASSWORD. The default of nullopt lets the other rows leave it
    // out. A value here is used ahead of the one in Setup.ini: the row that sets it keeps the
    // sample's settings and still expects the password to fail.
    std::optional<std::string> passwordVariable = std::nullopt;
};

const std::vector<FaultCase>& faultCases() {
    // Each fault must be isolated, because the test also compares the number of findings: a row
    // that adds a mask or an entry has to keep the two in step. A missing archive, password or
    // manifest gives its one finding alone, without a missing file reported for everything that
    // could not be looked at.
    static const std::vector<FaultCase> cases{
        {"clean_sample", [](Distribution&) {}, {}},
        // Errors.
        {"no_archive", [](Distribution& d) { d.withArchive = false; },
         {{Severity::error, "no-archive", 0, "Setup.zip"}}},
        {"archive_not_readable", [](Distribution& d) { d.archiveBytes = "this is no archive\n"; },
         {{Severity::error, "archive-unreadable", 0, "not a ZIP archive"}}},
        {"password_fails", [](Distribution& d) { d.settings = "[Setup]\r\nArchivePassword=hplm1993wqsdx\r\n"; },
         {{Severity::error, "password", 0, "from Setup.ini fails"}}},
        {"no_password_anywhere", [](Distribution& d) { d.settings.reset(); },
         {{Severity::error, "password", 0, "no password"}}},
        // The right password, then comment lines past 64 KiB: Setup.exe refuses the file and
        // does not start, so nothing else is told.
        {"settings_file_over_64_kib",
         [](Distribution& d) {
             // Each line is 38 bytes with its CRLF, so 3000 of them add 114000 to the 40 of the
             // sample's settings. That is the 114040 in the expected text, well over the limit of
             // 65536; changing either text changes the number.
             for (int i = 0; i < 3000; ++i) *d.settings += "; a comment line the builder left in\r\n";
         },
         {{Severity::error, "settings-unreadable", 0, "Setup.ini\" is larger than 64 KiB (114040 bytes): it is not read"}}},
        {"settings_file_is_a_folder", [](Distribution& d) { d.settingsIsFolder = true; },
         {{Severity::error, "settings-unreadable", 0, "Setup.ini\": Access is denied. (5)"}}},
        {"environment_password_fails", [](Distribution&) {},
         {{Severity::error, "password", 0, "from VELMORA_ARCHIVE_PASSWORD fails"}},
         "not the archive's"},
        {"no_manifest", [](Distribution& d) { d.remove("MainProgramList.txt"); },
         {{Severity::error, "no-manifest", 0, "MainProgramList.txt"}}},
        {"two_manifests_differ",
         [](Distribution& d) {
             // Before the real one, which the install run then reads: only the conflict shows.
             d.entries.insert(d.entries.begin(), Distribution::payloadEntry("old/MainProgramList.txt", "\tVelmora.exe\r\n"));
         },
         {{Severity::error, "manifest-conflict", 0, "old/MainProgramList.txt"}}},
        {"manifest_neither_utf8_nor_code_page",
         [](Distribution& d) { d.setManifest(std::string("\xEF\xBB\xBF") + latin1(d.manifest(), 0xE9, 3)); },
         {{Severity::error, "manifest-encoding", 0, "neither UTF-8"}}},
        {"nested_folder_before_its_parent",
         [](Distribution& d) {
             d.setManifest(withLine(d.manifest(), "\\Reports", "\\Reports\\Archive\tArchive.rpt\r\n\\Reports\treports\\*.rpt"));
             // Gives the new mask something to select; otherwise a mask-selects-nothing warning
             // would join the expected error.
             d.entries.push_back(Distribution::payloadEntry("reports/archive/Archive.rpt", "old report"));
         },
         {{Severity::error, "folder-order", 5, "\\Reports"}}},
        {"windows_folder_misspelt",
         [](Distribution& d) { d.setManifest(withLine(d.manifest(), "<Windows>", "<windows>\tVLRemove.exe")); },
         {{Severity::error, "folder-invalid", 6, "exactly <Windows>"},
          {Severity::error, "missing-file", 0, "VLRemove.exe"}}},
        {"expected_file_not_placed",
         [](Distribution& d) {
             // Mask and entry go together. A mask still naming VLNotivo.exe would select nothing,
             // and an entry left without a mask would be reported as not selected; either would
             // add a second finding.
             d.setManifest(withLine(d.manifest(), "\tVelmora.exe", "\tVelmora.exe; VLTools.exe"));
             d.remove("program/VLNotivo.exe");
         },
         {{Severity::error, "missing-file", 0, "VLNotivo.exe"}}},
        {"uninstaller_outside_the_windows_folder",
         [](Distribution& d) { d.setManifest(withLine(d.manifest(), "<Windows>", "\tVLRemove.exe")); },
         {{Severity::error, "missing-file", 0, "<Windows>"}}},
        {"entry_needs_a_later_version",
         [](Distribution& d) { d.find("reports/Invoices.rpt")->withVersionNeeded(45); },
         {{Severity::error, "entry-unreadable", 5, "version needed 4.5 > 2.1"}}},
        {"entry_compressed_by_another_method",
         [](Distribution& d) { d.find("reports/Invoices.rpt")->withMethod(12); },
         {{Severity::error, "entry-unreadable", 5, "method 12"}}},
        {"entry_with_strong_encryption",
         [](Distribution& d) { d.find("reports/Invoices.rpt")->extraFlags |= zip::entry_flag::kStrongEncryption; },
         {{Severity::error, "entry-unreadable", 5, "strong encryption"}}},
        {"zip64_entry", [](Distribution& d) { d.find("reports/Invoices.rpt")->centralExtra = zip64Extra(); },
         {{Severity::error, "entry-unreadable", 5, "ZIP64"}}},
        {"unsafe_entry_name", [](Distribution& d) { d.find("reports/Invoices.rpt")->name = "reports/con.rpt"; },
         {{Severity::error, "entry-unreadable", 5, "unsafe name"}}},
        {"damaged_entry_data", [](Distribution& d) { d.find("reports/Invoices.rpt")->lyingCrc(0x12345678); },
         {{Severity::error, "entry-unreadable", 5, "reports/Invoices.rpt"}}},
        {"template_not_a_database",
         [](Distribution& d) { d.find("data/blankdb.mdb")->content = "not a database at all, only text"; },
         {{Severity::error, "database-template", 3, "blankdb.mdb"}}},
        {"template_lacks_a_column",
         [](Distribution& d) {
             std::string schema = sampleSchema();
             // Written without its comma, because the next replacement blanks the column after it
             // and a comma before the closing bracket would not be valid SQL.
             schema = withLine(schema, "  TherapistBookingColor", "  TherapistBookingColor INTEGER");
             schema = withLine(schema, "  TherapistNameColor", "");
             d.find("data/blankdb.mdb")->content = databaseFrom(schema);
         },
         {{Severity::error, "database-template", 3, "TherapistNameColor"}}},
        {"template_column_of_another_kind",
         [](Distribution& d) {
             // The declared SQL type decides the kind that is reported: VARCHAR is read as
             // WideString where the column has to be a SmallInt.
             d.find("data/demodb.mdb")->content =
                 databaseFrom(withLine(sampleSchema(), "  ImageIndex", "  ImageIndex            VARCHAR(10),"));
         },
         {{Severity::error, "database-template", 3, "'ImageIndex', expecting: SmallInt actual: WideString"}}},
        {"template_without_the_therapists_table",
         [](Distribution& d) { d.find("data/demodb.mdb")->content = databaseFrom("CREATE TABLE Patients (Id INTEGER);"); },
         {{Severity::error, "database-template", 3, "Therapists"}}},
        {"template_with_two_unfitting_columns",
         [](Distribution& d) {
             // Two wrong columns in one template give a single finding that lists both, separated
             // by a semicolon. TEXT is reported as WideMemo and BLOB as Blob.
             std::string schema = withLine(sampleSchema(), "  Clinic_Id", "  Clinic_Id             TEXT,");
             d.find("data/blankdb.mdb")->content = databaseFrom(withLine(schema, "  TitleColor", "  TitleColor BLOB,"));
         },
         {{Severity::error, "database-template", 3, "'Clinic_Id', expecting: Integer actual: WideMemo; Type mismatch for field 'TitleColor', expecting: Integer actual: Blob"}}},
        // Warnings.
        {"mask_with_a_typo",
         [](Distribution& d) {
             // The first two masks still find their files, so only the third is reported. The
             // expected text cannot match the valid mask by accident: "esendexsdk.dll" is not
             // contained in "esendexsdk2.dll".
             d.setManifest(withLine(d.manifest(), "\tcrystl32.ocx", "\tcrystl32.ocx; esendexsdk2.dll; esendexsdk.dll"));
         },
         {{Severity::warning, "mask-selects-nothing", 2, "esendexsdk.dll"}}},
        {"line_without_a_tab",
         [](Distribution& d) { d.setManifest(d.manifest() + "    Velmora.exe\r\n"); },
         {{Severity::warning, "line-without-tab", 7, "Velmora.exe"}}},
        {"manifest_in_the_ansi_code_page",
         [](Distribution& d) { d.setManifest(d.manifest() + latin1("\\Rapports dt\treports\\*.rpt\r\n", 0xE9, 11)); },
         {{Severity::warning, "manifest-not-utf8", 0, "1252"}}},
        {"entries_without_dos_bits",
         [](Distribution& d) { d.find("reports/Invoices.rpt")->madeOnUnix(); },
         {{Severity::warning, "no-dos-attributes", 0, "reports/Invoices.rpt"}}},
        {"two_entries_one_file_name",
         [](Distribution& d) { d.entries.push_back(Distribution::payloadEntry("old/Velmora.exe", "MZ old velmora")); },
         {{Severity::warning, "same-file-name", 1, "\"old/Velmora.exe\", the later, wins"}}},
        {"entry_no_line_selects",
         [](Distribution& d) { d.entries.push_back(Distribution::payloadEntry("extras/readme.txt", "read me")); },
         {{Severity::warning, "entry-not-selected", 0, "extras/readme.txt"}}},
        {"folder_without_its_backslash",
         [](Distribution& d) { d.setManifest(withLine(d.manifest(), "\\Reports", "Reports\treports\\*.rpt")); },
         {{Severity::warning, "folder-outside-install-dir", 5, "<install dir>Reports"}}},
        {"access_template_cannot_be_checked",
         [](Distribution& d) {
             // The first 20 bytes are the start of a Jet database file, with the length given
             // because of the zero bytes in it; padding brings the file to 2020 bytes. A
             // recognised format that cannot be examined is a warning, while plain text in the
             // same place is an error.
             d.find("data/blankdb.mdb")->content = std::string("\0\1\0\0Standard Jet DB\0", 20) + std::string(2000, '\0');
         },
         {{Severity::warning, "database-not-checked", 3, "Jet"}}},
    };
    return cases;
}

// Holds no state of its own; it only ties the test below to the table's rows.
class BrokenDistribution : public ::testing::TestWithParam<FaultCase> {};

TEST_P(BrokenDistribution, ReportsExactlyItsFinding) {
    const FaultCase& c = GetParam();
    // A new copy for every row, so one fault cannot leak into the next.
    Distribution distribution = Distribution::sample();
    c.fault(distribution);
    TempFolder folder;
    writeDistribution(distribution, folder.path());
    // Runs on files really written to the folder, with the row's password variable if it has one.
    const Report report = check(folder.path(), c.passwordVariable);

    std::vector<Expected> expected = c.expected;
    // The sample's program carries no signature, so this warning comes with every row, the clean
    // one included.
    expected.push_back({Severity::warning, "unsigned", 0, "not signed"});
    // With the counts equal, finding every expected item below leaves no room for an extra one.
    // This relies on the items of a row being distinct enough that one finding cannot satisfy two
    // of them.
    ASSERT_EQ(report.findings.size(), expected.size()) << describe(report);
    for (const Expected& e : expected) {
        // The order of the findings does not matter here, only that a matching one exists.
        const bool found = std::any_of(report.findings.begin(), report.findings.end(), [&](const Finding& f) {
            return f.severity == e.severity && f.kind == e.kind && f.line == e.line &&
                   f.text.find(e.textHas) != std::string::npos;
        });
        EXPECT_TRUE(found) << "expected " << e.kind << " at line " << e.line << " with \"" << e.textHas << "\""
                           << describe(report);
    }
    // A single error decides the status, however many warnings there are. Without one the result
    // is kWarningsOnly, even for the clean sample, because of the unsigned program.
    const bool hasError = std::any_of(expected.begin(), expected.end(), [](const Expected& e) { return e.severity == Severity::error; });
    EXPECT_EQ(distcheck::exitStatusOf(report), hasError ? distcheck::kErrors : distcheck::kWarningsOnly);
}

// The row's name serves as the test's suffix, so it must be unique and consist of letters, digits
// and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Distributions, BrokenDistribution, ::testing::ValuesIn(faultCases()),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST(DistributionPlan, ShowsEveryLineItsTargetAndTheEntryThatWins) {
    Distribution distribution = Distribution::sample();
    // Extraction drops the stored folders, so this entry and program/Velmora.exe have the same
    // target. Appended last, it comes later in the archive and wins.
    distribution.entries.push_back(Distribution::payloadEntry("old/Velmora.exe", "MZ old velmora"));
    TempFolder folder;
    writeDistribution(distribution, folder.path());
    const Report report = check(folder.path());

    // The sample manifest has six lines. The assertion ends the test here if the count differs,
    // before the indexing below could run past the end.
    ASSERT_EQ(report.plan.size(), 6u);
    const std::vector<std::pair<std::size_t, std::string>> targets{
        {1, "<install dir>"}, {2, "<install dir>"}, {3, "<install dir>"},
        {4, "<install dir>"}, {5, "<install dir>\\Reports"}, {6, "<Windows>"}};
    for (std::size_t i = 0; i < targets.size(); ++i) {
        EXPECT_EQ(report.plan[i].line, targets[i].first);
        EXPECT_EQ(report.plan[i].target, targets[i].second);
    }
    // In the archive's order; the later Velmora.exe replaces the earlier.
    const auto& first = report.plan[0].entries;
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first[0].storedName, "program/VLNotivo.exe");
    EXPECT_EQ(first[2].storedName, "program/Velmora.exe");
    EXPECT_TRUE(first[2].replacedLater);
    EXPECT_EQ(first[3].storedName, "old/Velmora.exe");
    // The winner is still marked as sharing its name; only the missing replacedLater mark tells it
    // from the entry it overwrites.
    EXPECT_TRUE(first[3].placed && first[3].sharesFileName && !first[3].replacedLater);
    const auto& reports = report.plan[4].entries;
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].fileName, "Appointments.rpt");
}

// The command's JSON report, read by Python's JSON parser: the findings and the plan as the
// text report has them, the exit status with them.
TEST(DistCheckJson, IsJsonThatToolsCanRead) {
    // The parser is an outside program, so a machine without it skips the test instead of failing
    // it.
    if (std::system("python3 -c 'import json' >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
    Distribution distribution = Distribution::sample();
    distribution.entries.push_back(Distribution::payloadEntry("old/Velmora.exe", "MZ \"old\"\tvelmora"));
    distribution.find("reports/Invoices.rpt")->withMethod(12);
    TempFolder folder;
    writeDistribution(distribution, folder.path());

    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runCommand({"--json", folder.path()}, out, err), distcheck::kErrors) << err.str();
    const std::string json = folder.path() + "/report.json";
    // Written only after the command has finished, so the report is not part of the folder it
    // checked.
    writeFile(json, out.str());
    const std::string script =
        "import json, sys\n"
        "r = json.load(open(sys.argv[1]))\n"
        "assert r['exitStatus'] == 2, r['exitStatus']\n"
        "assert [(e['kind'], e['line']) for e in r['errors']] == [('entry-unreadable', 5)], r['errors']\n"
        "kinds = sorted(w['kind'] for w in r['warnings'])\n"
        "assert kinds == ['same-file-name', 'unsigned'], kinds\n"
        "assert r['signature']['state'] == 'unsigned'\n"
        "assert [p['line'] for p in r['plan']] == [1, 2, 3, 4, 5, 6]\n"
        "first = r['plan'][0]['entries']\n"
        "wins = [e['name'] for e in first if e['file'] == 'Velmora.exe' and e['wins']]\n"
        "assert wins == ['old/Velmora.exe'], wins\n"
        "skipped = [e for e in r['plan'][4]['entries'] if not e['placed']]\n"
        "assert [e['name'] for e in skipped] == ['reports/Invoices.rpt'] and 'method 12' in skipped[0]['skipReason']\n"
        "assert r['plan'][5]['target'] == '<Windows>'\n";
    writeFile(folder.path() + "/check.py", script);
    // A failed assert ends Python with a status other than 0, so this single comparison covers
    // every check in the script. The single quotes keep paths with spaces whole in the shell.
    EXPECT_EQ(std::system(("python3 '" + folder.path() + "/check.py' '" + json + "'").c_str()), 0) << out.str();
}

// The report for people: the plan, then one line per finding under its heading, each with its
// manifest line, and the count.
TEST(DistCheckText, GroupsOneLinePerFindingWithItsManifestLine) {
    Distribution distribution = Distribution::sample();
    distribution.entries.push_back(Distribution::payloadEntry("old/Velmora.exe", "MZ old velmora"));
    distribution.find("reports/Invoices.rpt")->withMethod(12);
    TempFolder folder;
    writeDistribution(distribution, folder.path());

    std::ostringstream out;
    std::ostringstream err;
    // The same two changes as in the JSON test, now without an option, which selects the text
    // form.
    EXPECT_EQ(runCommand({folder.path()}, out, err), distcheck::kErrors) << err.str();
    const std::string text = out.str();
    EXPECT_NE(text.find("  line 5: <install dir>\\Reports  <- reports\\*.rpt\n"), std::string::npos) << text;
    // A skipped entry stays in the plan with its reason, so a reader sees it at its target as well
    // as under the errors.
    EXPECT_NE(text.find("      Invoices.rpt <- reports/Invoices.rpt  [skipped: unsupported: method 12]\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("      Velmora.exe <- program/Velmora.exe  [replaced by a later entry]\n"), std::string::npos) << text;
    EXPECT_NE(text.find("      Velmora.exe <- old/Velmora.exe  [wins]\n"), std::string::npos) << text;
    // Matched as one piece, which fixes the order too: errors before warnings, each heading with
    // its count, and the unsigned program, which has no manifest line, first among the warnings.
    EXPECT_NE(text.find("Errors (1):\n  line 5: the reader skips \"reports/Invoices.rpt\" (unsupported: method 12) "
                        "[entry-unreadable]\nWarnings (2):\n  Setup.exe is not signed"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\n  line 1: \"old/Velmora.exe\" and \"program/Velmora.exe\" (line 1) are both \"Velmora.exe\""),
              std::string::npos)
        << text;
    // The error is the entry with method 12; the warnings are the unsigned program and the shared
    // file name. The singular "error" is part of what is checked.
    EXPECT_NE(text.find("Result: 1 error, 2 warnings\n"), std::string::npos) << text;
}

TEST(DistCheckCommand, RefusesWhatItCannotCheck) {
    TempFolder folder;
    // In turn: no folder, an unknown option, two folders, and a folder that does not exist.
    const std::vector<std::vector<std::string>> arguments{{}, {"--xml", folder.path()}, {folder.path(), folder.path()},
                                                          {folder.path() + "/missing"}};
    for (const auto& args : arguments) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(runCommand(args, out, err), distcheck::kCannotCheck) << err.str();
        EXPECT_NE(err.str().find("distcheck: "), std::string::npos);
        // Messages go to the error stream alone, so a tool reading standard output never gets part
        // of a report from a refused run.
        EXPECT_TRUE(out.str().empty());
    }
}

// Signing with a throwaway self-signed certificate: the signer is named and its root is not
// trusted (a warning); a program changed after signing does not match (an error).
class SignedProgram : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp also skips the test's body, so no test runs with signed_ empty.
        if (std::system("command -v openssl >/dev/null && command -v osslsigncode >/dev/null") != 0)
            GTEST_SKIP() << "openssl or osslsigncode is not installed (scripts/install-deps.sh)";
        const std::string f = keys_.path();
        // The key is left without a passphrase, since a prompt would stall an unattended run. The
        // certificate signs itself, so it is its own root and no trust store is expected to know
        // it.
        const std::string make =
            "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj '/CN=Velmora Test Signing/O=Velmora Sample' "
            "-keyout '" + f + "/key.pem' -out '" + f + "/cert.pem' >/dev/null 2>&1";
        ASSERT_EQ(std::system(make.c_str()), 0);
        writeFile(f + "/Setup.exe", minimalProgram());
        // Signing writes a second file and leaves the input unsigned. GoogleTest builds a new
        // fixture for each test, so every test has its own key and signature.
        const std::string sign = "osslsigncode sign -h sha256 -certs '" + f + "/cert.pem' -key '" + f +
                                 "/key.pem' -in '" + f + "/Setup.exe' -out '" + f + "/Signed.exe' >/dev/null 2>&1";
        ASSERT_EQ(std::system(sign.c_str()), 0);
        signed_ = readFile(f + "/Signed.exe");
    }

    // Swaps only the program in an otherwise faultless sample, so every finding in the returned
    // report concerns the signature.
    Report checkWithProgram(const std::string& program) {
        Distribution distribution = Distribution::sample();
        distribution.program = program;
        writeDistribution(distribution, folder_.path());
        return check(folder_.path());
    }

    TempFolder keys_;
    TempFolder folder_;
    std::string signed_;
};

TEST_F(SignedProgram, NamesItsSignerAndAnUntrustedRoot) {
    const Report report = checkWithProgram(signed_);
    // Valid speaks only for the signature fitting the file. Trust in its root is reported
    // separately, which is why an untrusted signer still counts as valid here.
    EXPECT_EQ(report.signature.state, distcheck::SignatureReport::State::valid);
    EXPECT_NE(report.signature.signer.find("CN=Velmora Test Signing"), std::string::npos) << report.signature.signer;
    EXPECT_FALSE(report.signature.rootTrusted);
    // The warning about an unsigned program is gone, replaced by the one about trust.
    ASSERT_EQ(report.findings.size(), 1u) << describe(report);
    EXPECT_EQ(report.findings[0].kind, "signature-untrusted");
    EXPECT_NE(report.findings[0].text.find("Velmora Test Signing"), std::string::npos);
}

TEST_F(SignedProgram, ChangedAfterSigningDoesNotMatch) {
    std::string changed = signed_;
    // The new value must differ from the byte that was there; otherwise the file would be
    // unchanged and its signature would still fit.
    changed[0x200] = static_cast<char>(0x90);  // the code, covered by the digest
    const Report report = checkWithProgram(changed);
    EXPECT_EQ(report.signature.state, distcheck::SignatureReport::State::mismatch);
    ASSERT_EQ(report.findings.size(), 1u) << describe(report);
    EXPECT_EQ(report.findings[0].kind, "signature-mismatch");
    EXPECT_EQ(report.findings[0].severity, Severity::error);
}

TEST_F(SignedProgram, ChangedSignatureDoesNotVerify) {
    std::string changed = signed_;
    // The last byte of the signature block's signature value (the table ends the file, padded
    // to 8 bytes: step back over the padding to a byte of the signature).
    std::size_t at = changed.size() - 1;
    while (changed[at] == '\0') --at;
    // Flipping the lowest bit changes the byte whatever its value and keeps the length. The
    // program's own bytes stay as signed, so this exercises the check of the signature value,
    // apart from the digest comparison in the test before. Both failures end in the same state.
    changed[at] = static_cast<char>(changed[at] ^ 0x01);
    const Report report = checkWithProgram(changed);
    EXPECT_EQ(report.signature.state, distcheck::SignatureReport::State::mismatch) << report.signature.detail;
}

}  // namespace
}  // namespace velmora::testing::dist
