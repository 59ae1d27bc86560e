// The install-directory step (SettleInstallDir with CreateFolderPath) as one table of cases, run
// on the in-memory file system and, under Wine, on the real one. The Sandbox type is the one the
// FileSystem contract uses (support/file_system_contract.h).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/product.h"
#include "platform/fakes/fake_registry.h"
#include "support/forwarding_file_system.h"
#include "support/scripted_driver.h"
#include "support/stand_in_services.h"
#include "ui/application.h"
#include "wizard/main_form.h"

namespace velmora::testing {

// Forwards to another file system and notes every folder creation it is asked for.
class CreationRecorder : public ForwardingFileSystem {
public:
    using ForwardingFileSystem::ForwardingFileSystem;
    std::vector<std::string> created;  // every createDirectory path, in order, made or not

    OsError createDirectory(const std::string& path) override {
        created.push_back(path);
        return inner_.createDirectory(path);
    }
};

// How a case must end. Accepted and Declined each match an InstallDirOutcome value; Failed has
// none, because the step then ends without returning an outcome and shows an error box.
enum class Settled { Accepted, Declined, Failed };

// One case. Paths may hold "<R>" for the sandbox folder and "<r>" for the same folder without
// its drive (a path from the root of the current drive).
struct InstallDirCase {
    const char* what;
    // Folders are made before the files below, so a file may lie inside one of them.
    std::vector<const char*> folders;  // present before
    std::vector<const char*> files;    // present before
    const char* defaultDir;
    const char* typed;
    std::optional<DialogAnswer> answer;  // nullopt: no question may come
    Settled settled;
    // Attempts count whether or not they succeed, and levels that already exist are left out: with
    // only <R> present, <R>\a\b\Velmora gives <R>\a, <R>\a\b and <R>\a\b\Velmora.
    std::vector<const char*> creations;  // the folder creations asked for, in order
};

template <typename Sandbox>
class InstallDirContract : public ::testing::Test {
protected:
    // Replaces each marker until none is found. The search restarts at the beginning after every
    // replacement, so a root that itself contained a marker would loop forever. The root must
    // begin with a drive letter and colon, since substr(2) cuts those two characters: with the
    // root C:\box, "<r>\lead" becomes "\box\lead".
    static std::string expand(Sandbox& sandbox, const std::string& text) {
        const std::string root = sandbox.root();
        std::string out = text;
        for (const auto& [marker, value] : {std::pair<std::string, std::string>{"<R>", root},
                                            std::pair<std::string, std::string>{"<r>", root.substr(2)}})
            for (auto at = out.find(marker); at != std::string::npos; at = out.find(marker))
                out.replace(at, marker.size(), value);
        return out;
    }

    // Runs the case in a sandbox of its own.
    static void run(const InstallDirCase& c) {
        Sandbox sandbox;
        auto expand = [&sandbox](const std::string& text) { return InstallDirContract::expand(sandbox, text); };
        for (const char* folder : c.folders) sandbox.makeFolder(expand(folder));
        for (const char* file : c.files) sandbox.writeFile(expand(file), "not a folder");
        // Relative and root-relative paths resolve against the sandbox (and its drive).
        ASSERT_EQ(sandbox.fileSystem().setCurrentDirectory(sandbox.root()), 0u);

        CreationRecorder recorder(sandbox.fileSystem());
        fakes::FakeRegistry registry;
        StandInServices standIns;  // no database is opened here
        Services services = standIns.over(recorder, registry, sandbox.fileHolders());
        testing::ScriptedDriver driver;
        ui::Application application{driver, driver};
        application.setTitle(product::kApplicationTitle);
        TfmMain form(application, services);
        driver.attach(application, form);
        form.pcSetup.setActivePage(form.tsInstallDir);
        form.FDefaultInstallDir = expand(c.defaultDir);
        form.FInstallDir = "unchanged";
        form.FNextPage = kInstallDirPage;
        form.edInstallDir.setText(expand(c.typed));
        if (c.answer) driver.answerNext(*c.answer);

        std::optional<InstallDirOutcome> outcome;
        application.runHandler([&] { outcome = form.SettleInstallDir(); });

        const std::string typed = expand(c.typed);
        std::vector<testing::ShownDialog> boxes = driver.dialogs();
        if (c.answer) {
            ASSERT_FALSE(boxes.empty()) << c.what << ": no question";
            EXPECT_EQ(boxes[0].kind, DialogKind::Confirmation) << c.what;
            EXPECT_EQ(boxes[0].caption, "Confirm") << c.what;
            EXPECT_EQ(boxes[0].text, "Directory does not exist. Create it?") << c.what;
            boxes.erase(boxes.begin());
        }
        switch (c.settled) {
            case Settled::Accepted:
                EXPECT_EQ(outcome, InstallDirOutcome::Accepted) << c.what;
                EXPECT_EQ(form.FInstallDir, typed) << c.what;
                EXPECT_EQ(form.FNextPage, kInstallFilesPage) << c.what;
                EXPECT_TRUE(sandbox.fileSystem().isDirectory(typed)) << c.what;
                EXPECT_TRUE(boxes.empty()) << c.what;
                break;
            case Settled::Declined:
            case Settled::Failed:
                EXPECT_EQ(outcome,
                          c.settled == Settled::Declined ? std::optional(InstallDirOutcome::Declined) : std::nullopt)
                    << c.what;
                EXPECT_EQ(form.FInstallDir, "unchanged") << c.what;
                EXPECT_EQ(form.FNextPage, kInstallDirPage) << c.what;
                if (c.settled == Settled::Declined) {
                    EXPECT_TRUE(boxes.empty()) << c.what;
                } else {
                    ASSERT_EQ(boxes.size(), 1u) << c.what;
                    EXPECT_EQ(boxes[0].kind, DialogKind::Error) << c.what;
                    EXPECT_EQ(boxes[0].caption, product::kApplicationTitle) << c.what;
                    EXPECT_EQ(boxes[0].text, ui::withFullStop("Cannot create " + typed)) << c.what;
                }
                break;
        }
        std::vector<std::string> expected;
        for (const char* path : c.creations) expected.push_back(expand(path));
        EXPECT_EQ(recorder.created, expected) << c.what;
    }
};

TYPED_TEST_SUITE_P(InstallDirContract);

// Typed as the optional itself so that it can fill the answer field directly; inline lets several
// sources include this header and share one object.
inline const std::optional<DialogAnswer> kNoQuestion = std::nullopt;

// The default folder needs no question; any other text (a change of letter case included) does,
// unless it names a folder already; only Yes counts.
TYPED_TEST_P(InstallDirContract, TheDefaultIsMadeWithoutAQuestionATypedFolderOnlyAfterYes) {
    const std::vector<InstallDirCase> cases = {
        {"default unchanged, folder present",
         {"<R>\\Velmora"},
         {},
         "<R>\\Velmora",
         "<R>\\Velmora",
         kNoQuestion,
         Settled::Accepted,
         {}},
        {"default unchanged, folder and parents missing",
         {},
         {},
         "<R>\\a\\b\\Velmora",
         "<R>\\a\\b\\Velmora",
         kNoQuestion,
         Settled::Accepted,
         {"<R>\\a", "<R>\\a\\b", "<R>\\a\\b\\Velmora"}},
        {"default changed in letter case only, answer No",
         {},
         {},
         "<R>\\a\\Velmora",
         "<R>\\a\\VELMORA",
         DialogAnswer::No,
         Settled::Declined,
         {}},
        {"typed path of an existing folder",
         {"<R>\\Other"},
         {},
         "<R>\\Velmora",
         "<R>\\Other",
         kNoQuestion,
         Settled::Accepted,
         {}},
        {"typed path of a missing folder, answer Yes",
         {},
         {},
         "<R>\\Velmora",
         "<R>\\x\\y",
         DialogAnswer::Yes,
         Settled::Accepted,
         {"<R>\\x", "<R>\\x\\y"}},
        {"typed path of a missing folder, answer No",
         {},
         {},
         "<R>\\Velmora",
         "<R>\\x\\y",
         DialogAnswer::No,
         Settled::Declined,
         {}},
        {"typed path of a missing folder, box closed",
         {},
         {},
         "<R>\\Velmora",
         "<R>\\x",
         DialogAnswer::Closed,
         Settled::Declined,
         {}},
    };
    for (const InstallDirCase& c : cases) this->run(c);
}

TYPED_TEST_P(InstallDirContract, AFolderThatCannotBeMadeIsReportedWithItsPath) {
    const std::vector<InstallDirCase> cases = {
        {"a file with the default's name",
         {},
         {"<R>\\Velmora"},
         "<R>\\Velmora",
         "<R>\\Velmora",
         kNoQuestion,
         Settled::Failed,
         {"<R>\\Velmora"}},
        {"a file with the typed name, answer Yes",
         {},
         {"<R>\\file"},
         "<R>\\Velmora",
         "<R>\\file",
         DialogAnswer::Yes,
         Settled::Failed,
         {"<R>\\file"}},
        {"a file where a parent level should be",
         {},
         {"<R>\\file"},
         "<R>\\Velmora",
         "<R>\\file\\Velmora",
         DialogAnswer::Yes,
         Settled::Failed,
         {"<R>\\file", "<R>\\file\\Velmora"}},
        {"a drive that does not exist, answer Yes",
         {},
         {},
         "<R>\\Velmora",
         "Q:\\Velmora\\Setup",
         DialogAnswer::Yes,
         Settled::Failed,
         {"Q:\\Velmora", "Q:\\Velmora\\Setup"}},
        {"an empty edit box, answer Yes", {}, {}, "<R>\\Velmora", "", DialogAnswer::Yes, Settled::Failed, {""}},
    };
    for (const InstallDirCase& c : cases) this->run(c);
}

// Relative, root-relative and network paths, and a trailing backslash.
TYPED_TEST_P(InstallDirContract, PathsOfEveryShapeAreMadeWhereTheyPoint) {
    const std::vector<InstallDirCase> cases = {
        {"a relative path, from the current folder",
         {},
         {},
         "<R>\\Velmora",
         "rel\\sub",
         DialogAnswer::Yes,
         Settled::Accepted,
         {"rel", "rel\\sub"}},
        {"a typed path ending in a backslash",
         {},
         {},
         "<R>\\Velmora",
         "<R>\\t\\",
         DialogAnswer::Yes,
         Settled::Accepted,
         {"<R>\\t", "<R>\\t\\"}},
        {"the default ending in a backslash",
         {},
         {},
         "<R>\\d\\",
         "<R>\\d\\",
         kNoQuestion,
         Settled::Accepted,
         {"<R>\\d", "<R>\\d\\"}},
        {"a path from the root of the current drive",
         {},
         {},
         "<R>\\Velmora",
         "<r>\\lead\\Velmora",
         DialogAnswer::Yes,
         Settled::Accepted,
         {"<r>\\lead", "<r>\\lead\\Velmora"}},
        {"the default from the root of the current drive",
         {},
         {},
         "<r>\\Velmora",
         "<r>\\Velmora",
         kNoQuestion,
         Settled::Accepted,
         {"<r>\\Velmora"}},
        // The server and share are never created: only the levels below them are tried.
        {"a network path that cannot be reached",
         {},
         {},
         "<R>\\Velmora",
         "\\\\velmora-nohost\\share\\Velmora\\sub",
         DialogAnswer::Yes,
         Settled::Failed,
         {"\\\\velmora-nohost\\share\\Velmora", "\\\\velmora-nohost\\share\\Velmora\\sub"}},
    };
    for (const InstallDirCase& c : cases) this->run(c);
}

// A new TYPED_TEST_P must be added to this list as well. The tests run once a source file
// instantiates the suite with a Sandbox type.
REGISTER_TYPED_TEST_SUITE_P(InstallDirContract, TheDefaultIsMadeWithoutAQuestionATypedFolderOnlyAfterYes,
                            AFolderThatCannotBeMadeIsReportedWithItsPath, PathsOfEveryShapeAreMadeWhereTheyPoint);

}  // namespace velmora::testing
