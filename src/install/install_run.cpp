// The install run.
// TODO(install issue): not built yet.
#include "wizard/main_form.h"

namespace velmora {

void TfmMain::RunInstallation() {}

}  // namespace velmora
