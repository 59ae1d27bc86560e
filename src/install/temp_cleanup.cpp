// Emptying and removing the temp folder under the install directory.
// TODO(host issue): not built yet.
#include "wizard/main_form.h"

namespace velmora {

void TfmMain::ClearTempFolder() {}

}  // namespace velmora
