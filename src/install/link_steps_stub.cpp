// Placeholder until the link and registration steps land.
#include "install/link_steps.h"

namespace velmora {

void MakeShortcut(ShellLinks&, const std::string&, const std::string&) {}
void MakeStartupLink(TfmMain&) {}
void MakeDesktopLinks(TfmMain&) {}
void MakeProgramGroup(TfmMain&) {}
void RegisterComponents(TfmMain&) {}

}  // namespace velmora
