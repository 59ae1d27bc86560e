// The FileSystem contract for links (junctions, symbolic links, mount points): one body of tests
// run on the in-memory file system (natively) and on the Win32 adapter (under Wine, with Unix
// links), and the rule that finds them (platform/link_check.h) on both.
//
// The Sandbox type is the FileSystem contract's (support/file_system_contract.h), whose helpers
// these tests use, and also gives:
//   void makeLink(const std::string& path, const std::string& target, bool folder);
//   bool followsLinksAsWineDoes();  // true under Wine, which follows a link at the end of a path
//                                   // where Windows takes the link itself (see the cases)
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/ascii.h"
#include "platform/file_system.h"
#include "platform/link_check.h"
#include "support/file_system_contract.h"

namespace velmora::testing {

// The FileSystem contract's helpers, on a scene with links.
template <typename Sandbox>
class FileSystemLinkContract : public FileSystemContract<Sandbox> {
protected:
    // real\f.txt, real\sub, plain\inner.txt; dlink -> real, flink.txt -> real\f.txt.
    FileSystemLinkContract() {
        this->sandbox.makeFolder(this->at("real"));
        this->sandbox.makeFolder(this->at("real\\sub"));
        this->sandbox.writeFile(this->at("real\\f.txt"), "real");
        this->sandbox.makeFolder(this->at("plain"));
        this->sandbox.writeFile(this->at("plain\\inner.txt"), "inner");
        this->sandbox.makeLink(this->at("dlink"), this->at("real"), true);
        this->sandbox.makeLink(this->at("flink.txt"), this->at("real\\f.txt"), false);
    }

    OsError stage(const std::string& target, const std::string& content) {
        return FileSystemContract<Sandbox>::stage(target, content, file_attr::kArchive);
    }
};

TYPED_TEST_SUITE_P(FileSystemLinkContract);

// Windows gives a link its own bit and opens it where it leads; Wine gives a link to a file
// neither that bit nor its own final path, and the rule finds it all the same by the final path.
TYPED_TEST_P(FileSystemLinkContract, TheRuleFindsEveryLinkAndNothingElse) {
    FileSystem& fs = this->fs();
    const std::string root = this->sandbox.root();
    struct Case {
        const char* what;
        std::function<std::optional<FoundLink>()> find;
        std::string link;  // the link it must find; empty for none
    };
    const std::vector<Case> cases = {
        {"a plain folder", [&] { return linkAt(fs, this->at("plain")); }, ""},
        {"a plain folder named in other letters", [&] { return linkAt(fs, this->at("PLAIN")); }, ""},
        {"a plain file", [&] { return linkAt(fs, this->at("plain\\inner.txt")); }, ""},
        {"nothing there", [&] { return linkAt(fs, this->at("missing")); }, ""},
        {"a link to a folder", [&] { return linkAt(fs, this->at("dlink")); }, this->at("dlink")},
        {"a link to a file", [&] { return linkAt(fs, this->at("flink.txt")); }, this->at("flink.txt")},
        {"a file behind a link to a folder", [&] { return firstLinkBelow(fs, root, this->at("dlink\\f.txt")); },
         this->at("dlink")},
        {"a folder yet to be made behind a link",
         [&] { return firstLinkBelow(fs, root, this->at("dlink\\missing\\deeper")); }, this->at("dlink")},
        {"a way back through a link", [&] { return firstLinkBelow(fs, root, this->at("plain\\..\\dlink\\sub")); },
         this->at("dlink")},
        {"plain all the way", [&] { return firstLinkBelow(fs, root, this->at("plain\\inner.txt")); }, ""},
        {"the root taken as given", [&] { return firstLinkBelow(fs, this->at("dlink"), this->at("dlink\\sub")); }, ""},
        {"a path not below the root", [&] { return firstLinkBelow(fs, this->at("pla"), this->at("plain\\x")); }, ""},
    };
    for (const Case& c : cases) {
        const std::optional<FoundLink> found = c.find();
        EXPECT_EQ(found ? found->path : std::string(), c.link) << c.what;
    }
    // Where a link leads, for the log.
    const auto toFolder = linkAt(fs, this->at("dlink"));
    ASSERT_TRUE(toFolder.has_value());
    EXPECT_TRUE(ascii::equalIgnoringCase(toFolder->leadsTo, this->at("real"))) << toFolder->leadsTo;

    const auto folderBits = fs.inspect(this->at("dlink"));
    ASSERT_TRUE(folderBits.ok());
    EXPECT_EQ(folderBits->attributes & (file_attr::kDirectory | file_attr::kReparsePoint),
              file_attr::kDirectory | file_attr::kReparsePoint);
    const auto fileBits = fs.inspect(this->at("flink.txt"));
    ASSERT_TRUE(fileBits.ok());
    EXPECT_EQ((fileBits->attributes & file_attr::kReparsePoint) != 0, !this->sandbox.followsLinksAsWineDoes());
}

// What the system does with a link where the run does not look first: it writes through a link
// on the way to a file (which is why the run looks), and a commit replaces a link at its target
// as a file, never what it leads to.
TYPED_TEST_P(FileSystemLinkContract, EachCallTakesALinkAsWindowsDoes) {
    FileSystem& fs = this->fs();
    EXPECT_EQ(this->stage(this->at("dlink\\new.txt"), "through"), 0u);
    EXPECT_EQ(this->contentOf(this->at("real\\new.txt")), "through") << "written where the link leads";
    EXPECT_EQ(fs.createDirectory(this->at("dlink")), os_error::kAlreadyExists);
    EXPECT_TRUE(fs.isDirectory(this->at("dlink")));
    EXPECT_EQ(fs.deleteFile(this->at("dlink")), os_error::kAccessDenied);

    EXPECT_EQ(this->stage(this->at("flink.txt"), "replaced"), 0u);
    EXPECT_EQ(this->contentOf(this->at("flink.txt")), "replaced");
    EXPECT_EQ(this->contentOf(this->at("real\\f.txt")), "real") << "the file the link led to is untouched";
    EXPECT_FALSE(linkAt(fs, this->at("flink.txt")).has_value()) << "a plain file now";

    // Windows deletes a link itself and leaves what it leads to; Wine deletes the file a link
    // leads to and refuses to remove a link to a folder that holds anything. The run therefore
    // never deletes or removes a link.
    if (this->sandbox.followsLinksAsWineDoes()) return;
    this->sandbox.makeLink(this->at("flink2.txt"), this->at("real\\f.txt"), false);
    EXPECT_EQ(fs.deleteFile(this->at("flink2.txt")), 0u);
    EXPECT_FALSE(fs.exists(this->at("flink2.txt")));
    EXPECT_EQ(this->contentOf(this->at("real\\f.txt")), "real");
    EXPECT_EQ(fs.removeDirectory(this->at("dlink")), 0u);
    EXPECT_FALSE(fs.exists(this->at("dlink")));
    EXPECT_TRUE(fs.isDirectory(this->at("real\\sub")));
}

REGISTER_TYPED_TEST_SUITE_P(FileSystemLinkContract, TheRuleFindsEveryLinkAndNothingElse,
                            EachCallTakesALinkAsWindowsDoes);

}  // namespace velmora::testing
