// The database template check over the embedded engine and the product's own table binding.
#include "tools/distcheck/template_check.h"

#include "common/error.h"
#include "database/connection.h"
#include "database/connection_string.h"
#include "database/engine_chooser.h"
#include "database/sqlite_engine.h"
#include "database/table.h"
#include "database/therapist_components.h"

namespace velmora::distcheck {

namespace {

// Deletes the scratch copy on every path out.
class ScratchFile {
public:
    ScratchFile(FileSystem& fileSystem, std::string path) : fileSystem_(fileSystem), path_(std::move(path)) {}
    // A copy that cannot go stays in the scratch folder: nothing the check judges.
    ~ScratchFile() { fileSystem_.deleteFile(path_).ignore(); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

private:
    FileSystem& fileSystem_;
    std::string path_;
};

std::optional<std::string> writeScratch(FileSystem& fileSystem, const std::string& path, const std::string& data) {
    const auto staged = fileSystem.stageFile(path);
    if (!staged) return "cannot create " + path + ": " + fileSystem.describeError(staged.error());
    StagedFile& file = **staged;
    OsError error = file.write(data.data(), data.size());
    if (error == os_error::kSuccess) error = file.commit({}, file_attr::kArchive);
    if (error != os_error::kSuccess) return "cannot write " + path + ": " + fileSystem.describeError(error);
    return std::nullopt;
}

}  // namespace

TemplateVerdict checkTemplate(FileSystem& fileSystem, const std::string& scratchPath, const std::string& data) {
    if (auto failure = writeScratch(fileSystem, scratchPath, data))
        return {TemplateVerdict::State::notChecked, *failure};
    ScratchFile scratch(fileSystem, scratchPath);

    // The install run's engine chooser sends a Jet or ACE file to the provider through ADO,
    // which only a Windows with that provider has: the embedded engine cannot judge it.
    const db::DatabaseFileFormat format = db::detectDatabaseFileFormat(fileSystem, scratchPath);
    if (format == db::DatabaseFileFormat::Jet || format == db::DatabaseFileFormat::Ace)
        return {TemplateVerdict::State::notChecked,
                std::string("an Access (") + (format == db::DatabaseFileFormat::Jet ? "Jet" : "ACE") +
                    ") database, which only its provider on Windows opens: not checked"};

    // Any other file is what the embedded engine gets on a machine without the provider; read
    // only, so that checking leaves the file as it was.
    db::SqliteEngine engine;
    db::Connection connection(&engine);
    connection.setConnectionString(std::string(db::connection_key::kDataSource) + "=" +
                                   db::quoteConnectionValue(scratchPath));
    connection.setMode(db::ConnectMode::Read);
    db::Table table("tblTherapist", connection);
    declareTherapistFields(table);
    // Each field is asked as the table's open asks it, so that every column that would stop the
    // step is told at once, not only the first.
    std::string problems;
    try {
        connection.setConnected(true);
        const std::unique_ptr<db::TableCursor> cursor = connection.session().openTable(table.TableName());
        for (const auto& field : table.fields())
            if (const std::optional<std::string> problem = db::bindingProblem(*field, cursor->columns()))
                problems += (problems.empty() ? "" : "; ") + *problem;
    } catch (const Error& error) {
        problems = error.what();
    }
    connection.setConnected(false);
    if (!problems.empty()) return {TemplateVerdict::State::fails, problems};
    return {};
}

}  // namespace velmora::distcheck
