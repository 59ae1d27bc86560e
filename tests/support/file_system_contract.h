// The FileSystem contract: one body of tests run on every implementation of the port, the in-memory
// file system and the POSIX adapter natively and the Win32 adapter under Wine, so that none can
// drift from what Windows does.
//
// A Sandbox type gives each test a fresh empty folder and sets the scene without the port:
//   FileSystem& fileSystem();
//   std::string root();                      // absolute, existing, empty, no trailing backslash
//   void makeFolder(const std::string& path);
//   void writeFile(const std::string& path, const std::string& content);
//   void setAttributes(const std::string& path, std::uint32_t bits);  // as SetFileAttributes
//   bool readOnlyStopsWriters();  // false where the system lets this user write over read-only
//                                 // files (Wine run as root)
//   bool listsEveryFileAsArchive();  // true under Wine, which lists every file with 0x20 and
//                                    // never "normal" (0x80) as Windows does
//   std::shared_ptr<void> holdOpen(const std::string& path);  // another program holds the file
//                                    // open without sharing until the token goes
//   std::shared_ptr<void> holdOpenSharingReadWrite(const std::string& path);  // the same, sharing
//                                    // reading and writing, as a database program holds its files
// and may declare switches for what its system cannot do as Windows does; each one it leaves out
// is Windows' behaviour:
//   bool keepsHiddenAndSystemBits();  // false where a file has no place for these bits (POSIX)
//   bool enforcesShareModes();        // false where an open file is never held against another
//                                     // program (POSIX has no share modes); holdOpen holds nothing
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/ascii.h"
#include "platform/file_system.h"
#include "platform/staged_file_name.h"

namespace velmora::testing {

template <typename Sandbox>
class FileSystemContract : public ::testing::Test {
protected:
    Sandbox sandbox;
    FileSystem& fs() { return sandbox.fileSystem(); }
    std::string at(const std::string& relative) { return sandbox.root() + "\\" + relative; }

    // The sandbox's switches, Windows' behaviour where it declares none.
    bool keepsHiddenAndSystemBits() {
        if constexpr (requires { sandbox.keepsHiddenAndSystemBits(); }) return sandbox.keepsHiddenAndSystemBits();
        return true;
    }
    bool enforcesShareModes() {
        if constexpr (requires { sandbox.enforcesShareModes(); }) return sandbox.enforcesShareModes();
        return true;
    }
    // The attribute bits the sandbox's system keeps of `bits`.
    std::uint32_t keptOf(std::uint32_t bits) {
        return keepsHiddenAndSystemBits() ? bits : bits & ~(file_attr::kHidden | file_attr::kSystem);
    }

    std::map<std::string, std::uint32_t> listing(const std::string& pattern, OsError* error = nullptr) {
        const auto entries = fs().list(pattern);
        if (error) *error = entries.error();
        std::map<std::string, std::uint32_t> byName;
        if (!entries) return byName;
        for (const DirectoryEntry& entry : *entries) byName[entry.name] = entry.attributes;
        return byName;
    }

    // Everything in the folder except "." and "..".
    std::set<std::string> namesIn(const std::string& folder) {
        std::set<std::string> names;
        for (const auto& [name, bits] : listing(folder + "\\*.*"))
            if (name != "." && name != "..") names.insert(name);
        return names;
    }

    // The whole content through the port, or "<error N>".
    std::string contentOf(const std::string& path) {
        const auto file = fs().openForReading(path);
        if (!file) return "<error " + std::to_string(file.error().code()) + ">";
        std::string content(static_cast<std::size_t>((*file)->size()), '\0');
        const auto got = (*file)->readAt(0, content.data(), content.size());
        if (!got) return "<error " + std::to_string(got.error().code()) + ">";
        content.resize(*got);
        return content;
    }

    // Writes `content` through a staged file in pieces of `piece` bytes; returns the commit result.
    OsError stage(const std::string& target, const std::string& content, std::uint32_t attributes,
                  std::size_t piece = 7) {
        const auto staged = fs().stageFile(target);
        if (!staged) return staged.error();
        for (std::size_t at = 0; at < content.size(); at += piece)
            if (OsError failed = (*staged)->write(content.data() + at, std::min(piece, content.size() - at)))
                return failed;
        return (*staged)->commit({0x5A21, 0x6000}, attributes);  // 2025-01-01 12:00:00
    }
};

TYPED_TEST_SUITE_P(FileSystemContract);

// Every operation's error number for the usual wrong paths, as Windows (and Wine) give them.
TYPED_TEST_P(FileSystemContract, ErrorNumbersForMissingAndWrongKindsOfPaths) {
    this->sandbox.makeFolder(this->at("full"));
    this->sandbox.writeFile(this->at("full\\inner.txt"), "x");
    this->sandbox.writeFile(this->at("file.txt"), "data");
    FileSystem& fs = this->fs();
    const std::string missing = this->at("missing");
    const std::string deep = this->at("missing\\deeper");
    const std::string folder = this->at("full");
    const std::string file = this->at("file.txt");
    const std::string copied = this->at("copy.txt");
    auto attributesError = [&fs](const std::string& path) { return fs.attributes(path).error(); };
    auto openError = [&fs](const std::string& path) { return fs.openForReading(path).error(); };
    auto stageError = [&fs](const std::string& path) { return fs.stageFile(path).error(); };
    auto listError = [&fs](const std::string& pattern) { return fs.list(pattern).error(); };
    struct Case {
        const char* what;
        std::function<OsError()> call;
        std::set<std::uint32_t> allowed;
    };
    // A missing drive gives 3 on Windows and 2 on Wine; either is a plain "not there".
    const std::vector<Case> cases = {
        {"attributes of a missing name", [&] { return attributesError(missing); }, {2}},
        {"attributes below a missing folder", [&] { return attributesError(deep); }, {3}},
        {"attributes on a missing drive", [&] { return attributesError("Q:\\velmora-none"); }, {2, 3}},
        {"attributes of an empty path", [&] { return attributesError(""); }, {3}},
        {"create below a missing folder", [&] { return fs.createDirectory(deep); }, {3}},
        {"create an existing folder", [&] { return fs.createDirectory(folder); }, {183}},
        {"create over an existing file", [&] { return fs.createDirectory(file); }, {183}},
        {"create on a missing drive", [&] { return fs.createDirectory("Q:\\velmora-none"); }, {2, 3}},
        {"create an empty path", [&] { return fs.createDirectory(""); }, {3}},
        {"remove a missing folder", [&] { return fs.removeDirectory(missing); }, {2}},
        {"remove a folder that is not empty", [&] { return fs.removeDirectory(folder); }, {145}},
        {"remove a file as a folder", [&] { return fs.removeDirectory(file); }, {267}},
        {"delete a missing file", [&] { return fs.deleteFile(missing); }, {2}},
        {"delete below a missing folder", [&] { return fs.deleteFile(deep); }, {3}},
        {"delete a folder as a file", [&] { return fs.deleteFile(folder); }, {5}},
        {"copy a missing file", [&] { return fs.copyFile(missing, copied); }, {2}},
        {"copy into a missing folder", [&] { return fs.copyFile(file, deep); }, {3}},
        {"list a missing folder", [&] { return listError(missing + "\\*.*"); }, {3}},
        {"list below a missing folder", [&] { return listError(deep + "\\*.*"); }, {3}},
        {"list inside a file", [&] { return listError(file + "\\*.*"); }, {3, 123, 267}},
        {"current directory missing", [&] { return fs.setCurrentDirectory(missing); }, {2}},
        {"current directory below a missing folder", [&] { return fs.setCurrentDirectory(deep); }, {3}},
        {"current directory a file", [&] { return fs.setCurrentDirectory(file); }, {267}},
        {"open a missing file", [&] { return openError(missing); }, {2}},
        {"open below a missing folder", [&] { return openError(deep); }, {3}},
        {"open a folder as a file", [&] { return openError(folder); }, {5}},
        {"stage into a missing folder", [&] { return stageError(deep); }, {3}},
        {"stage in a missing target folder",
         [&] { return fs.openTargetFolder(missing)->stageFile("a.txt").error(); },
         {3}},
    };
    for (const Case& c : cases) {
        const OsError got = c.call();
        EXPECT_TRUE(c.allowed.count(got.code())) << c.what << ": error " << got;
    }
    // None of the failures changed anything.
    EXPECT_EQ(this->namesIn(this->sandbox.root()), (std::set<std::string>{"file.txt", "full"}));
    EXPECT_EQ(this->namesIn(folder), (std::set<std::string>{"inner.txt"}));
}

TYPED_TEST_P(FileSystemContract, FoldersAreMadeOneLevelAtATimeAndRemovedWhenEmpty) {
    FileSystem& fs = this->fs();
    const std::string outer = this->at("outer");
    const std::string inner = this->at("outer\\inner");
    EXPECT_EQ(fs.createDirectory(inner), 3u);
    ASSERT_EQ(fs.createDirectory(outer), 0u);
    ASSERT_EQ(fs.createDirectory(inner), 0u);
    EXPECT_TRUE(fs.isDirectory(inner));
    EXPECT_FALSE(fs.isFile(inner));
    EXPECT_EQ(fs.removeDirectory(outer), 145u);
    EXPECT_EQ(fs.removeDirectory(inner), 0u);
    EXPECT_EQ(fs.removeDirectory(outer), 0u);
    EXPECT_FALSE(fs.exists(outer));
}

// Hidden, system and folder entries all come, with their bits; "." and ".." too; subfolders are
// not entered; a pattern picks names without regard to letter case.
TYPED_TEST_P(FileSystemContract, ListingGivesEveryKindOfEntryWithItsBits) {
    this->sandbox.writeFile(this->at("plain.txt"), "p");
    this->sandbox.writeFile(this->at("hidden.txt"), "h");
    this->sandbox.setAttributes(this->at("hidden.txt"), file_attr::kHidden);
    this->sandbox.writeFile(this->at("system.SYS"), "s");
    this->sandbox.setAttributes(this->at("system.SYS"), file_attr::kSystem | file_attr::kHidden);
    this->sandbox.writeFile(this->at("locked.txt"), "r");
    this->sandbox.setAttributes(this->at("locked.txt"), file_attr::kReadOnly);
    this->sandbox.makeFolder(this->at("sub"));
    this->sandbox.writeFile(this->at("sub\\deep.txt"), "d");

    OsError error = 1;
    const auto all = this->listing(this->at("*.*"), &error);
    EXPECT_EQ(error, 0u);
    std::set<std::string> names;
    for (const auto& [name, bits] : all) names.insert(name);
    EXPECT_EQ(names, (std::set<std::string>{".", "..", "plain.txt", "hidden.txt", "system.SYS", "locked.txt", "sub"}));
    struct Expected {
        const char* name;
        std::uint32_t set;
        std::uint32_t clear;
    };
    for (const Expected& e :
         {Expected{".", file_attr::kDirectory, 0}, Expected{"..", file_attr::kDirectory, 0},
          Expected{"plain.txt", 0, file_attr::kDirectory | file_attr::kHidden | file_attr::kReadOnly},
          Expected{"hidden.txt", file_attr::kHidden, file_attr::kDirectory | file_attr::kSystem},
          Expected{"system.SYS", file_attr::kSystem | file_attr::kHidden, file_attr::kDirectory},
          Expected{"locked.txt", file_attr::kReadOnly, file_attr::kDirectory},
          Expected{"sub", file_attr::kDirectory, 0}}) {
        const std::uint32_t bits = all.count(e.name) ? all.at(e.name) : 0;
        EXPECT_EQ(bits & e.set, this->keptOf(e.set)) << e.name << " bits " << bits;
        EXPECT_EQ(bits & e.clear, 0u) << e.name << " bits " << bits;
    }

    const auto texts = this->listing(this->at("*.TXT"), &error);
    EXPECT_EQ(error, 0u);
    std::set<std::string> textNames;
    for (const auto& [name, bits] : texts) textNames.insert(name);
    EXPECT_EQ(textNames, (std::set<std::string>{"plain.txt", "hidden.txt", "locked.txt"}));

    EXPECT_TRUE(this->listing(this->at("*.none"), &error).empty());
    EXPECT_EQ(error, 0u) << "a pattern that matches nothing is an empty listing";
}

// A pattern's "?" takes one whole character, a letter beyond ASCII too; letters match without
// regard to case. (No pattern here could also match a short name that Wine makes for a long one.)
TYPED_TEST_P(FileSystemContract, APatternTakesOneWholeCharacterForEachQuestionMark) {
    for (const char* name : {"a.txt", "B.TXT", "\xC3\xA9.txt", "ab.txt", "a.txt.bak"})
        this->sandbox.writeFile(this->at(name), "x");
    struct Case {
        const char* pattern;
        std::set<std::string> names;
    };
    const Case cases[] = {
        {"?.txt", {"a.txt", "B.TXT", "\xC3\xA9.txt"}},
        {"??.TXT", {"ab.txt"}},
        {"A*", {"a.txt", "ab.txt", "a.txt.bak"}},
        {"*.BAK", {"a.txt.bak"}},
    };
    for (const Case& c : cases) {
        OsError error = 1;
        std::set<std::string> names;
        for (const auto& [name, bits] : this->listing(this->at(c.pattern), &error)) names.insert(name);
        EXPECT_EQ(error, 0u) << c.pattern;
        EXPECT_EQ(names, c.names) << c.pattern;
    }
}

TYPED_TEST_P(FileSystemContract, CopyWritesOverAnExistingFileAndKeepsTheSource) {
    this->sandbox.writeFile(this->at("source.txt"), "new content");
    this->sandbox.writeFile(this->at("target.txt"), "old");
    EXPECT_EQ(this->fs().copyFile(this->at("source.txt"), this->at("target.txt")), 0u);
    EXPECT_EQ(this->contentOf(this->at("target.txt")), "new content");
    EXPECT_EQ(this->fs().copyFile(this->at("source.txt"), this->at("fresh.txt")), 0u);
    EXPECT_EQ(this->contentOf(this->at("fresh.txt")), "new content");
    EXPECT_EQ(this->contentOf(this->at("source.txt")), "new content");
}

TYPED_TEST_P(FileSystemContract, AMoveRenamesAFileButNeverReplacesOne) {
    this->sandbox.writeFile(this->at("data.mdb"), "the clinic's data");
    this->sandbox.writeFile(this->at("taken.mdb"), "earlier backup");
    EXPECT_EQ(this->fs().moveFile(this->at("data.mdb"), this->at("taken.mdb")), 183u);
    EXPECT_EQ(this->contentOf(this->at("taken.mdb")), "earlier backup");
    EXPECT_EQ(this->fs().moveFile(this->at("data.mdb"), this->at("kept.mdb")), 0u);
    EXPECT_EQ(this->contentOf(this->at("kept.mdb")), "the clinic's data");
    EXPECT_FALSE(this->fs().exists(this->at("data.mdb")));
    EXPECT_EQ(this->fs().moveFile(this->at("data.mdb"), this->at("again.mdb")), 2u);
}

TYPED_TEST_P(FileSystemContract, ReadingAtOffsetsStopsAtTheEnd) {
    this->sandbox.writeFile(this->at("data.bin"), "0123456789");
    const auto opened = this->fs().openForReading(this->at("data.bin"));
    ASSERT_TRUE(opened) << opened.error();
    InputFile& file = **opened;
    EXPECT_EQ(file.size(), 10u);
    struct Read {
        std::uint64_t offset;
        std::size_t length;
        const char* expected;
    };
    for (const Read& r : {Read{0, 4, "0123"}, Read{6, 10, "6789"}, Read{10, 3, ""}, Read{99, 3, ""}}) {
        char buffer[16] = {};
        const auto got = file.readAt(r.offset, buffer, r.length);
        ASSERT_TRUE(got) << r.offset;
        EXPECT_EQ(std::string(buffer, *got), r.expected) << r.offset;
    }
    // Others may read, write and delete while it is open.
    const auto second = this->fs().openForReading(this->at("data.bin"));
    EXPECT_TRUE(second) << second.error();
}

// A staged file changes nothing at its target until commit; then it replaces what was there and
// gets its attributes; nothing else is left in the folder.
TYPED_TEST_P(FileSystemContract, StagedFileReplacesItsTargetOnlyOnCommit) {
    std::string big(3 * 1024 * 1024 + 5, '\0');
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 23);
    struct Case {
        const char* what;
        const char* existing;  // nullptr: no file there before
        std::string content;
        std::size_t piece;
        std::uint32_t attributes;
    };
    const std::vector<Case> cases = {
        {"new small file", nullptr, "hello", 2, file_attr::kArchive},
        {"replaces a file", "old old old", "replacement", 7, file_attr::kArchive},
        {"large file in small pieces", nullptr, big, 4096, file_attr::kArchive},
        {"large file in one piece", "old", big, big.size(), file_attr::kArchive},
        {"hidden", nullptr, "h", 1, file_attr::kHidden | file_attr::kArchive},
        {"empty", "old", "", 1, file_attr::kArchive},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string target = this->at("staged" + std::to_string(++n) + ".dat");
        if (c.existing) this->sandbox.writeFile(target, c.existing);
        auto staging = this->fs().stageFile(target);
        ASSERT_TRUE(staging) << c.what << ": " << staging.error();
        std::unique_ptr<StagedFile> staged = std::move(staging).value();
        ASSERT_EQ(staged->write(c.content.data(), std::min(c.piece, c.content.size())), 0u) << c.what;
        EXPECT_EQ(this->contentOf(target), c.existing ? c.existing : "<error 2>") << c.what << " before commit";
        for (std::size_t at = c.piece; at < c.content.size(); at += c.piece)
            ASSERT_EQ(staged->write(c.content.data() + at, std::min(c.piece, c.content.size() - at)), 0u) << c.what;
        EXPECT_EQ(staged->commit({0x5A21, 0x6000}, c.attributes), 0u) << c.what;
        staged.reset();
        EXPECT_TRUE(this->contentOf(target) == c.content) << c.what;
        const auto bits = this->fs().attributes(target);
        ASSERT_TRUE(bits) << c.what;
        const std::uint32_t kept = this->keptOf(c.attributes & ~file_attr::kArchive);
        EXPECT_EQ(*bits & c.attributes & ~file_attr::kArchive, kept) << c.what;
    }
    std::set<std::string> expected;
    for (int i = 1; i <= n; ++i) expected.insert("staged" + std::to_string(i) + ".dat");
    EXPECT_EQ(this->namesIn(this->sandbox.root()), expected) << "no temporary file is left";
}

TYPED_TEST_P(FileSystemContract, AnUncommittedStagedFileLeavesNothingBehind) {
    const std::string kept = this->at("kept.txt");
    this->sandbox.writeFile(kept, "original");
    for (const std::string& target : {kept, this->at("never.txt")}) {
        const auto staged = this->fs().stageFile(target);
        ASSERT_TRUE(staged) << staged.error();
        ASSERT_EQ((*staged)->write("abandoned", 9), 0u);
    }
    EXPECT_EQ(this->contentOf(kept), "original");
    EXPECT_EQ(this->namesIn(this->sandbox.root()), (std::set<std::string>{"kept.txt"}));
}

// A target folder answers for every spelling of a name, counts what it wrote, replaces a file of
// another spelling or one that appeared after it was opened instead of adding a second one, and
// leaves nothing of an abandoned file.
TYPED_TEST_P(FileSystemContract, TargetFolderWritesEachNameOnceWhateverItsSpelling) {
    this->sandbox.writeFile(this->at("Kept.TXT"), "old");
    this->sandbox.makeFolder(this->at("sub"));
    auto folder = this->fs().openTargetFolder(this->sandbox.root());
    auto write = [&folder](const std::string& name, const std::string& content, bool commit) {
        const auto staged = folder->stageFile(name);
        if (!staged) return staged.error();
        if (OsError failed = (*staged)->write(content.data(), content.size())) return failed;
        return commit ? (*staged)->commit({0x5A21, 0x6000}, file_attr::kArchive) : OsError{0};
    };
    EXPECT_TRUE(folder->contains("kept.txt"));
    EXPECT_TRUE(folder->contains("SUB"));
    EXPECT_FALSE(folder->contains("new.txt"));

    EXPECT_EQ(write("new.txt", "fresh", true), 0u);
    EXPECT_TRUE(folder->contains("NEW.TXT")) << "a written file counts";
    EXPECT_EQ(write("KEPT.txt", "replacement", true), 0u);
    this->sandbox.writeFile(this->at("late.txt"), "appeared after the opening");
    EXPECT_EQ(write("late.txt", "mine", true), 0u);
    EXPECT_EQ(write("gone.txt", "abandoned", false), 0u);
    EXPECT_FALSE(folder->contains("gone.txt")) << "an abandoned file leaves its name free";
    EXPECT_EQ(write("new.txt", "abandoned", false), 0u);
    folder.reset();

    EXPECT_EQ(this->contentOf(this->at("new.txt")), "fresh");
    EXPECT_EQ(this->contentOf(this->at("kept.txt")), "replacement");
    EXPECT_EQ(this->contentOf(this->at("late.txt")), "mine");
    std::set<std::string> folded;
    for (const std::string& name : this->namesIn(this->sandbox.root()))
        EXPECT_TRUE(folded.insert(ascii::toUpper(name)).second) << "two files named " << name;
    EXPECT_EQ(folded, (std::set<std::string>{"KEPT.TXT", "LATE.TXT", "NEW.TXT", "SUB"})) << "nothing else is left";
}

// Read-only files refuse deletion (even as root under Wine); writing over them is refused
// wherever the system enforces the bit for this user.
TYPED_TEST_P(FileSystemContract, ReadOnlyFilesRefuseDeletionAndOverwriting) {
    const std::string locked = this->at("locked.txt");
    this->sandbox.writeFile(locked, "keep me");
    this->sandbox.setAttributes(locked, file_attr::kReadOnly);
    this->sandbox.writeFile(this->at("other.txt"), "other");
    EXPECT_EQ(this->fs().deleteFile(locked), 5u);
    if (this->sandbox.readOnlyStopsWriters()) {
        EXPECT_EQ(this->fs().copyFile(this->at("other.txt"), locked), 5u);
        EXPECT_EQ(this->stage(locked, "replaced", file_attr::kArchive), 5u);
        EXPECT_EQ(this->contentOf(locked), "keep me");
    }
    // A staged file may itself be made read-only: it is in place and protected afterwards.
    const std::string made = this->at("made.txt");
    EXPECT_EQ(this->stage(made, "new", file_attr::kReadOnly | file_attr::kArchive), 0u);
    EXPECT_EQ(this->contentOf(made), "new");
    EXPECT_EQ(this->fs().deleteFile(made), 5u);
    EXPECT_EQ(this->namesIn(this->sandbox.root()), (std::set<std::string>{"locked.txt", "made.txt", "other.txt"}));
}

// The bits a file lists with, however it came to be. On Windows a file left with no other bit
// lists as "normal" (0x80), which the temp cleanup leaves alone, and a file written anew (a
// copy, a file made by CreateFile) has the archive bit. Wine differs: it lists every file with
// 0x20, never 0x80, and read-only as 0x21; there the normal and read-only cases expect that.
TYPED_TEST_P(FileSystemContract, FilesListTheirBitsAsWindowsKeepsThem) {
    using namespace file_attr;
    const bool wine = this->sandbox.listsEveryFileAsArchive();
    const std::uint32_t normal = wine ? kArchive : kNormal;
    const std::uint32_t readOnly = wine ? kReadOnly | kArchive : kReadOnly;

    this->sandbox.writeFile(this->at("written.txt"), "w");
    this->sandbox.writeFile(this->at("cleared.txt"), "c");
    this->sandbox.setAttributes(this->at("cleared.txt"), kNormal);
    ASSERT_EQ(this->stage(this->at("staged-archive.txt"), "a", kArchive), 0u);
    ASSERT_EQ(this->stage(this->at("staged-none.txt"), "n", 0), 0u);
    ASSERT_EQ(this->stage(this->at("staged-read-only.txt"), "r", kReadOnly), 0u);
    {
        std::unique_ptr<TargetFolder> folder = this->fs().openTargetFolder(this->sandbox.root());
        const auto staged = folder->stageFile("in-folder-none.txt");
        ASSERT_TRUE(staged) << staged.error();
        ASSERT_EQ((*staged)->write("f", 1), 0u);
        ASSERT_EQ((*staged)->commit({0x5A21, 0x6000}, 0), 0u);
    }
    ASSERT_EQ(this->fs().copyFile(this->at("staged-none.txt"), this->at("copy-of-normal.txt")), 0u);
    ASSERT_EQ(this->fs().copyFile(this->at("staged-read-only.txt"), this->at("copy-of-read-only.txt")), 0u);

    const std::map<std::string, std::uint32_t> expected = {
        {"written.txt", kArchive},          {"cleared.txt", normal},
        {"staged-archive.txt", kArchive},   {"staged-none.txt", normal},
        {"staged-read-only.txt", readOnly}, {"in-folder-none.txt", normal},
        {"copy-of-normal.txt", kArchive},   {"copy-of-read-only.txt", kReadOnly | kArchive},
    };
    const auto listed = this->listing(this->at("*.txt"));
    for (const auto& [name, bits] : expected) {
        EXPECT_EQ(this->fs().attributes(this->at(name)), bits) << name;
        EXPECT_EQ(listed.count(name) ? listed.at(name) : 0u, bits) << name << " as listed";
    }
}

// A commit that keeps the file at its target: without a backup it never replaces a file, with
// one the old file moves to the backup as the new one takes its name; every refusal leaves the
// target and the backup name as they were and no temporary file behind.
TYPED_TEST_P(FileSystemContract, ACommitKeepingABackupNeverLosesTheFileAtTheTarget) {
    struct Case {
        const char* what;
        const char* existing;            // at the target before (nullptr: nothing)
        const char* backup;              // the backup name's file before (nullptr: none), or "" for no backup asked
        bool held;                       // another program holds the target open without sharing
        std::set<std::uint32_t> errors;  // the error numbers it may end with
        const char* target;              // afterwards (nullptr: nothing)
        const char* backedUp;            // the backup afterwards (nullptr: nothing)
    };
    const Case cases[] = {
        {"a free target", nullptr, "", false, {0}, "new", nullptr},
        {"a taken target without a backup", "clinic", "", false, {183}, "clinic", nullptr},
        {"a target kept as its backup", "clinic", nullptr, false, {0}, "new", "clinic"},
        {"a missing target with a backup asked", nullptr, nullptr, false, {2}, nullptr, nullptr},
        {"a backup name that is taken", "clinic", "earlier backup", false, {183}, "clinic", "earlier backup"},
        {"a target held open without sharing", "clinic", nullptr, true, {32}, "clinic", nullptr},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string folder = this->at("case" + std::to_string(++n));
        if (c.held && !this->enforcesShareModes()) continue;
        this->sandbox.makeFolder(folder);
        const std::string target = folder + "\\vl_data.mdb";
        const bool backupAsked = !(c.backup && *c.backup == '\0');
        const std::string backup = backupAsked ? folder + "\\vl_data.old.mdb" : "";
        if (c.existing) this->sandbox.writeFile(target, c.existing);
        if (backupAsked && c.backup) this->sandbox.writeFile(backup, c.backup);
        auto staging = this->fs().stageFile(target);
        ASSERT_TRUE(staging) << c.what << ": " << staging.error();
        std::unique_ptr<StagedFile> staged = std::move(staging).value();
        ASSERT_EQ(staged->write("new", 3), 0u) << c.what;
        EXPECT_EQ(staged->flush(), 0u) << c.what;
        {
            const std::shared_ptr<void> holder = c.held ? this->sandbox.holdOpen(target) : nullptr;
            const OsError error = staged->commitKeeping({0x5A21, 0x6000}, file_attr::kArchive, backup);
            EXPECT_TRUE(c.errors.count(error.code())) << c.what << ": error " << error;
        }
        staged.reset();
        EXPECT_EQ(this->contentOf(target), c.target ? c.target : "<error 2>") << c.what;
        if (backupAsked) {
            EXPECT_EQ(this->contentOf(backup), c.backedUp ? c.backedUp : "<error 2>") << c.what;
        }
        for (const std::string& name : this->namesIn(folder))
            EXPECT_FALSE(isStagedFileName(name)) << c.what << ": " << name << " left";
    }
}

// A file another program holds open sharing reading and writing (not deleting), as a database
// program holds its database and journal: it can be read, but its name cannot change, and
// nothing replaces it.
TYPED_TEST_P(FileSystemContract, AFileHeldSharingReadingAndWritingCanBeReadButKeepsItsName) {
    if (!this->enforcesShareModes()) GTEST_SKIP() << "no share modes on this system: nothing holds a file open";
    const std::string held = this->at("vl_data.mdb");
    this->sandbox.writeFile(held, "clinic");
    this->sandbox.writeFile(this->at("other.txt"), "other");
    const std::shared_ptr<void> holder = this->sandbox.holdOpenSharingReadWrite(held);

    EXPECT_EQ(this->contentOf(held), "clinic");
    EXPECT_EQ(this->fs().deleteFile(held), 32u);
    EXPECT_EQ(this->fs().moveFile(held, this->at("moved.mdb")), 32u);
    // Replacing an open file: Wine says access denied, as Windows' rename over an open file does.
    const OsError replaced = this->stage(held, "replaced", file_attr::kArchive);
    EXPECT_TRUE(replaced == 5u || replaced == 32u) << replaced;
    auto staging = this->fs().stageFile(held);
    ASSERT_TRUE(staging) << staging.error();
    ASSERT_EQ((*staging)->write("new", 3), 0u);
    const OsError kept = (*staging)->commitKeeping({0x5A21, 0x6000}, file_attr::kArchive, this->at("backup.mdb"));
    EXPECT_TRUE(kept == 32u || kept == os_error::kUnableToRemoveReplaced) << kept;
    staging.value().reset();
    EXPECT_EQ(this->contentOf(held), "clinic");
    EXPECT_EQ(this->namesIn(this->sandbox.root()), (std::set<std::string>{"other.txt", "vl_data.mdb"}));
}

// A staged file is named as ours and, until it is committed or given up, held open so that no
// one can delete it (32): this is how a later run tells a running setup's file from a leftover.
TYPED_TEST_P(FileSystemContract, AStagedFileIsNamedAsOursAndHeldUntilItIsDone) {
    const std::string target = this->at("data.mdb");
    for (const bool commit : {false, true}) {
        auto staging = this->fs().stageFile(target);
        ASSERT_TRUE(staging) << staging.error();
        std::unique_ptr<StagedFile> staged = std::move(staging).value();
        ASSERT_EQ(staged->write("bytes", 5), 0u);
        const std::set<std::string> names = this->namesIn(this->sandbox.root());
        const auto ours = std::find_if(names.begin(), names.end(), isStagedFileName);
        ASSERT_NE(ours, names.end()) << "no staged name among " << names.size() << " names";
        const std::string temporary = this->at(*ours);
        if (this->enforcesShareModes()) {
            EXPECT_EQ(this->fs().deleteFile(temporary), 32u);
            EXPECT_FALSE(this->fs().openForReading(temporary)) << "a held file cannot be opened";
        }
        if (commit) {
            EXPECT_EQ(staged->commit({0x5A21, 0x6000}, file_attr::kArchive), 0u);
        }
        staged.reset();
        EXPECT_FALSE(this->fs().exists(temporary)) << commit;
    }
    EXPECT_EQ(this->namesIn(this->sandbox.root()), (std::set<std::string>{"data.mdb"}));
}

// Relative paths resolve against the current directory.
TYPED_TEST_P(FileSystemContract, RelativePathsFollowTheCurrentDirectory) {
    FileSystem& fs = this->fs();
    const std::string before = fs.currentDirectory();
    ASSERT_EQ(fs.setCurrentDirectory(this->sandbox.root()), 0u);
    const std::string current = fs.currentDirectory();
    EXPECT_TRUE(current == this->sandbox.root() || current == this->sandbox.root() + "\\") << current;
    EXPECT_EQ(fs.createDirectory("relative"), 0u);
    EXPECT_TRUE(fs.isDirectory(this->at("relative")));
    EXPECT_EQ(fs.createDirectory("relative\\inner"), 0u);
    EXPECT_TRUE(fs.isDirectory(this->at("relative\\inner")));
    EXPECT_EQ(fs.setCurrentDirectory("relative"), 0u);
    EXPECT_TRUE(fs.isDirectory("inner"));
    EXPECT_TRUE(fs.isDirectory("..\\relative"));
    EXPECT_EQ(fs.setCurrentDirectory(before), 0u);
}

// Windows takes a plain path only below 260 characters (248 for a folder being made); deeper ones
// work through the port, which hands them over in the \\?\ form. The current directory keeps
// its limit of 258 characters in any form: the port refuses a deeper one as Windows does (Wine
// takes any length, so the adapter refuses it itself).
TYPED_TEST_P(FileSystemContract, PathsBeyondThePlainLimitsWorkButTheCurrentDirectoryKeepsItsLimit) {
    FileSystem& fs = this->fs();
    std::vector<std::string> folders;
    std::string folder = this->sandbox.root();
    // Made one level at a time: one folder of exactly 252 characters (beyond the limit for a new
    // folder, within the current directory's), then one beyond every plain limit.
    const auto makeLevel = [&](std::size_t nameLength) {
        folder += "\\" + std::string(nameLength, static_cast<char>('a' + folders.size() % 26));
        const OsError made = fs.createDirectory(folder);
        folders.push_back(folder);
        return made;
    };
    while (folder.size() + 1 + 60 < 252) ASSERT_EQ(makeLevel(60), 0u) << folder.size() << " characters";
    ASSERT_EQ(makeLevel(252 - folder.size() - 1), 0u) << "a new folder of 252 characters";
    ASSERT_EQ(folder.size(), 252u);
    const std::string within = folder;
    ASSERT_EQ(makeLevel(60), 0u) << "a new folder of 313 characters";
    EXPECT_TRUE(fs.isDirectory(folder));

    const std::string file = folder + "\\vl_data.mdb";
    EXPECT_EQ(this->stage(file, "the clinic's", file_attr::kArchive), 0u);
    EXPECT_EQ(this->contentOf(file), "the clinic's");
    {
        const auto target = fs.openTargetFolder(folder);
        auto placed = target->stageFile("Velmora.exe");
        ASSERT_TRUE(placed) << placed.error();
        ASSERT_EQ((*placed)->write("program", 7), 0u);
        EXPECT_EQ((*placed)->commit({0x5A21, 0x6000}, file_attr::kArchive), 0u);
    }
    EXPECT_EQ(this->contentOf(folder + "\\Velmora.exe"), "program");
    EXPECT_EQ(fs.copyFile(file, folder + "\\copy.mdb"), 0u);
    EXPECT_EQ(fs.moveFile(folder + "\\copy.mdb", folder + "\\moved.mdb"), 0u);
    {
        auto replacement = fs.stageFile(file);
        ASSERT_TRUE(replacement) << replacement.error();
        ASSERT_EQ((*replacement)->write("template", 8), 0u);
        EXPECT_EQ((*replacement)->flush(), 0u);
        EXPECT_EQ((*replacement)
                      ->commitKeeping({0x5A21, 0x6000}, file_attr::kArchive, folder + "\\vl_data.2026-12-16_0930.mdb"),
                  0u);
    }
    EXPECT_EQ(this->contentOf(file), "template");
    EXPECT_EQ(this->contentOf(folder + "\\vl_data.2026-12-16_0930.mdb"), "the clinic's");
    EXPECT_EQ(this->namesIn(folder),
              (std::set<std::string>{"Velmora.exe", "moved.mdb", "vl_data.mdb", "vl_data.2026-12-16_0930.mdb"}));

    const std::string before = fs.currentDirectory();
    EXPECT_EQ(fs.setCurrentDirectory(within), 0u) << "252 characters";
    EXPECT_EQ(fs.setCurrentDirectory(folder), 206u) << "313 characters";
    EXPECT_EQ(fs.setCurrentDirectory(before), 0u);

    for (const char* name : {"Velmora.exe", "moved.mdb", "vl_data.mdb", "vl_data.2026-12-16_0930.mdb"})
        EXPECT_EQ(fs.deleteFile(folder + "\\" + name), 0u) << name;
    for (auto level = folders.rbegin(); level != folders.rend(); ++level)
        EXPECT_EQ(fs.removeDirectory(*level), 0u) << level->size() << " characters";
    EXPECT_TRUE(this->namesIn(this->sandbox.root()).empty());
}

REGISTER_TYPED_TEST_SUITE_P(
    FileSystemContract, ErrorNumbersForMissingAndWrongKindsOfPaths, FoldersAreMadeOneLevelAtATimeAndRemovedWhenEmpty,
    ListingGivesEveryKindOfEntryWithItsBits, APatternTakesOneWholeCharacterForEachQuestionMark,
    CopyWritesOverAnExistingFileAndKeepsTheSource, AMoveRenamesAFileButNeverReplacesOne, ReadingAtOffsetsStopsAtTheEnd,
    StagedFileReplacesItsTargetOnlyOnCommit, AnUncommittedStagedFileLeavesNothingBehind,
    TargetFolderWritesEachNameOnceWhateverItsSpelling, ReadOnlyFilesRefuseDeletionAndOverwriting,
    FilesListTheirBitsAsWindowsKeepsThem, ACommitKeepingABackupNeverLosesTheFileAtTheTarget,
    AFileHeldSharingReadingAndWritingCanBeReadButKeepsItsName, AStagedFileIsNamedAsOursAndHeldUntilItIsDone,
    RelativePathsFollowTheCurrentDirectory, PathsBeyondThePlainLimitsWorkButTheCurrentDirectoryKeepsItsLimit);

}  // namespace velmora::testing
