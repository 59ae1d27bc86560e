// One listing per target folder and in-place creation of free names (see the header).
#include "platform/win32/target_folder.h"

#include <windows.h>

#include <unordered_set>
#include <vector>

#include "platform/win32/file_system.h"
#include "platform/win32/file_writers.h"
#include "platform/win32/last_error.h"
#include "platform/win32/scoped_handle.h"
#include "platform/win32/system_path.h"
#include "platform/win32/text.h"

namespace velmora::win32 {

namespace {

// A name as the system compares file names: the same key for every spelling of it. A Win32
// path drops a name's trailing dots and spaces, so they are no part of it.
std::wstring nameKey(const std::wstring& name) {
    const std::wstring spelled = name.substr(0, name.find_last_not_of(L". ") + 1);
    if (spelled.empty()) return spelled;
    std::wstring key(spelled.size(), L'\0');
    const int length = LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, spelled.c_str(),
                                    static_cast<int>(spelled.size()), key.data(), static_cast<int>(key.size()));
    if (length <= 0) return spelled;
    key.resize(static_cast<std::size_t>(length));
    return key;
}

using NameSet = std::unordered_set<std::wstring>;

class Win32TargetFolder : public TargetFolder {
public:
    Win32TargetFolder(Win32FileSystem& fileSystem, std::string folder, std::shared_ptr<NameSet> taken)
        : TargetFolder(std::move(folder)),
          fileSystem_(fileSystem),
          taken_(std::move(taken)) {}

    bool contains(const std::string& name) override { return taken_->count(nameKey(widen(name))) != 0; }

    OsResult<std::unique_ptr<StagedFile>> stageFile(const std::string& name) override {
        const std::string path = pathOf(name);
        const std::wstring key = nameKey(widen(name));
        if (!taken_->count(key)) {
            const std::wstring target = SystemPath(path).wide();
            ScopedKernelHandle created(fileSystem_.calls().createFile(target.c_str(), GENERIC_WRITE, 0, nullptr,
                                                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
            if (created.valid()) {
                taken_->insert(key);
                std::weak_ptr<NameSet> names = taken_;
                return makeInPlaceNewFile(fileSystem_.calls(), target, std::move(created), [names, key] {
                    if (auto set = names.lock()) set->erase(key);
                });
            }
            const OsError error = lastError();
            if (error != os_error::kFileExists && error != os_error::kAlreadyExists) return osFailure(error);
            // Taken since the listing, or by a name the listing does not show (a short name).
            taken_->insert(key);
        }
        return fileSystem_.stageFile(path);
    }

private:
    Win32FileSystem& fileSystem_;
    std::shared_ptr<NameSet> taken_;
};

}  // namespace

std::unique_ptr<TargetFolder> openWin32TargetFolder(Win32FileSystem& fileSystem, const std::string& folder) {
    if (folder.empty()) return nullptr;
    const char last = folder.back();
    const auto entries = fileSystem.list(folder + (last == '\\' || last == '/' ? "*" : "\\*"));
    if (!entries) return nullptr;
    auto taken = std::make_shared<NameSet>();
    for (const DirectoryEntry& entry : *entries) taken->insert(nameKey(widen(entry.name)));
    return std::make_unique<Win32TargetFolder>(fileSystem, folder, std::move(taken));
}

}  // namespace velmora::win32
