// FormShow's update branch: reading the installed version and choosing the first page.
// TODO(host issue): not built yet; a found record leaves the wizard on its first page.
#include "wizard/main_form.h"

namespace velmora {

void TfmMain::ShowUpdateRoad() {}

}  // namespace velmora
