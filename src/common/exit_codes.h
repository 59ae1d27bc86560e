// The exit codes of Setup.exe (documented in docs/using-setup.md), for every layer that ends the
// program.
#pragma once

namespace velmora {

inline constexpr int kExitCompleted = 0;        // the installation completed whole (or the wizard was closed)
inline constexpr int kExitCannotStart = 1;      // e.g. a bad switch
inline constexpr int kExitCancelled = 2;        // cancelled before the end
inline constexpr int kExitFatal = 3;            // ended at once after a fatal error
inline constexpr int kExitStuck = 4;            // an error left the wizard on a page it cannot pass
inline constexpr int kExitNothingToUpdate = 5;  // "Nothing to Update"
inline constexpr int kExitUpdatePage = 6;       // the update page was reached
inline constexpr int kExitPartlyInstalled = 7;  // completed, but parts failed (an unattended run only)
inline constexpr int kExitArchiveMismatch = 8;  // the archive is not the one Setup.exe is bound to
// Another setup of the product is running on the machine: this one installed nothing. Windows
// Installer's ERROR_INSTALL_ALREADY_RUNNING, which deployment tools retry later by themselves.
inline constexpr int kExitAnotherSetupRunning = 1618;

}  // namespace velmora
