// An in-memory Windows machine's file system.
#include "platform/memory/memory_file_system.h"

#include <algorithm>
#include <cstring>

#include "common/ascii.h"
#include "common/wildcard.h"
#include "platform/long_paths.h"
#include "platform/staged_file_name.h"

namespace velmora::memory {

namespace {

// Keeps files and folders in one flat map, from the upper-cased absolute path to a node, and
// answers file calls from it with Win32 error numbers. An operation first resolves its path to
// absolute form, then checks it, then looks up or changes the node, and the order of the checks
// decides which error the caller sees. A staged file gathers its bytes outside the map and enters
// them only at commit, through a reference to the file system, which must therefore outlive it.
// Locks and fault hooks are consulted at the time of each call, so a test can change them between
// calls.
constexpr OsError kBadNetPath = 53;

// Relies on the form absolute gives: a root such as "C:\" has three characters, and the shortest
// other path, "C:\a", has four.
bool isRoot(const std::string& absolutePath) { return absolutePath.size() == 3; }

// A file's bits as Windows lists them: "normal" (0x80) only when the file has no other bit, and
// then never 0. (Wine lists such a file as 0x20.) The scene-setting helpers may give bits that
// only the system sets, such as compressed.
std::uint32_t fileBits(std::uint32_t bits) {
    // Both bits are cleared first, so "normal" cannot survive beside another bit: 0x80 with 0x20
    // gives 0x20, while 0x80 alone falls to 0 and comes back as 0x80.
    bits &= ~(file_attr::kDirectory | file_attr::kNormal);
    return bits ? bits : file_attr::kNormal;
}

std::string parentOf(const std::string& absolutePath) {
    const auto slash = absolutePath.find_last_of('\\');
    // A root keeps its backslash, because that is how its key is stored: "C:\a" gives "C:\", while
    // "C:\a\b" gives "C:\a". The parent of a root is the root itself.
    if (slash == 2) return absolutePath.substr(0, 3);
    return absolutePath.substr(0, slash);
}

std::string leafOf(const std::string& absolutePath) { return absolutePath.substr(absolutePath.find_last_of('\\') + 1); }

class MemoryInputFile : public InputFile {
public:
    explicit MemoryInputFile(std::string content) : content_(std::move(content)) {}
    std::uint64_t size() const override { return content_.size(); }
    OsResult<std::size_t> readAt(std::uint64_t offset, void* buffer, std::size_t length) override {
        if (offset >= content_.size()) return std::size_t{0};
        const std::size_t n = std::min<std::size_t>(length, content_.size() - offset);
        std::memcpy(buffer, content_.data() + offset, n);
        return n;
    }

private:
    std::string content_;  // a snapshot: the machine has no concurrent writers
};

}  // namespace

// A staged file is a node under its temporary name from the start, held open without sharing
// (it cannot be opened, deleted or renamed by anyone else) until it is committed or abandoned.
class MemoryStagedFile : public StagedFile {
public:
    MemoryStagedFile(MemoryFileSystem& fs, std::string target, std::string temporary)
        : fs_(fs),
          target_(std::move(target)),
          temporary_(std::move(temporary)) {
        fs_.nodes_[MemoryFileSystem::key(temporary_)] = {leafOf(temporary_), false, file_attr::kArchive, {}, {}};
        fs_.openStaged_.insert(this);
    }
    ~MemoryStagedFile() override { discard(); }

    const std::string& temporaryPath() const { return temporary_; }

    OsError write(const void* data, std::size_t length) override {
        if (finished_) return os_error::kInvalidHandle;
        self().content.append(static_cast<const char*>(data), length);
        return 0;
    }

    // The machine keeps no cache: what was written is on its disk.
    OsError flush() override { return finished_ ? os_error::kInvalidHandle : os_error::kSuccess; }

    OsError commit(const DosDateTime& stamp, std::uint32_t attributes) override {
        if (finished_) return os_error::kInvalidHandle;
        if (OsError error = commitError()) return abandon(error);
        if (MemoryFileSystem::Node* existing = fs_.find(target_))
            if (existing->directory || (existing->attributes & file_attr::kReadOnly))
                return abandon(os_error::kAccessDenied);
        takeTargetName(stamp, attributes);
        return 0;
    }

    OsError commitKeeping(const DosDateTime& stamp, std::uint32_t attributes, const std::string& backupPath) override {
        if (finished_) return os_error::kInvalidHandle;
        if (OsError error = commitError()) return abandon(error);
        MemoryFileSystem::Node* existing = fs_.find(target_);
        if (backupPath.empty()) {
            if (existing) return abandon(os_error::kAlreadyExists);
            takeTargetName(stamp, attributes);
            return 0;
        }
        if (!existing) return abandon(os_error::kFileNotFound);
        if (existing->directory || (existing->attributes & file_attr::kReadOnly))
            return abandon(os_error::kAccessDenied);
        const std::string lexicalBackup = fs_.absolute(backupPath);
        const std::string backup = lexicalBackup.empty() ? lexicalBackup : fs_.resolved(lexicalBackup, false);
        if (const OsError error = MemoryFileSystem::lengthError(lexicalBackup)) return abandon(error);
        if (backup.empty() || fs_.find(backup)) return abandon(os_error::kAlreadyExists);
        if (OsError parent = fs_.parentError(backup)) return abandon(parent);
        fs_.rename(target_, backup);
        takeTargetName(stamp, attributes);
        return 0;
    }

private:
    MemoryFileSystem::Node& self() { return *fs_.find(temporary_); }

    // The checks every commit makes before it moves anything.
    OsError commitError() {
        if (OsError error = fs_.parentError(target_)) return error;
        if (fs_.locked(target_)) return os_error::kSharingViolation;
        return 0;
    }

    // The file is complete: it takes the target's name, replacing a file there (whose spelling
    // the name keeps), and is let go.
    void takeTargetName(const DosDateTime& stamp, std::uint32_t attributes) {
        MemoryFileSystem::Node node = std::move(self());
        fs_.nodes_.erase(MemoryFileSystem::key(temporary_));
        const MemoryFileSystem::Node* replaced = fs_.find(target_);
        node.name = replaced ? replaced->name : leafOf(target_);
        node.stamp = stamp;
        node.attributes = fileBits(attributes);
        fs_.nodes_[MemoryFileSystem::key(target_)] = std::move(node);
        release();
    }

    // Gives up: the temporary file goes, the target stays as the error left it.
    OsError abandon(OsError error) {
        discard();
        return error;
    }
    void discard() {
        if (!finished_) {
            fs_.nodes_.erase(MemoryFileSystem::key(temporary_));
            release();
        }
    }

    void release() {
        finished_ = true;
        fs_.openStaged_.erase(this);
    }

    MemoryFileSystem& fs_;
    std::string target_;
    std::string temporary_;
    bool finished_ = false;  // committed or abandoned: nothing left to do
};

MemoryFileSystem::MemoryFileSystem() { addDrive('C'); }

// Adding a drive that is already there only rewrites its root node; the files on it are separate
// map entries and stay.
void MemoryFileSystem::addDrive(char letter) {
    const std::string root = std::string(1, ascii::toUpper(letter)) + ":\\";
    nodes_[key(root)] = {root, true, file_attr::kDirectory, {}, {}};
}

// Windows compares names with every letter folded; the machine folds ASCII letters only, which is
// what the program's own names and the tests' names need.
std::string MemoryFileSystem::key(const std::string& absolutePath) { return ascii::toUpper(absolutePath); }

std::string MemoryFileSystem::absolute(const std::string& rawPath) const {
    // A \\?\ path names what its plain form names (a volume or device path names nothing here).
    std::string path = long_paths::plainForm(rawPath);
    if (long_paths::isExtendedForm(path)) return {};
    std::replace(path.begin(), path.end(), '/', '\\');
    if (path.rfind("\\\\", 0) == 0) return {};  // network paths: no network here
    std::string base;
    std::string rest;
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
        base = std::string(1, ascii::toUpper(path[0])) + ":";
        rest = path.substr(2);
    } else if (!path.empty() && path[0] == '\\') {
        base = current_.substr(0, 2);
        rest = path;
    } else {
        base = current_.substr(0, 2);
        rest = current_.substr(2) + "\\" + path;
    }
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= rest.size()) {
        std::size_t end = rest.find('\\', start);
        if (end == std::string::npos) end = rest.size();
        std::string part = rest.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string result = base;
    if (parts.empty()) return result + "\\";
    for (const std::string& part : parts) result += "\\" + part;
    return result;
}

// Expects a path already made absolute. The pointer stays valid while other nodes come and go, as
// std::map does not move its elements, but not once this node is erased.
MemoryFileSystem::Node* MemoryFileSystem::find(const std::string& absolutePath) {
    auto it = nodes_.find(key(absolutePath));
    return it == nodes_.end() ? nullptr : &it->second;
}

// For a root the question is whether the drive itself exists. A parent that is a file counts as a
// missing path, the same as no parent at all.
OsError MemoryFileSystem::parentError(const std::string& absolutePath) {
    if (isRoot(absolutePath)) return find(absolutePath) ? 0 : os_error::kPathNotFound;
    Node* parent = find(parentOf(absolutePath));
    if (!parent) return os_error::kPathNotFound;
    if (!parent->directory) return os_error::kPathNotFound;
    return 0;
}

OsError MemoryFileSystem::lengthError(const std::string& full, long_paths::PathUse use) {
    if (full.empty()) return 0;  // names nothing: the operation's own checks say so
    // Handed over as the Win32 adapter hands it (platform/win32/system_path.h), and taken as
    // Windows takes it: a plain path within MAX_PATH (248 for a new folder), a \\?\ path within
    // 32,767 characters.
    const std::string handed = long_paths::systemForm(full, use);
    if (long_paths::isExtendedForm(handed))
        return long_paths::utf16Length(handed) <= long_paths::kMaxExtendedPath ? 0 : os_error::kFileNameTooLong;
    return long_paths::fitsPlainForm(handed, use) ? 0 : os_error::kFileNameTooLong;
}

bool MemoryFileSystem::locked(const std::string& absolutePath) const {
    const std::string wanted = key(absolutePath);
    return std::any_of(openStaged_.begin(), openStaged_.end(),
                       [&](const MemoryStagedFile* staged) { return key(staged->temporaryPath()) == wanted; });
}

void MemoryFileSystem::rename(const std::string& absoluteFrom, const std::string& absoluteTo) {
    Node moved = std::move(nodes_.at(key(absoluteFrom)));
    nodes_.erase(key(absoluteFrom));
    moved.name = leafOf(absoluteTo);
    nodes_[key(absoluteTo)] = std::move(moved);
}

std::string MemoryFileSystem::nextStagedPath(const std::string& absoluteTarget) {
    const std::string folder = parentOf(absoluteTarget);
    const std::string prefix = isRoot(folder) ? folder : folder + "\\";
    for (;;) {
        const std::string path = prefix + stagedFileName(processId, ++stagedCounter_);
        if (!find(path)) return path;
    }
}

namespace {
bool hasInvalidCharacters(const std::string& absolutePath) {
    // The search starts at index 2 to pass over the drive's own colon; in "C:\a:b" the second
    // colon, at index 4, is found.
    return absolutePath.find_first_of("<>\"|?*", 2) != std::string::npos ||
           absolutePath.find(':', 2) != std::string::npos;
}
}  // namespace

OsResult<std::uint32_t> MemoryFileSystem::attributes(const std::string& path) {
    const std::string abs = absolute(path);
    if (path.empty()) return osFailure(os_error::kPathNotFound);  // names nothing, not the current folder
    if (const OsError error = lengthError(abs)) return osFailure(error);
    if (abs.empty()) return osFailure(kBadNetPath);
    if (hasInvalidCharacters(abs)) return osFailure(os_error::kInvalidName);
    const std::string real = resolved(abs, false);
    if (real.empty()) return osFailure(os_error::kCantResolveFilename);
    if (Node* node = find(real)) return node->attributes;
    return osFailure(parentError(real) ? os_error::kPathNotFound : os_error::kFileNotFound);
}

OsError MemoryFileSystem::createDirectory(const std::string& path) {
    if (path.empty()) return os_error::kPathNotFound;
    const std::string lexical = absolute(path);
    if (const OsError error = lengthError(lexical, long_paths::PathUse::newFolder)) return error;
    if (lexical.empty()) return kBadNetPath;
    if (hasInvalidCharacters(lexical)) return os_error::kInvalidName;
    const std::string abs = resolved(lexical, false);
    if (abs.empty()) return os_error::kCantResolveFilename;
    if (find(abs)) return os_error::kAlreadyExists;
    if (OsError error = parentError(abs)) return error;
    nodes_[key(abs)] = {leafOf(abs), true, file_attr::kDirectory, {}, {}};
    return 0;
}

OsError MemoryFileSystem::removeDirectory(const std::string& path) {
    if (path.empty()) return os_error::kPathNotFound;
    if (const auto bits = attributes(path); !bits) return bits.error();
    const std::string abs = resolved(absolute(path), false);
    Node* node = find(abs);
    if (!node->directory) return os_error::kDirectory;
    if (isRoot(abs)) return os_error::kAccessDenied;
    if (!node->linkTarget.empty()) {  // the link goes, whatever its target holds
        nodes_.erase(key(abs));
        return 0;
    }
    const std::string prefix = key(abs) + "\\";
    for (const auto& [k, n] : nodes_)
        if (k.rfind(prefix, 0) == 0) return os_error::kDirNotEmpty;
    if (key(current_) == key(abs) || key(current_).rfind(prefix, 0) == 0) return os_error::kSharingViolation;
    nodes_.erase(key(abs));
    return 0;
}

OsError MemoryFileSystem::deleteFile(const std::string& path) {
    if (path.empty()) return os_error::kPathNotFound;
    if (const auto bits = attributes(path); !bits) return bits.error();
    const std::string abs = resolved(absolute(path), false);  // a link at the end goes itself
    Node* node = find(abs);
    if (node->directory || (node->attributes & file_attr::kReadOnly)) return os_error::kAccessDenied;
    if (locked(abs)) return os_error::kSharingViolation;
    nodes_.erase(key(abs));
    return 0;
}

OsError MemoryFileSystem::copyFile(const std::string& from, const std::string& to) {
    if (from.empty() || to.empty()) return os_error::kPathNotFound;
    if (const auto bits = attributes(from); !bits) return bits.error();
    // Both ends followed: the copy is written where a link at the target leads.
    const std::string source = resolved(absolute(from), true);
    if (source.empty()) return os_error::kCantResolveFilename;
    Node* original = find(source);
    if (!original) return os_error::kFileNotFound;
    Node copy = *original;
    if (copy.directory) return os_error::kAccessDenied;
    if (locked(source)) return os_error::kSharingViolation;
    const std::string lexicalTarget = absolute(to);
    if (lexicalTarget.empty()) return kBadNetPath;
    if (const OsError error = lengthError(lexicalTarget)) return error;
    const std::string target = resolved(lexicalTarget, true);
    if (target.empty()) return os_error::kCantResolveFilename;
    if (OsError parent = parentError(target)) return parent;
    if (locked(target)) return os_error::kSharingViolation;
    // The copy has the source's bits and, written anew, the archive bit (a "normal" source's
    // copy lists as 0x20).
    copy.attributes = fileBits((copy.attributes & ~file_attr::kNormal) | file_attr::kArchive);
    if (Node* existing = find(target)) {
        if (existing->directory || (existing->attributes & file_attr::kReadOnly)) return os_error::kAccessDenied;
        existing->content = copy.content;
        existing->stamp = copy.stamp;
        existing->attributes = copy.attributes;
        return 0;
    }
    copy.name = leafOf(target);
    nodes_[key(target)] = copy;
    return 0;
}

OsError MemoryFileSystem::moveFile(const std::string& from, const std::string& to) {
    if (from.empty() || to.empty()) return os_error::kPathNotFound;
    if (const auto bits = attributes(from); !bits) return bits.error();
    const std::string source = resolved(absolute(from), false);  // a link moves as itself
    if (find(source)->directory) return os_error::kAccessDenied;
    if (locked(source)) return os_error::kSharingViolation;
    const std::string lexicalTarget = absolute(to);
    if (lexicalTarget.empty()) return kBadNetPath;
    if (const OsError error = lengthError(lexicalTarget)) return error;
    const std::string target = resolved(lexicalTarget, false);
    if (target.empty()) return os_error::kCantResolveFilename;
    if (OsError parent = parentError(target)) return parent;
    // A new spelling of the same name is a rename in place, as on Windows.
    if (key(target) != key(source) && find(target)) return os_error::kAlreadyExists;
    rename(source, target);
    return 0;
}

OsResult<std::vector<DirectoryEntry>> MemoryFileSystem::list(const std::string& pattern) {
    if (const OsError error = lengthError(absolute(pattern))) return osFailure(error);
    std::string normalized = pattern;
    std::replace(normalized.begin(), normalized.end(), '/', '\\');
    const auto slash = normalized.find_last_of('\\');
    const std::string folderPart = slash == std::string::npos ? "." : normalized.substr(0, slash + 1);
    const std::string mask = ascii::toUpper(slash == std::string::npos ? normalized : normalized.substr(slash + 1));
    const std::string lexicalFolder = absolute(folderPart);
    const std::string folder = lexicalFolder.empty() ? lexicalFolder : resolved(lexicalFolder, true);
    if (!lexicalFolder.empty() && folder.empty()) return osFailure(os_error::kCantResolveFilename);
    const auto bits = attributes(folder);
    if (!bits) return osFailure(os_error::kPathNotFound);
    if (!(*bits & file_attr::kDirectory)) return osFailure(os_error::kDirectory);
    std::vector<DirectoryEntry> entries;
    const bool all = mask == "*.*" || mask == "*";
    if (!isRoot(folder)) {
        // A drive's root has no "." and ".."; elsewhere they come when the pattern takes them.
        for (const char* self : {".", ".."})
            if (all || wildcardMatches(mask, self)) entries.push_back({self, file_attr::kDirectory});
    }
    const std::string prefix = isRoot(folder) ? key(folder) : key(folder) + "\\";
    for (const auto& [k, node] : nodes_) {
        if (k.size() <= prefix.size() || k.rfind(prefix, 0) != 0) continue;
        if (k.find('\\', prefix.size()) != std::string::npos) continue;
        if (all || wildcardMatches(mask, ascii::toUpper(node.name))) entries.push_back({node.name, node.attributes});
    }
    return entries;
}

OsError MemoryFileSystem::setCurrentDirectory(const std::string& path) {
    if (path.empty()) return os_error::kPathNotFound;
    const std::string abs = absolute(path);
    if (!abs.empty() && !long_paths::fitsCurrentDirectory(abs)) return os_error::kFileNameTooLong;
    // The folder a link leads to must be there; the current directory keeps the path as given.
    const std::string real = abs.empty() ? abs : resolved(abs, true);
    if (!abs.empty() && real.empty()) return os_error::kCantResolveFilename;
    const auto bits = attributes(real.empty() ? abs : real);
    if (!bits) return bits.error();
    if (!(*bits & file_attr::kDirectory)) return os_error::kDirectory;
    current_ = find(real) ? abs : current_;
    return 0;
}

std::string MemoryFileSystem::currentDirectory() { return current_; }

OsResult<std::unique_ptr<InputFile>> MemoryFileSystem::openForReading(const std::string& path) {
    if (const auto bits = attributes(path); !bits) return osFailure(bits.error());
    const std::string abs = resolved(absolute(path), true);
    if (abs.empty()) return osFailure(os_error::kCantResolveFilename);
    Node* node = find(abs);
    if (!node) return osFailure(os_error::kFileNotFound);  // a link that leads nowhere
    if (node->directory) return osFailure(os_error::kAccessDenied);
    if (locked(abs)) return osFailure(os_error::kSharingViolation);
    return std::make_unique<MemoryInputFile>(node->content);
}

OsResult<std::unique_ptr<StagedFile>> MemoryFileSystem::stageFile(const std::string& targetPath) {
    const std::string lexical = absolute(targetPath);
    if (targetPath.empty()) return osFailure(os_error::kPathNotFound);
    if (lexical.empty()) return osFailure(kBadNetPath);
    if (hasInvalidCharacters(lexical)) return osFailure(os_error::kInvalidName);
    if (const OsError error = lengthError(lexical)) return osFailure(error);
    // Written beside what the path reaches; the commit replaces a link at the end as itself.
    const std::string abs = resolved(lexical, false);
    if (abs.empty()) return osFailure(os_error::kCantResolveFilename);
    if (const OsError parent = parentError(abs)) return osFailure(parent);
    // The temporary name beside the target is longer than most names: its own length counts too.
    std::string temporary = nextStagedPath(abs);
    if (const OsError error = lengthError(temporary)) return osFailure(error);
    return std::make_unique<MemoryStagedFile>(*this, abs, std::move(temporary));
}

void MemoryFileSystem::makeFolders(const std::string& path) {
    const std::string abs = absolute(path);
    if (!find(abs.substr(0, 3))) addDrive(abs[0]);
    std::size_t pos = 3;
    while (pos <= abs.size()) {
        std::size_t end = abs.find('\\', pos);
        if (end == std::string::npos) end = abs.size();
        const std::string partial = resolved(abs.substr(0, end), true);  // made where links lead
        if (!find(partial)) nodes_[key(partial)] = {leafOf(partial), true, file_attr::kDirectory, {}, {}};
        pos = end + 1;
    }
}

void MemoryFileSystem::writeFile(const std::string& path, const std::string& content, std::uint32_t attributes) {
    const std::string lexical = absolute(path);
    makeFolders(parentOf(lexical));
    const std::string abs = resolved(lexical, true);
    nodes_[key(abs)] = {leafOf(abs), false, fileBits(attributes), content, {}};
}

std::string MemoryFileSystem::readFile(const std::string& path) const {
    auto it = nodes_.find(key(resolved(absolute(path), true)));
    return it == nodes_.end() ? std::string() : it->second.content;
}

DosDateTime MemoryFileSystem::stampOf(const std::string& path) const {
    auto it = nodes_.find(key(resolved(absolute(path), true)));
    return it == nodes_.end() ? DosDateTime{} : it->second.stamp;
}

void MemoryFileSystem::setAttributes(const std::string& path, std::uint32_t attributes) {
    Node* node = find(resolved(absolute(path), false));
    if (!node) return;
    // As SetFileAttributes: a folder keeps its folder bit and never lists as "normal".
    node->attributes = node->directory ? (fileBits(attributes) & ~file_attr::kNormal) | file_attr::kDirectory
                                       : fileBits(attributes);
}

std::vector<std::string> MemoryFileSystem::allPaths() const {
    std::vector<std::string> paths;
    for (const auto& [k, node] : nodes_) paths.push_back(k);
    return paths;
}

}  // namespace velmora::memory
