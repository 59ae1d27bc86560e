// The install-directory step: settling the typed folder, and Browse.
// TODO(host issue): the folder test, creation and question; until then every text is accepted.
#include "wizard/main_form.h"

namespace velmora {

InstallDirOutcome TfmMain::SettleInstallDir() {
    FInstallDir = edInstallDir.text();
    FNextPage = kInstallFilesPage;
    return InstallDirOutcome::Accepted;
}

void TfmMain::btBrowseClick() {}

}  // namespace velmora
