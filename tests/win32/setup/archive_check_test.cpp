// The start's archive check under Wine, on the real file system with BCrypt: a bound program goes
// on with the archive it was bound to and ends with exit code 8 at any other (the log saying why),
// and a program bound to no archive goes on without reading it.
#include <gtest/gtest.h>

#include <vector>

#include "common/error.h"
#include "common/exit_codes.h"
#include "common/product.h"
#include "platform/win32/bcrypt_sha256.h"
#include "platform/win32/file_system.h"
#include "setup/archive_check.h"
#include "support/scripted_driver.h"
#include "support/temp_folder.h"
#include "support/win32_test_files.h"
#include "support/zip_writer.h"

namespace velmora {
namespace {

class ArchiveCheck : public ::testing::Test {
protected:
    void SetUp() override {
        testing::ZipWriter zip;
        zip.add(testing::ZipEntry::file("MainProgramList.txt", "\tVelmora.exe\r\n").deflated().encrypted("pw"));
        archiveBytes_ = zip.bytes();
        ASSERT_TRUE(testing::writeTestFile(archive_, archiveBytes_));
        unzipper_.setFileName(archive_);
    }

    ArchiveBinding boundTo(const std::string& bytes) {
        win32::BcryptSha256 sha256;
        sha256.add(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        const TextResult<Sha256Digest> digest = sha256.finish();
        EXPECT_TRUE(digest) << digest.failure();
        ArchiveBinding binding;
        binding.state = ArchiveBinding::State::bound;
        if (digest) binding.digest = *digest;
        return binding;
    }

    // The exit code the check ended the program with; 0 when it went on.
    int check(const TextResult<ArchiveBinding>& binding) {
        log::SetupLog log([this](const std::string& line) { lines_.push_back(line); });
        try {
            checkArchiveBinding(binding, unzipper_, fileSystem_, program_, log, boxes_);
        } catch (const ProgramEnded& end) {
            return end.exitCode;
        }
        return 0;
    }

    std::string logged() const {
        std::string all;
        for (const std::string& line : lines_) all += line + "\n";
        return all;
    }

    testing::TempFolder folder_;
    std::string archive_ = folder_.file("Setup.zip");
    std::string program_ = folder_.file("Setup.exe");
    std::string archiveBytes_;
    win32::Win32FileSystem fileSystem_;
    zip::Unzipper unzipper_{fileSystem_};
    std::vector<std::string> lines_;
    testing::ScriptedDriver boxes_;
};

TEST_F(ArchiveCheck, TheArchiveItIsBoundToGoesOn) {
    EXPECT_EQ(check(boundTo(archiveBytes_)), 0) << logged();
    EXPECT_NE(logged().find("archive: \"" + archive_ + "\" is the archive this program is bound to (SHA-256 "),
              std::string::npos)
        << logged();
}

TEST_F(ArchiveCheck, AnyOtherArchiveEndsTheProgramWithItsExitCode) {
    EXPECT_EQ(check(boundTo(archiveBytes_ + "another build")), kExitArchiveMismatch);
    EXPECT_NE(logged().find("archive: refused: The archive \"" + archive_ + "\" is not the one \"" + program_ +
                            "\" was built with (changed or replaced): its SHA-256 is "),
              std::string::npos)
        << logged();
    EXPECT_NE(logged().find(". Nothing was installed."), std::string::npos) << logged();
    ASSERT_EQ(boxes_.dialogs().size(), 1u);
    EXPECT_EQ(boxes_.dialogs()[0].caption, product::kApplicationTitle);
    EXPECT_NE(logged().find("archive: refused: " + boxes_.dialogs()[0].text), std::string::npos) << logged();

    lines_.clear();
    EXPECT_EQ(check(textFailure("its binding block holds an unknown state")), kExitArchiveMismatch);
    EXPECT_NE(logged().find("Setup cannot read the archive binding in \"" + program_ +
                            "\": its binding block holds "
                            "an unknown state. Nothing was installed."),
              std::string::npos)
        << logged();
}

TEST_F(ArchiveCheck, AProgramBoundToNoArchiveGoesOnAsItAlwaysDid) {
    ArchiveBinding unbound;
    unbound.state = ArchiveBinding::State::unbound;
    EXPECT_EQ(check(unbound), 0);
    EXPECT_NE(logged().find("this program is bound to no archive"), std::string::npos) << logged();
}

// No archive could be opened (FormCreate told why): there is nothing to check, and nothing that
// appears there later is ever read, as the reader does not open it again.
TEST_F(ArchiveCheck, WithNoArchiveOpenThereIsNothingToCheck) {
    unzipper_.setFileName("");
    EXPECT_EQ(check(boundTo(archiveBytes_ + "another build")), 0);
    EXPECT_EQ(logged(), "");
}

}  // namespace
}  // namespace velmora
