// The install-directory step: settling the typed folder (test, question, creation), and Browse.
#include "host/folder_path.h"
#include "wizard/main_form.h"

namespace velmora {

namespace {

constexpr const char* kCreateQuestion = "Directory does not exist. Create it?";
constexpr const char* kBrowseTitle = "Velmora Installation Path";

}  // namespace

InstallDirOutcome TfmMain::SettleInstallDir() {
    // The text exactly as typed: not trimmed, not made absolute, no backslash added or removed.
    const std::string typed = edInstallDir.text();
    FileSystem& fileSystem = services_.fileSystem;
    if (!fileSystem.isDirectory(typed)) {
        // The default folder is the program's own proposal: it is made without a question. Any
        // other text (a change of letter case included) needs the user's Yes.
        if (typed != FDefaultInstallDir) {
            const DialogAnswer answer = application_.messageDialog(DialogKind::Confirmation, kCreateQuestion);
            if (answer != DialogAnswer::Yes) return InstallDirOutcome::Declined;
        }
        CreateFolderPath(fileSystem, typed);  // raises "Cannot create <path>"
    }
    FInstallDir = typed;
    FNextPage = kInstallFilesPage;
    return InstallDirOutcome::Accepted;
}

void TfmMain::btBrowseClick() {
    // Nothing is handed to the dialog: it reopens on the item last confirmed in it, not on the
    // edit box's text. Browse neither tests nor creates anything.
    if (auto chosen = application_.dialogs().browseForFolder(kBrowseTitle)) edInstallDir.setText(*chosen);
}

}  // namespace velmora
