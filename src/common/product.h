// The product's fixed names and its version, in the forms that must change together.
#pragma once

namespace velmora::product {

inline constexpr const char* kApplicationTitle = "Velmora 2006 Standard Edition Setup";
// The product as Windows' list of installed programs names it, and who publishes it (as the
// setup program's version information gives them).
inline constexpr const char* kProductName = "Velmora 2006 Standard Edition";
inline constexpr const char* kPublisher = "Velmora Software";
inline constexpr const char* kWindowCaption = "Velmora Setup";

inline constexpr int kMajorVersion = 2;
inline constexpr int kMinorVersion = 0;
inline constexpr int kReleaseNumber = 1;
inline constexpr int kBuildNumber = 23;
inline constexpr const char* kVersionText = "2.0.1.023";
inline constexpr const char* kCompletionDetails =
    "Velmora version 2.0.1.023 has successfully been installed on your system.";

// The archive's list of what to install, extracted first into the temp folder.
inline constexpr const char* kManifestName = "MainProgramList.txt";

// Names appended to a folder, each with its leading backslash.
inline constexpr const char* kArchiveName = "\\Setup.zip";
inline constexpr const char* kProgramFile = "\\Velmora.exe";
// The product's remover, in the Windows folder: the Uninstall link and Windows' list start it.
inline constexpr const char* kRemoverFile = "\\VLRemove.exe";
// The install run's working folder under the install directory; emptied and removed at the end.
inline constexpr const char* kTempFolderName = "\\temp";
// The practice database in the install directory.
inline constexpr const char* kDatabaseFile = "\\vl_data.mdb";

}  // namespace velmora::product
