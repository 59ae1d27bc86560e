// distcheck on distributions with one fault each: every fault gives exactly its finding, the
// clean sample none but the unsigned program; the JSON report read by a JSON parser; signing.
#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>

#include "distribution_fixture.h"
#include "host/archive_binding.h"
#include "platform/memory/code_page_1252.h"
#include "platform/posix/openssl_sha256.h"
#include "platform/posix/posix_file_system.h"
#include "tools/distcheck/distcheck.h"
#include "tools/distcheck/publisher_name.h"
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

std::string describe(const Report& report) {
    std::ostringstream out;
    for (const Finding& f : report.findings)
        out << "\n  " << (f.severity == Severity::error ? "error " : "warning ") << f.kind << " line " << f.line << ": "
            << f.text;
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
    TempFolder scratchParent;
    distcheck::Host host{fileSystem,
                         '/',
                         [](const std::string&) { return std::nullopt; },
                         codePage,
                         [&]() -> TextResult<std::string> {
                             EXPECT_EQ(fileSystem.createDirectory(scratchParent.path() + "/scratch"), 0u);
                             return scratchParent.path() + "/scratch";
                         },
                         [&](const std::string& path) { return distcheck::verifyAuthenticode(fileSystem, path); },
                         [] { return std::make_unique<posix::OpenSslSha256>(); }};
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
    static const std::vector<FaultCase> cases{
        {"clean_sample", [](Distribution&) {}, {}},
        // Errors.
        {"no_archive",
         [](Distribution& d) { d.withArchive = false; },
         {{Severity::error, "no-archive", 0, "Setup.zip"}}},
        {"archive_not_readable",
         [](Distribution& d) { d.archiveBytes = "this is no archive\n"; },
         {{Severity::error, "archive-unreadable", 0, "not a ZIP archive"}}},
        // Setup.exe bound to the archive it was built with, then another archive made with the
        // same password put beside it: the signed program would refuse it.
        {"archive_swapped",
         [](Distribution& d) {
             d.program = boundTo(d.program, d.archive());
             d.bindProgram = false;
             d.find("reports/Invoices.rpt")->content = "an invoice report of someone else's";
         },
         {{Severity::error, "archive-mismatch", 0,
           "The archive \"Setup.zip\" is not the one \"Setup.exe\" was built with (changed or replaced): its SHA-256 "
           "is "}}},
        {"password_fails",
         [](Distribution& d) { d.settings = "[Setup]\r\nArchivePassword=hplm1993wqsdx\r\n"; },
         {{Severity::error, "password", 0, "from Setup.ini fails"}}},
        {"no_password_anywhere",
         [](Distribution& d) { d.settings.reset(); },
         {{Severity::error, "password", 0, "no password"}}},
        // The right password, then comment lines past 64 KiB: Setup.exe refuses the file and
        // does not start, so nothing else is told.
        {"settings_file_over_64_kib",
         [](Distribution& d) {
             for (int i = 0; i < 3000; ++i) *d.settings += "; a comment line the builder left in\r\n";
         },
         {{Severity::error, "settings-unreadable", 0,
           "Setup.ini\" is larger than 64 KiB (114040 bytes): it is not read"}}},
        {"settings_file_is_a_folder",
         [](Distribution& d) { d.settingsIsFolder = true; },
         {{Severity::error, "settings-unreadable", 0, "Setup.ini\": Access is denied. (5)"}}},
        // The environment's password would win on this machine only: Setup.ini is checked and
        // played as a customer's Setup.exe reads it, and the two disagreeing is an error.
        {"environment_password_fails",
         [](Distribution&) {},
         {{Severity::error, "password-differs", 0, "differs from Setup.ini's ArchivePassword"}},
         "not the archive's"},
        {"environment_hides_a_wrong_settings_file",
         [](Distribution& d) { d.settings = "[Setup]\r\nArchivePassword=hplm1993wqsdx\r\n"; },
         {{Severity::error, "password-differs", 0, "VELMORA_ARCHIVE_PASSWORD is set and differs"},
          {Severity::error, "password", 0, "from Setup.ini fails"}},
         kPassword},
        {"environment_hides_a_missing_settings_file",
         [](Distribution& d) { d.settings.reset(); },
         {{Severity::error, "password-differs", 0, "(Setup.ini gives none)"},
          {Severity::error, "password", 0, "no password"}},
         kPassword},
        {"environment_agrees_with_the_settings_file", [](Distribution&) {}, {}, kPassword},
        {"no_manifest",
         [](Distribution& d) { d.remove("MainProgramList.txt"); },
         {{Severity::error, "no-manifest", 0, "MainProgramList.txt"}}},
        {"two_manifests_differ",
         [](Distribution& d) {
             // Before the real one, which the install run then reads: only the conflict shows.
             d.entries.insert(d.entries.begin(),
                              Distribution::payloadEntry("old/MainProgramList.txt", "\tVelmora.exe\r\n"));
         },
         {{Severity::error, "manifest-conflict", 0, "old/MainProgramList.txt"}}},
        {"manifest_neither_utf8_nor_code_page",
         [](Distribution& d) { d.setManifest(std::string("\xEF\xBB\xBF") + latin1(d.manifest(), 0xE9, 3)); },
         {{Severity::error, "manifest-encoding", 0, "neither UTF-8"}}},
        {"manifest_cut_by_a_nul",
         [](Distribution& d) { d.setManifest(d.manifest() + std::string(1, '\0') + "\\Extras\textras\\*.txt\r\n"); },
         {{Severity::error, "manifest-nul", 7, "a NUL byte at line 7"}}},
        {"archive_directory_damaged",
         [](Distribution& d) {
             ZipLayout layout;
             std::string bytes = d.archive(&layout);
             flipByte(bytes, layout.entries.back().centralHeaderOffset);
             d.archiveBytes = bytes;
         },
         {{Severity::error, "archive-unreadable", 0, "has no central header signature"}}},
        {"nested_folder_before_its_parent",
         [](Distribution& d) {
             d.setManifest(
                 withLine(d.manifest(), "\\Reports", "\\Reports\\Archive\tArchive.rpt\r\n\\Reports\treports\\*.rpt"));
             d.entries.push_back(Distribution::payloadEntry("reports/archive/Archive.rpt", "old report"));
         },
         {{Severity::error, "folder-order", 5, "\\Reports"}}},
        {"windows_folder_misspelt",
         [](Distribution& d) { d.setManifest(withLine(d.manifest(), "<Windows>", "<windows>\tVLRemove.exe")); },
         {{Severity::error, "folder-invalid", 6, "exactly <Windows>"},
          {Severity::error, "missing-file", 0, "VLRemove.exe"}}},
        {"expected_file_not_placed",
         [](Distribution& d) {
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
        {"zip64_entry",
         [](Distribution& d) { d.find("reports/Invoices.rpt")->centralExtra = zip64Extra(); },
         {{Severity::error, "entry-unreadable", 5, "ZIP64"}}},
        {"unsafe_entry_name",
         [](Distribution& d) { d.find("reports/Invoices.rpt")->name = "reports/con.rpt"; },
         {{Severity::error, "entry-unreadable", 5, "unsafe name"}}},
        {"damaged_entry_data",
         [](Distribution& d) { d.find("reports/Invoices.rpt")->lyingCrc(0x12345678); },
         {{Severity::error, "entry-unreadable", 5, "reports/Invoices.rpt"}}},
        {"template_not_a_database",
         [](Distribution& d) { d.find("data/blankdb.mdb")->content = "not a database at all, only text"; },
         {{Severity::error, "database-template", 3, "blankdb.mdb"}}},
        {"template_lacks_a_column",
         [](Distribution& d) {
             std::string schema = sampleSchema();
             schema = withLine(schema, "  TherapistBookingColor", "  TherapistBookingColor INTEGER");
             schema = withLine(schema, "  TherapistNameColor", "");
             d.find("data/blankdb.mdb")->content = databaseFrom(schema);
         },
         {{Severity::error, "database-template", 3, "TherapistNameColor"}}},
        {"template_column_of_another_kind",
         [](Distribution& d) {
             d.find("data/demodb.mdb")->content = databaseFrom(
                 withLine(sampleSchema(), "  ImageIndex", "  ImageIndex            VARCHAR(10),"));
         },
         {{Severity::error, "database-template", 3, "'ImageIndex', expecting: SmallInt actual: WideString"}}},
        {"template_without_the_therapists_table",
         [](Distribution& d) {
             d.find("data/demodb.mdb")->content = databaseFrom("CREATE TABLE Patients (Id INTEGER);");
         },
         {{Severity::error, "database-template", 3, "Therapists"}}},
        {"template_with_two_unfitting_columns",
         [](Distribution& d) {
             std::string schema = withLine(sampleSchema(), "  Clinic_Id", "  Clinic_Id             TEXT,");
             d.find("data/blankdb.mdb")->content = databaseFrom(withLine(schema, "  TitleColor", "  TitleColor BLOB,"));
         },
         {{Severity::error, "database-template", 3,
           "'Clinic_Id', expecting: Integer actual: WideMemo; Type mismatch for field 'TitleColor', expecting: Integer "
           "actual: Blob"}}},
        // Warnings.
        {"mask_with_a_typo",
         [](Distribution& d) {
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
        // Files beside Setup.exe ship with it; a DLL there is how installers are attacked.
        {"dll_beside_the_program",
         [](Distribution& d) {
             d.filesBeside.push_back({"version.dll", "MZ planted"});
         },
         {{Severity::warning, "dll-beside-setup", 0, "\"version.dll\" lies beside Setup.exe"}}},
        {"dll_beside_the_program_in_capitals",
         [](Distribution& d) {
             d.filesBeside.push_back({"WINMM.DLL", "MZ planted"});
         },
         {{Severity::warning, "dll-beside-setup", 0, "WINMM.DLL"}}},
        {"file_left_beside_the_program",
         [](Distribution& d) {
             d.filesBeside.push_back({"build-notes.txt", "remember the password"});
         },
         {{Severity::warning, "stray-file", 0, "\"build-notes.txt\" is no part of a distribution"}}},
        // Stored names made to land outside the install directory: the run keeps the file name only.
        {"entry_name_climbs_out",
         [](Distribution& d) { d.find("program/VLTools.exe")->name = "../../VLTools.exe"; },
         {{Severity::warning, "entry-path-dropped", 1,
           "\"../../VLTools.exe\" holds a \"..\" that climbs out of its folder: the install run drops its folder "
           "part and installs it as \"<install dir>\\VLTools.exe\""}}},
        {"entry_name_with_a_drive",
         [](Distribution& d) { d.find("windows/VLRemove.exe")->name = "C:\\Windows\\VLRemove.exe"; },
         {{Severity::warning, "entry-path-dropped", 6,
           "a drive path: the install run drops its folder part and "
           "installs it as \"<Windows>\\VLRemove.exe\""}}},
        {"entry_name_absolute",
         [](Distribution& d) { d.find("program/VLTools.exe")->name = "/usr/bin/VLTools.exe"; },
         {{Severity::warning, "entry-path-dropped", 1, "an absolute path"}}},
        {"entry_name_on_a_network_share",
         [](Distribution& d) { d.find("program/VLTools.exe")->name = "\\\\server\\share\\VLTools.exe"; },
         {{Severity::warning, "entry-path-dropped", 1, "a network path"}}},
        // A binding block of a state the program does not know: it refuses every archive.
        {"program_binding_block_unreadable",
         [](Distribution& d) {
             d.program[d.program.find(archive_binding::kMarker) + archive_binding::kStateAt] = 7;
             d.bindProgram = false;
         },
         {{Severity::error, "archive-mismatch", 0,
           "the archive binding in Setup.exe cannot be read (its binding block holds an unknown state); Setup.exe "
           "refuses it"}}},
        {"program_bound_to_no_archive",
         [](Distribution& d) { d.bindProgram = false; },
         {{Severity::warning, "archive-not-bound", 0, "Setup.exe is bound to no archive: it installs any Setup.zip"}}},
        {"program_without_a_binding_block",
         [](Distribution& d) {
             d.program = minimalProgram(false);
             d.bindProgram = false;
         },
         {{Severity::warning, "archive-not-bound", 0, "Setup.exe has no place for an archive binding"}}},
        {"access_template_cannot_be_checked",
         [](Distribution& d) {
             d.find("data/blankdb.mdb")->content = std::string("\0\1\0\0Standard Jet DB\0", 20) +
                                                   std::string(2000, '\0');
         },
         {{Severity::warning, "database-not-checked", 3, "Jet"}}},
    };
    return cases;
}

// Holds no state of its own; it only ties the test below to the table's rows.
class BrokenDistribution : public ::testing::TestWithParam<FaultCase> {};

TEST_P(BrokenDistribution, ReportsExactlyItsFinding) {
    const FaultCase& c = GetParam();
    Distribution distribution = Distribution::sample();
    c.fault(distribution);
    TempFolder folder;
    writeDistribution(distribution, folder.path());
    const Report report = check(folder.path(), c.passwordVariable);

    std::vector<Expected> expected = c.expected;
    expected.push_back({Severity::warning, "unsigned", 0, "not signed"});
    ASSERT_EQ(report.findings.size(), expected.size()) << describe(report);
    for (const Expected& e : expected) {
        const bool found = std::any_of(report.findings.begin(), report.findings.end(), [&](const Finding& f) {
            return f.severity == e.severity && f.kind == e.kind && f.line == e.line &&
                   f.text.find(e.textHas) != std::string::npos;
        });
        EXPECT_TRUE(found) << "expected " << e.kind << " at line " << e.line << " with \"" << e.textHas << "\""
                           << describe(report);
    }
    const bool hasError = std::any_of(expected.begin(), expected.end(),
                                      [](const Expected& e) { return e.severity == Severity::error; });
    EXPECT_EQ(distcheck::exitStatusOf(report), hasError ? distcheck::kErrors : distcheck::kWarningsOnly);
}

// The row's name serves as the test's suffix, so it must be unique and consist of letters, digits
// and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Distributions, BrokenDistribution, ::testing::ValuesIn(faultCases()),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST(DistributionPlan, ShowsEveryLineItsTargetAndTheEntryThatWins) {
    Distribution distribution = Distribution::sample();
    distribution.entries.push_back(Distribution::payloadEntry("old/Velmora.exe", "MZ old velmora"));
    TempFolder folder;
    writeDistribution(distribution, folder.path());
    const Report report = check(folder.path());

    ASSERT_EQ(report.plan.size(), 6u);
    const std::vector<std::pair<std::size_t, std::string>> targets{{1, "<install dir>"},          {2, "<install dir>"},
                                                                   {3, "<install dir>"},          {4, "<install dir>"},
                                                                   {5, "<install dir>\\Reports"}, {6, "<Windows>"}};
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

// Names are whatever bytes their makers wrote: the JSON report stays valid UTF-8 JSON (each byte
// that is no UTF-8 as U+FFFD), and the text report shows control characters and such bytes as
// "\xNN", so a name cannot clear or retitle the terminal.
TEST(DistCheckOutput, NoNameBreaksTheJsonOrDrivesTheTerminal) {
    if (std::system("python3 -c 'import json' >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
    Distribution distribution = Distribution::sample();
    distribution.filesBeside.push_back({"notes\xFF\xFE\x1B[2J.txt", "left over"});
    distribution.find("docs/Velmora Users Guide.pdf")->name = "docs\x1B]0;owned\x07\xC2\x9B/Velmora Users Guide.pdf";
    TempFolder parent;
    const std::string folder = parent.path() + "/dist\xE9";
    std::filesystem::create_directory(folder);
    writeDistribution(distribution, folder);

    std::ostringstream json;
    std::ostringstream text;
    std::ostringstream err;
    EXPECT_EQ(runCommand({"--json", folder}, json, err), distcheck::kWarningsOnly) << err.str();
    EXPECT_EQ(runCommand({folder}, text, err), distcheck::kWarningsOnly) << err.str();
    writeFile(parent.path() + "/report.json", json.str());
    const std::string script =
        "import json, sys\n"
        "r = json.load(open(sys.argv[1], encoding='utf-8'))\n"
        "assert r['distribution'].endswith('/dist\\ufffd'), r['distribution']\n"
        "stray = [w['text'] for w in r['warnings'] if w['kind'] == 'stray-file']\n"
        "assert len(stray) == 1 and '\"notes\\ufffd\\ufffd\\x1b[2J.txt\"' in stray[0], stray\n"
        "names = [e['name'] for line in r['plan'] for e in line['entries']]\n"
        "assert 'docs\\x1b]0;owned\\x07\\x9b/Velmora Users Guide.pdf' in names, names\n";
    writeFile(parent.path() + "/check.py", script);
    EXPECT_EQ(std::system(("python3 '" + parent.path() + "/check.py' '" + parent.path() + "/report.json'").c_str()), 0)
        << json.str();

    const std::string shown = text.str();
    for (const char raw : {'\x1B', '\x07', '\xFF', '\xFE', '\x9B'})
        EXPECT_EQ(shown.find(raw), std::string::npos) << "raw byte " << int(static_cast<unsigned char>(raw));
    EXPECT_NE(shown.find("Distribution: " + parent.path() + "/dist\\xE9\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("\"notes\\xFF\\xFE\\x1B[2J.txt\""), std::string::npos) << shown;
    EXPECT_NE(shown.find("docs\\x1B]0;owned\\x07\\xC2\\x9B/Velmora Users Guide.pdf"), std::string::npos) << shown;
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
    EXPECT_EQ(runCommand({folder.path()}, out, err), distcheck::kErrors) << err.str();
    const std::string text = out.str();
    EXPECT_NE(text.find("  line 5: <install dir>\\Reports  <- reports\\*.rpt\n"), std::string::npos) << text;
    EXPECT_NE(text.find("      Invoices.rpt <- reports/Invoices.rpt  [skipped: unsupported: method 12]\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("      Velmora.exe <- program/Velmora.exe  [replaced by a later entry]\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("      Velmora.exe <- old/Velmora.exe  [wins]\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Errors (1):\n  line 5: the reader skips \"reports/Invoices.rpt\" (unsupported: method 12) "
                        "[entry-unreadable]\nWarnings (2):\n  Setup.exe is not signed"),
              std::string::npos)
        << text;
    EXPECT_NE(
        text.find("\n  line 1: \"old/Velmora.exe\" and \"program/Velmora.exe\" (line 1) are both \"Velmora.exe\""),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("Result: 1 error, 2 warnings\n"), std::string::npos) << text;
}

// Windows finds a file by its name in any letter case, and so does a customer's Setup.exe: the
// three files written in other cases make the same clean distribution here.
TEST(DistributionFolder, FindsItsThreeFilesInAnyLetterCase) {
    // One file at a time (each alone once made "no Setup.exe", "no password" and "no Setup.zip"
    // here), then all three.
    const std::vector<std::vector<std::string>> spellings{{"SETUP.EXE", "Setup.ini", "Setup.zip"},
                                                          {"Setup.exe", "SETUP.INI", "Setup.zip"},
                                                          {"Setup.exe", "Setup.ini", "setup.zip"},
                                                          {"setup.exe", "Setup.INI", "SETUP.ZIP"}};
    for (const std::vector<std::string>& names : spellings) {
        TempFolder folder;
        writeDistribution(Distribution::sample(), folder.path());
        const std::vector<std::string> written{"Setup.exe", "Setup.ini", "Setup.zip"};
        for (std::size_t i = 0; i < written.size(); ++i)
            std::filesystem::rename(folder.path() + "/" + written[i], folder.path() + "/" + names[i]);
        const Report report = check(folder.path());
        const std::string spelled = names[0] + " " + names[1] + " " + names[2];
        std::vector<std::string> kinds;
        for (const Finding& finding : report.findings) kinds.push_back(finding.kind);
        EXPECT_EQ(kinds, std::vector<std::string>{"unsigned"}) << spelled << describe(report);
        EXPECT_EQ(report.password.source, distcheck::PasswordReport::Source::settingsFile) << spelled;
        EXPECT_EQ(report.signature.state, distcheck::SignatureReport::State::unsigned_) << spelled;
    }
}

TEST(DistCheckCommand, RefusesWhatItCannotCheck) {
    TempFolder folder;
    const std::vector<std::vector<std::string>> arguments{
        {}, {"--xml", folder.path()}, {folder.path(), folder.path()}, {folder.path() + "/missing"}};
    for (const auto& args : arguments) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(runCommand(args, out, err), distcheck::kCannotCheck) << err.str();
        EXPECT_NE(err.str().find("distcheck: "), std::string::npos);
        EXPECT_TRUE(out.str().empty());
    }
}

// What a child process wrote and how it ended.
struct ChildRun {
    int status = -1;
    std::string output;
};

// Runs `body` in a child process as an ordinary user (nobody) when the tests run as root, whose
// reading of every folder would hide the system's refusal; as that user otherwise.
ChildRun runAsOrdinaryUser(const std::function<int(std::ostream&)>& body) {
    int channel[2];
    if (::pipe(channel) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        const passwd* nobody = ::getpwnam("nobody");
        if (::geteuid() == 0 &&
            (!nobody || ::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0))
            ::_exit(99);
        std::ostringstream output;
        const int status = body(output);
        const std::string text = output.str();
        const ssize_t written = ::write(channel[1], text.data(), text.size());
        ::_exit(written == static_cast<ssize_t>(text.size()) ? status : 98);
    }
    ::close(channel[1]);
    ChildRun run;
    char buffer[4096];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        run.output.append(buffer, static_cast<std::size_t>(n));
    ::close(channel[0]);
    int waited = 0;
    if (child > 0 && ::waitpid(child, &waited, 0) == child && WIFEXITED(waited)) run.status = WEXITSTATUS(waited);
    return run;
}

// A distribution the system will not let the check read is no "missing Setup.exe": the check
// could not run, and says why in the system's words.
TEST(DistCheckCommand, CannotRunOnAFolderItMayNotRead) {
    struct Case {
        const char* what;
        mode_t mode;
        std::string says;
    };
    const std::vector<Case> cases{
        {"a folder it may not list", 0000, "cannot read the distribution folder "},
        {"a folder it may list but not look into", 0444, "cannot look up "},
    };
    for (const Case& c : cases) {
        TempFolder parent;
        ::chmod(parent.path().c_str(), 0755);  // the user reaches the distribution, not into it
        const std::string folder = parent.path() + "/dist";
        std::filesystem::create_directory(folder);
        writeDistribution(Distribution::sample(), folder);
        ::chmod(folder.c_str(), c.mode);
        const ChildRun run = runAsOrdinaryUser([&](std::ostream& output) {
            posix::PosixFileSystem fileSystem;
            memory::CodePage1252 codePage;
            distcheck::Host host{
                fileSystem,
                '/',
                [](const std::string&) { return std::nullopt; },
                codePage,
                []() -> TextResult<std::string> { return std::string("/nonexistent"); },
                [&](const std::string& path) { return distcheck::verifyAuthenticode(fileSystem, path); },
                [] { return std::make_unique<posix::OpenSslSha256>(); }};
            return distcheck::runDistCheck({folder}, host, output, output);
        });
        ::chmod(folder.c_str(), 0755);
        EXPECT_EQ(run.status, distcheck::kCannotCheck) << c.what << ": " << run.output;
        EXPECT_NE(run.output.find("distcheck: " + c.says), std::string::npos) << c.what << ": " << run.output;
        EXPECT_NE(run.output.find("Access is denied. (5)"), std::string::npos) << c.what << ": " << run.output;
    }
}

// Signing with throwaway certificates (self-signed, and a leaf issued by a certificate
// authority): the signer is named and its root is not trusted (a warning); a program changed
// after signing does not match, a certificate changed after it was issued is forged (errors).
class SignedProgram : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v openssl >/dev/null && command -v osslsigncode >/dev/null") != 0)
            GTEST_SKIP() << "openssl or osslsigncode is not installed (scripts/install-deps.sh)";
        const std::string f = keys_.path();
        writeFile(f + "/leaf.ext",
                  "subjectKeyIdentifier=hash\nauthorityKeyIdentifier=keyid\nextendedKeyUsage=codeSigning\n");
        const std::string make =
            "cd '" + f +
            "' && "
            "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj '/CN=Velmora Test Signing/O=Velmora Sample' "
            "-keyout key.pem -out cert.pem && "
            "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj '/CN=Velmora Test CA' -keyout ca-key.pem -out "
            "ca.pem && "
            "openssl req -newkey rsa:2048 -nodes -subj '/CN=Velmora Leaf Signing' -keyout leaf-key.pem -out leaf.csr "
            "&& "
            "openssl x509 -req -in leaf.csr -CA ca.pem -CAkey ca-key.pem -CAcreateserial -days 2 -extfile leaf.ext "
            "-out leaf.pem && cat leaf.pem ca.pem > chain.pem";
        ASSERT_EQ(std::system(("(" + make + ") >/dev/null 2>&1").c_str()), 0);
        // Bound before it is signed, as build_dist.sh does.
        archive_ = Distribution::sample().archive();
        writeFile(f + "/Setup.exe", boundTo(minimalProgram(), archive_));
        signed_ = signedWith("cert.pem", "key.pem");
        chainSigned_ = signedWith("chain.pem", "leaf-key.pem");
    }

    std::string signedWith(const std::string& certificates, const std::string& key) {
        const std::string f = keys_.path();
        std::filesystem::remove(f + "/Signed.exe");
        const std::string sign = "cd '" + f + "' && osslsigncode sign -h sha256 -certs " + certificates + " -key " +
                                 key + " -in Setup.exe -out Signed.exe >/dev/null 2>&1";
        EXPECT_EQ(std::system(sign.c_str()), 0);
        return readFile(f + "/Signed.exe");
    }

    Report checkWithProgram(const std::string& program, const std::string& publisher = "") {
        Distribution distribution = Distribution::sample();
        distribution.program = program;
        distribution.bindProgram = false;
        distribution.archiveBytes = archive_;
        writeDistribution(distribution, folder_.path());
        return check(folder_.path(), std::nullopt, publisher);
    }

    TempFolder keys_;
    TempFolder folder_;
    std::string archive_;  // the sample's archive, which the programs are bound to
    std::string signed_;
    std::string chainSigned_;
};

// One byte of a name in a signed program's certificates changed ("Velmora" to "Velmorb"): the
// certificate table lies outside the signed digest, so only the certificate's own signature
// shows it. `mention` counts from 0 in the file's order.
std::string withNameChanged(std::string image, const std::string& name, int mention) {
    std::size_t at = image.find(name);
    for (int i = 0; i < mention && at != std::string::npos; ++i) at = image.find(name, at + 1);
    if (at == std::string::npos) throw std::runtime_error("no such mention of " + name);
    image[at + 6] = 'b';
    return image;
}

TEST_F(SignedProgram, AForgedCertificateIsAnError) {
    struct Case {
        const char* what;
        std::string program;
        std::string forged;  // the changed name as the report gives it
    };
    const std::vector<Case> cases{
        // A self-signed certificate names itself as issuer before its subject.
        {"self-signed, its subject changed", withNameChanged(signed_, "Velmora Test Signing", 1),
         "CN=Velmorb Test Signing"},
        {"issued by an authority, its subject changed", withNameChanged(chainSigned_, "Velmora Leaf Signing", 0),
         "CN=Velmorb Leaf Signing"},
    };
    for (const Case& c : cases) {
        const Report report = checkWithProgram(c.program);
        EXPECT_EQ(report.signature.state, distcheck::SignatureReport::State::forgedCertificate) << c.what;
        EXPECT_NE(report.signature.forged.find(c.forged), std::string::npos)
            << c.what << ": " << report.signature.forged;
        ASSERT_EQ(report.findings.size(), 1u) << c.what << describe(report);
        EXPECT_EQ(report.findings[0].kind, "certificate-forged") << c.what;
        EXPECT_EQ(report.findings[0].severity, Severity::error) << c.what;
        EXPECT_NE(report.findings[0].text.find(c.forged), std::string::npos) << c.what;
    }
}

// The chain walk follows a real chain: the leaf is the signer, verified by its authority's key.
TEST_F(SignedProgram, NamesTheLeafOfAnIntactChain) {
    const Report report = checkWithProgram(chainSigned_);
    EXPECT_EQ(report.signature.state, distcheck::SignatureReport::State::valid) << report.signature.detail;
    EXPECT_EQ(report.signature.signer, "CN=Velmora Leaf Signing");
    ASSERT_EQ(report.findings.size(), 1u) << describe(report);
    EXPECT_EQ(report.findings[0].kind, "signature-untrusted");
}

// --publisher: the signer must be exactly that name, its attributes in any order.
TEST_F(SignedProgram, AnyOtherPublisherIsAnError) {
    const std::vector<std::pair<std::string, bool>> publishers{
        {"CN=Velmora Test Signing, O=Velmora Sample", true},
        {"O=Velmora Sample,CN=Velmora Test Signing", true},
        {"cn=Velmora Test Signing;o=\"Velmora Sample\"", true},
        {"CN=Velmora Test Signing", false},
        {"CN=Velmora Test Signing, O=Velmora Sample, OU=Release", false},
        {"CN=Velmora Test Signing, O=Velmora Sampl", false},
    };
    for (const auto& [publisher, accepted] : publishers) {
        const Report report = checkWithProgram(signed_, publisher);
        std::vector<std::string> kinds;
        for (const Finding& f : report.findings) kinds.push_back(f.kind);
        const std::vector<std::string> expected = accepted ? std::vector<std::string>{"signature-untrusted"}
                                                           : std::vector<std::string>{"signature-untrusted",
                                                                                      "wrong-publisher"};
        EXPECT_EQ(kinds, expected) << publisher << describe(report);
    }
    Distribution unsignedOne = Distribution::sample();
    writeDistribution(unsignedOne, folder_.path());
    const Report report = check(folder_.path(), std::nullopt, "CN=Velmora Test Signing, O=Velmora Sample");
    EXPECT_EQ(distcheck::exitStatusOf(report), distcheck::kErrors) << describe(report);
    EXPECT_TRUE(std::any_of(report.findings.begin(), report.findings.end(), [](const Finding& f) {
        return f.kind == "wrong-publisher" && f.text.find("is not signed by the publisher") != std::string::npos;
    })) << describe(report);
}

// Windows writes a value with a comma in quotes, OpenSSL escapes the comma: one name.
TEST(PublisherName, ComparesAttributesHoweverTheSystemWritesThem) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const std::vector<Case> cases{
        {"O=\"Velmora, Inc.\", CN=Velmora Setup", "CN=Velmora Setup,O=Velmora\\, Inc.", true},
        {"S=Bavaria, E=release@velmora.example", "emailAddress=release@velmora.example,ST=Bavaria", true},
        {"CN=Velmora Setup", "CN=Velmora Setup, CN=Velmora Setup", false},
        {"CN=Velmora Setup", "CN=velmora setup", false},
        {"", "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(distcheck::sameDistinguishedName(c.a, c.b), c.same) << c.a << " | " << c.b;
}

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
