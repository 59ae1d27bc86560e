// The product's fixed names and its version, in the forms that must change together.
#pragma once

namespace velmora::product {

inline constexpr const char* kApplicationTitle = "Velmora 2006 Standard Edition Setup";
inline constexpr const char* kWindowCaption = "Velmora Setup";

inline constexpr int kMajorVersion = 2;
inline constexpr int kMinorVersion = 0;
inline constexpr int kReleaseNumber = 1;
inline constexpr int kBuildNumber = 23;
inline constexpr const char* kVersionText = "2.0.1.023";
inline constexpr const char* kCompletionDetails =
    "Velmora version 2.0.1.023 has successfully been installed on your system.";

inline constexpr const char* kArchiveName = "\\Setup.zip";
inline constexpr const char* kProgramFile = "\\Velmora.exe";

}  // namespace velmora::product
