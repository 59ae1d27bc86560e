// A test's own folder under the system's temp folder, made under a name of its own and removed
// with all it holds when the test ends: one helper for the native tests and the Windows tests.
// Made and removed through std::filesystem, not through a port under test, so that a fault of
// the port cannot hide behind its own set-up.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace velmora::testing {

// UTF-8 text of a path and back: std::filesystem's narrow strings use the ANSI code page on
// Windows, which would garble other characters.
inline std::string utf8Path(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}
inline std::filesystem::path pathFromUtf8(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

// Removes `folder` and everything in it; best effort, as a test's clean-up. Every entry is made
// writable first: Windows deletes no read-only file or folder, and neither system lets a user
// other than root remove an entry from a folder it may not write. Links are removed, never
// followed.
inline void removeTree(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, error);
    std::vector<fs::path> children;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        children.push_back(entry->path());
    for (const fs::path& child : children) {
        const fs::file_status status = fs::symlink_status(child, error);
        if (fs::is_directory(status)) {
            removeTree(child);
            continue;
        }
        if (!fs::is_symlink(status)) fs::permissions(child, fs::perms::owner_write, fs::perm_options::add, error);
        fs::remove(child, error);
    }
    // A program that a test started may have just ended with its current directory in here, and
    // Wine lets go of that a moment after the process has ended.
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (fs::remove(folder, error) || !fs::exists(fs::symlink_status(folder, error))) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

class TempFolder {
public:
    // Makes "<temp>/velmora-<purpose>-<random>-<n>"; raises std::runtime_error when it cannot.
    // The random part: process ids come round again, and a folder that an earlier run could not
    // remove may still be there.
    explicit TempFolder(const std::string& purpose = "test") {
        namespace fs = std::filesystem;
        static std::atomic<unsigned> counter{0};
        std::error_code error;
        previousCurrent_ = fs::current_path(error);
        const fs::path base = fs::temp_directory_path(error);
        if (error) throw std::runtime_error("no temp folder: " + error.message());
        const auto seed = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
        std::mt19937 random(seed ^ std::random_device{}());
        for (int attempt = 0; attempt < 100; ++attempt) {
            const fs::path candidate = base / pathFromUtf8("velmora-" + purpose + "-" + std::to_string(random()) + "-" +
                                                           std::to_string(++counter));
            if (fs::create_directory(candidate, error)) {
                location_ = candidate;
                path_ = utf8Path(candidate);
                return;
            }
            if (error) throw std::runtime_error("cannot make " + utf8Path(candidate) + ": " + error.message());
        }
        throw std::runtime_error("no free name for a temporary folder under " + utf8Path(base));
    }
    ~TempFolder() {
        // The code under test may have left the current directory inside, and a current
        // directory cannot be removed.
        std::error_code ignored;
        std::filesystem::current_path(previousCurrent_, ignored);
        removeTree(location_);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder's path in UTF-8 (with "\" on Windows), absolute, without a trailing separator.
    const std::string& path() const { return path_; }
    const std::filesystem::path& location() const { return location_; }
    // The UTF-8 path of an entry in the folder.
    std::string file(const std::string& name) const { return utf8Path(location_ / pathFromUtf8(name)); }

private:
    std::filesystem::path location_;
    std::string path_;
    std::filesystem::path previousCurrent_;
};

}  // namespace velmora::testing
