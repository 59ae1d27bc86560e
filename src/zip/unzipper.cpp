// The unzipper component: archive, base directory, extraction by mask and the per-entry sequence.
#include "zip/unzipper.h"

#include <optional>

#include "common/error.h"
#include "zip/archive.h"
#include "zip/entry_names.h"
#include "zip/entry_rules.h"
#include "zip/mask.h"

namespace velmora::zip {

namespace {

constexpr int kFullMeter = 10;

// The staged file as the data stages' sink.
class StagedSink : public DataSink {
public:
    StagedSink(StagedFile& file, const std::string& path) : file_(file), path_(path) {}
    void write(const std::uint8_t* data, std::size_t length) override {
        if (OsError error = file_.write(data, length))
            throw EntryError(EntryProblem::io, "cannot write " + path_, error);
    }

private:
    StagedFile& file_;
    const std::string& path_;
};

// Why `entry` cannot be written under its file-name part: a folder entry, or a name unsafe on
// Windows. Asked before its target path is formed.
std::optional<EntryError> namingProblemOf(const CentralEntry& entry) {
    if (isFolderEntry(entry)) return EntryError(EntryProblem::directory, "folder entry");
    if (auto unsafe = unsafeNameReason(fileNamePart(entry.name))) return EntryError(EntryProblem::unsafeName, *unsafe);
    return std::nullopt;
}

// Whether extractEntry will read the data of `entry`, which the mask selected: the rules that
// refuse an entry before any file is touched pass it. (The overwrite question may still skip it.)
bool dataWillBeRead(const CentralEntry& entry, bool havePassword) {
    return !namingProblemOf(entry) && !refusalOf(entry, havePassword);
}

}  // namespace

Unzipper::Unzipper(FileSystem& fileSystem) : fileSystem_(fileSystem) {}
Unzipper::~Unzipper() = default;

void Unzipper::setFileName(const std::string& path) {
    // The previous archive closes first: a failed open leaves no archive open.
    archive_.reset();
    matchNames_.clear();
    fileName_ = path;
    if (path.empty()) return;
    std::unique_ptr<Archive> archive = Archive::open(fileSystem_, path);
    std::vector<MatchName> matchNames;
    matchNames.reserve(archive->entries().size());
    for (const CentralEntry& entry : archive->entries()) matchNames.emplace_back(entry.name);
    matchNames_ = std::move(matchNames);
    archive->dataReader().setDecodeAhead(decodeAhead_);
    archive_ = std::move(archive);
}

void Unzipper::setDecodeAhead(bool on) {
    decodeAhead_ = on;
    if (archive_) archive_->dataReader().setDecodeAhead(on);
}

bool Unzipper::isOpen() const { return archive_ != nullptr; }

InputFile* Unzipper::archiveFile() { return archive_ ? &archive_->file() : nullptr; }

void Unzipper::setBaseDirectory(const std::string& folder) {
    std::string base = folder;
    // "C:\" keeps its backslash: without it "C:" would mean the current folder of drive C.
    if (!base.empty() && base.back() == '\\' && !(base.size() >= 2 && base[base.size() - 2] == ':')) base.pop_back();
    if (archive_ && !fileSystem_.isDirectory(base)) throw Error("Directory does not exist");
    baseDirectory_ = std::move(base);
}

void Unzipper::extractFiles(const std::string& maskText, ExtractionObserver& observer) {
    if (!archive_) throw Error("Archive does not exist - Filename is blank");
    const MaskList mask(maskText);
    const std::vector<CentralEntry>& entries = archive_->entries();
    std::vector<bool> selected(entries.size());
    // The entries whose data this call will read, so that their decoding can run ahead.
    std::vector<const CentralEntry*> reads;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        selected[i] = mask.selects(matchNames_[i]);
        if (selected[i] && dataWillBeRead(entries[i], !password_.empty())) reads.push_back(&entries[i]);
    }
    EntryDataReader& reader = archive_->dataReader();
    reader.planAhead(archive_->file(), reads, password_);
    struct PlanEnd {
        EntryDataReader& reader;
        ~PlanEnd() { reader.endPlan(); }
    } planEnd{reader};
    // Opened at the first selected entry and kept for the whole call: it may list the folder
    // once instead of asking the system about every name.
    std::unique_ptr<TargetFolder> folder;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const CentralEntry& entry = entries[i];
        if (!selected[i]) {
            EntryOutcome notSelected;
            notSelected.index = entry.index;
            notSelected.storedName = entry.name;
            notSelected.reason = "not selected by the mask";
            observer.entryNotSelected(notSelected);
            continue;
        }
        if (!folder) folder = fileSystem_.openTargetFolder(baseDirectory_);
        observer.entryDone(extractEntry(entry, *folder, observer));
    }
}

std::vector<std::string> Unzipper::fileNamesSelectedBy(const std::string& maskText) const {
    std::vector<std::string> names;
    if (!archive_) return names;
    const MaskList mask(maskText);
    const std::vector<CentralEntry>& entries = archive_->entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const CentralEntry& entry = entries[i];
        if (mask.selects(matchNames_[i]) && dataWillBeRead(entry, !password_.empty()))
            names.emplace_back(fileNamePart(entry.name));
    }
    return names;
}

EntryOutcome Unzipper::extractEntry(const CentralEntry& entry, TargetFolder& folder, ExtractionObserver& observer) {
    EntryOutcome outcome;
    outcome.index = entry.index;
    outcome.storedName = entry.name;
    setMeter(0, observer);
    try {
        if (auto problem = namingProblemOf(entry)) throw *problem;
        const std::string fileName(fileNamePart(entry.name));
        outcome.targetPath = folder.pathOf(fileName);
        if (auto refusal = refusalOf(entry, !password_.empty())) throw *refusal;
        writeEntry(entry, folder, fileName, outcome, observer);
        outcome.extracted = true;
        outcome.size = entry.uncompressedSize;
    } catch (const EntryError& error) {
        outcome.problem = error.problem();
        outcome.reason = error.what();
        if (error.osError()) outcome.reason += ": " + fileSystem_.describeError(error.osError());
    }
    return outcome;
}

void Unzipper::writeEntry(const CentralEntry& entry, TargetFolder& folder, const std::string& fileName,
                          EntryOutcome& outcome, ExtractionObserver& observer) {
    std::string& targetPath = outcome.targetPath;
    const std::string formedPath = targetPath;
    if (folder.contains(fileName)) {
        outcome.foundExisting = true;
        bool confirm = true;
        observer.confirmOverwrite(targetPath, confirm);
        if (!confirm) throw EntryError(EntryProblem::overwriteDeclined, "overwrite declined");
    }
    // The data goes to a staged file, which replaces the target only once size and CRC check
    // out: a failing entry never leaves a partial file nor harms the old one. The overwrite
    // question may have named another path for it.
    const auto staging = targetPath == formedPath ? folder.stageFile(fileName) : fileSystem_.stageFile(targetPath);
    if (!staging) throw EntryError(EntryProblem::io, "cannot create " + targetPath, staging.error());
    StagedFile& staged = **staging;
    StagedSink sink(staged, targetPath);
    const std::uint64_t size = entry.uncompressedSize;
    archive_->dataReader().read(archive_->file(), entry, password_, sink, [&](std::uint64_t done) {
        if (size != 0) setMeter(static_cast<int>(done * kFullMeter / size), observer);
    });
    // The entry reached 100 percent (an empty one does so at once): full, then cleared.
    setMeter(kFullMeter, observer);
    setMeter(0, observer);
    const std::uint32_t attributes = observer.attributesToGive(outcome, attributesToRestore(entry));
    if (OsError commitError = staged.commit({entry.dosDate, entry.dosTime}, attributes))
        throw EntryError(EntryProblem::io, "cannot write " + targetPath, commitError);
}

void Unzipper::setMeter(int blocks, ExtractionObserver& observer) {
    if (blocks == meterBlocks_) return;
    meterBlocks_ = blocks;
    observer.meterChanged(blocks);
}

}  // namespace velmora::zip
