// The archive password as the program starts.
#include "host/archive_password.h"

#include "common/settings.h"

namespace velmora {

namespace {

TextFailure cannotRead(const FileSystem& fileSystem, const std::string& path, OsError error) {
    return textFailure("Setup cannot read its settings file \"" + path + "\": " + fileSystem.describeError(error) +
                       " (" + std::to_string(error.code()) + ")");
}

ArchivePassword noPassword(const std::string& path, const char* why) {
    return {"", PasswordSource::none, "no archive password: the settings file \"" + path + "\" " + why};
}

}  // namespace

TextResult<ArchivePassword> loadArchivePassword(FileSystem& fileSystem,
                                                const std::optional<std::string>& environmentValue,
                                                const std::string& settingsPath) {
    if (environmentValue) return ArchivePassword{*environmentValue, PasswordSource::environment, ""};
    const auto opened = fileSystem.openForReading(settingsPath);
    if (!opened) {
        if (opened.error() == os_error::kFileNotFound || opened.error() == os_error::kPathNotFound)
            return noPassword(settingsPath, "is missing");
        return cannotRead(fileSystem, settingsPath, opened.error());
    }
    InputFile& file = **opened;
    if (file.size() > kSettingsFileLimit)
        return textFailure("Setup's settings file \"" + settingsPath + "\" is larger than 64 KiB (" +
                           std::to_string(file.size()) + " bytes): it is not read");
    std::string text(static_cast<std::size_t>(file.size()), '\0');
    const OsResult<std::size_t> read = file.readAt(0, text.data(), text.size());
    if (!read) return cannotRead(fileSystem, settingsPath, read.error());
    text.resize(*read);
    std::optional<std::string> value = iniValue(text, "Setup", "ArchivePassword");
    if (!value) return noPassword(settingsPath, "gives no ArchivePassword in [Setup]");
    return ArchivePassword{std::move(*value), PasswordSource::settingsFile, ""};
}

}  // namespace velmora
