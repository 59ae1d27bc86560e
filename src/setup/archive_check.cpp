// The archive checked against the program's binding as the program starts (BCrypt's SHA-256).
#include "setup/archive_check.h"

#include "common/error.h"
#include "common/exit_codes.h"
#include "common/product.h"
#include "platform/win32/bcrypt_sha256.h"

namespace velmora {

namespace {

[[noreturn]] void refuse(const std::string& reason, log::SetupLog& log, Dialogs& dialogs) {
    const std::string text = reason + ". Nothing was installed.";
    log.note("archive: refused: " + text);
    dialogs.show(DialogKind::Error, product::kApplicationTitle, text);
    throw ProgramEnded{kExitArchiveMismatch};
}

}  // namespace

void checkArchiveBinding(const TextResult<ArchiveBinding>& binding, zip::Unzipper& unzipper, FileSystem& fileSystem,
                         const std::string& programPath, log::SetupLog& log, Dialogs& dialogs) {
    if (!binding)
        refuse("Setup cannot read the archive binding in \"" + programPath + "\": " + binding.failure(), log, dialogs);
    if (binding->state != ArchiveBinding::State::bound) {
        log.note(
            "archive: this program is bound to no archive (a build the distribution builder did not bind): "
            "the archive is not checked");
        return;
    }
    InputFile* archive = unzipper.archiveFile();
    if (!archive) return;
    // Made only for a bound program: a development build never loads the cryptography.
    win32::BcryptSha256 sha256;
    const ArchiveJudgement judgement = judgeArchive(*binding, *archive, fileSystem, sha256);
    if (judgement.verdict != ArchiveJudgement::Verdict::matches)
        refuse(archiveRefusal(unzipper.fileName(), programPath, judgement), log, dialogs);
    log.note("archive: \"" + unzipper.fileName() + "\" is the archive this program is bound to (SHA-256 " +
             judgement.actual + ")");
}

}  // namespace velmora
