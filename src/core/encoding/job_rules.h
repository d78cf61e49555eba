// The rules of one encoding job that need no window: the checks before it
// starts, its command lines, and how its outcome is judged and reported.
#pragma once

#include "core/lang/language.h"
#include "core/lang/messages.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace vexo {

enum class JobCheck
{
    Ok,
    NoInput,
    NoOutput,
    SameFile,
    NothingEnabled
};
enum class JobFocus
{
    Edit1,
    Edit2
};

// True when both names are the same text, or name the same file once resolved
// (a relative and an absolute spelling, a symbolic link, a hard link). The
// window's check, and the batch's before it runs anything.
bool NamesSameFile(const QString &input, const QString &output);

// The first failing check, in the order the job makes them.
JobCheck CheckJobInputs(const QString &input, const QString &output, bool videoEnabled,
                        bool audioEnabled);
QString JobCheckMessage(JobCheck check, Language language);
JobFocus JobCheckFocus(JobCheck check);

// " " + the edited line while "Edit Command Line" is ticked, else the built options.
QString JobCommandOptions(const QString &builtOptions, bool editCommandLine,
                          const QString &editedLine);

// The command lines as the user reads them in the console.
QString EngineCommandLine(const QString &enginePath, const QString &input,
                          const QString &commandOptions, const QString &output);
QString InjectorCommandLine(const QString &injectorPath, const QString &output);

// The argument lists actually passed, without a shell.
QStringList EngineArguments(const QString &input, const QString &commandOptions,
                            const QString &output);
QStringList InjectorArguments(const QString &output);

// The injector rewrites FLV files only: it runs after video output of type
// FLV ("MetaData" enabled) with "MetaData" ticked, never after audio-only output,
// nor for a video type whose "MetaData" is an option of the engine's.
bool InjectorRuns(bool videoEnabled, const QString &videoType, bool metaDataEnabled,
                  bool metaDataTicked);

// A conversion succeeded when the engine said so and left at least 2 bytes.
bool JobSucceeded(bool engineOk, bool outputExists, qint64 outputSize);

// Whether a line a tool wrote tells what went wrong (not its statistics,
// banner or summary).
bool IsToolErrorLine(const QString &line);

// Why a tool failed: its name, how it ended (exit status, or a signal when
// exitCode < 0) and its first error line, if it wrote one.
UserText ToolFailure(const QString &toolName, int exitCode, const QString &errorLine);

// The warning for an output that ends more than a second (and 5 %) before
// the expected length; none when it does not or a length is unknown.
std::optional<UserText> ShortenedOutputWarning(std::optional<double> writtenSeconds,
                                               std::optional<double> expectedSeconds);

QString JobErrorMessage(Language language);
QString JobFinishedMessage(Language language);

} // namespace vexo
