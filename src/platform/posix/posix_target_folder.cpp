// One listing per target folder, keyed letter case aside (see the header).
#include "platform/posix/posix_target_folder.h"

#include <functional>
#include <unordered_set>

#include "common/ascii.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/posix_names.h"
#include "platform/posix/posix_support.h"

namespace velmora::posix {

namespace {

using NameKeys = std::unordered_set<std::string>;

class PosixTargetFolder : public TargetFolder {
public:
    PosixTargetFolder(std::string folder, std::string nativeFolder, std::shared_ptr<NameKeys> taken,
                      std::uint32_t& stagedCounter)
        : TargetFolder(std::move(folder)),
          nativeFolder_(std::move(nativeFolder)),
          taken_(std::move(taken)),
          stagedCounter_(stagedCounter) {}

    bool contains(const std::string& name) override { return taken_->count(ascii::toUpper(name)) != 0; }

    OsResult<std::unique_ptr<StagedFile>> stageFile(const std::string& name) override {
        const std::string key = ascii::toUpper(name);
        const std::string path = nativeFolder_ + "/" + name;
        if (taken_->count(key)) return createStagedFile(spelledAsOnDisk(path), stagedCounter_);
        std::weak_ptr<NameKeys> names = taken_;
        auto staged = createStagedFile(path, stagedCounter_, [names, key] {
            if (auto keys = names.lock()) keys->erase(key);
        });
        if (staged) taken_->insert(key);
        return staged;
    }

private:
    std::string nativeFolder_;  // spelled as on the disk, without a trailing "/"
    std::shared_ptr<NameKeys> taken_;
    std::uint32_t& stagedCounter_;
};

}  // namespace

std::unique_ptr<TargetFolder> openPosixTargetFolder(const std::string& folder, std::uint32_t& stagedCounter) {
    std::string native = diskPath(folder);
    while (native.size() > 1 && native.back() == '/') native.pop_back();
    if (native.empty()) return nullptr;
    const UniqueDir dir(::opendir(native.c_str()));
    if (!dir) return nullptr;
    auto taken = std::make_shared<NameKeys>();
    while (const dirent* item = ::readdir(dir.get())) taken->insert(ascii::toUpper(item->d_name));
    if (native == "/") native.clear();  // names are joined with their own "/"
    return std::make_unique<PosixTargetFolder>(folder, std::move(native), std::move(taken), stagedCounter);
}

}  // namespace velmora::posix
