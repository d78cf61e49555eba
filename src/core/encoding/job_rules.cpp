/*
 * Plain functions holding the job rules shared by the window and the batch. They check inputs in a
 * fixed order and give each failed check a message and the field to focus. They build the engine
 * and injector command lines twice: as display text with every path quoted, and as argument lists
 * passed without a shell. They also decide whether the injector runs, whether an output counts as
 * written, and how a tool failure or a short output is worded.
 */
#include "core/encoding/job_rules.h"

#include "common/safe_replace.h"
#include "core/encoding/command_words.h"
#include "core/lang/messages.h"
#include "core/settings/panel_rules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace vexo {

namespace {

struct CheckText
{
    JobCheck check;
    MessageId message;
    JobFocus focus;
};

// Each row maps a check to its message and the field to focus. JobCheck::Ok has no row.
const CheckText kCheckTexts[] = {
    {JobCheck::NoInput, MessageId::JobNoInput, JobFocus::Edit1},
    {JobCheck::NoOutput, MessageId::JobNoOutput, JobFocus::Edit2},
    {JobCheck::SameFile, MessageId::JobSameFile, JobFocus::Edit2},
    {JobCheck::NothingEnabled, MessageId::JobNothingEnabled, JobFocus::Edit1},
};

const CheckText *findCheck(JobCheck check)
{
    for (const CheckText &row : kCheckTexts) {
        if (row.check == check)
            return &row;
    }
    return nullptr;
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

bool NamesSameFile(const QString &input, const QString &output)
{
    // The tests go from cheapest to dearest: same text, then same cleaned absolute path, then
    // isSameFile on the names encoded for the file system. Example: "a/../b.mp4" and "b.mp4" match
    // at the second test.
    if (input == output)
        return true;
    const QFileInfo in(input);
    const QFileInfo out(output);
    if (QDir::cleanPath(in.absoluteFilePath()) == QDir::cleanPath(out.absoluteFilePath()))
        return true;
    return isSameFile(QFile::encodeName(input).toStdString(),
                      QFile::encodeName(output).toStdString());
}

JobCheck CheckJobInputs(const QString &input, const QString &output, bool videoEnabled,
                        bool audioEnabled)
{
    // Order matters: a missing input is reported before a missing output, and both before the
    // enabled-streams check.
    if (input.isEmpty())
        return JobCheck::NoInput;
    if (output.isEmpty())
        return JobCheck::NoOutput;
    if (NamesSameFile(input, output))
        return JobCheck::SameFile;
    if (!videoEnabled && !audioEnabled)
        return JobCheck::NothingEnabled;
    return JobCheck::Ok;
}

QString JobCheckMessage(JobCheck check, Language language)
{
    const CheckText *row = findCheck(check);
    // Ok, or any check without a row, gives an empty message.
    if (!row)
        return {};
    return MessageText(row->message, language);
}

JobFocus JobCheckFocus(JobCheck check)
{
    const CheckText *row = findCheck(check);
    return row ? row->focus : JobFocus::Edit1;
}

QString JobCommandOptions(const QString &builtOptions, bool editCommandLine,
                          const QString &editedLine)
{
    // The edited line gets a leading space because EngineCommandLine appends the options directly
    // after the quoted input.
    return editCommandLine ? QLatin1Char(' ') + editedLine : builtOptions;
}

QString EngineCommandLine(const QString &enginePath, const QString &input,
                          const QString &commandOptions, const QString &output)
{
    // This line is only for display. The process itself gets EngineArguments.
    return quoted(enginePath) + QStringLiteral(" -i ") + quoted(input) + commandOptions +
           QLatin1Char(' ') + quoted(output);
}

QString InjectorCommandLine(const QString &injectorPath, const QString &output)
{
    return quoted(injectorPath) + QLatin1Char(' ') + quoted(output) + QLatin1Char(' ') +
           quoted(output);
}

QStringList EngineArguments(const QString &input, const QString &commandOptions,
                            const QString &output)
{
    QStringList args{QStringLiteral("-i"), input};
    // The same option text, split into words. The input and output stay one word each, whatever
    // blanks they contain.
    args += SplitCommandWords(commandOptions);
    args.append(output);
    return args;
}

QStringList InjectorArguments(const QString &output)
{
    // The output path is given twice, matching the display line InjectorCommandLine.
    return {output, output};
}

bool InjectorRuns(bool videoEnabled, const QString &videoType, bool metaDataEnabled,
                  bool metaDataTicked)
{
    const OutputFormat *format = FindOutputFormat(OutputKind::Video, videoType);
    // A video type with no known format still runs the injector when the three flags are set.
    return videoEnabled && metaDataEnabled && metaDataTicked &&
           (!format || format->metaData == MetaDataStep::Injector);
}

bool JobSucceeded(bool engineOk, bool outputExists, qint64 outputSize)
{
    // Example: a 1-byte output counts as failed, and a 2-byte one passes.
    return engineOk && outputExists && outputSize >= 2;
}

bool IsToolErrorLine(const QString &line)
{
    static const QRegularExpression cause(
        QStringLiteral("error|failed|invalid|denied|no such|no space|cannot|could not|unable|"
                       "not found|killed|signal|refus"),
        QRegularExpression::CaseInsensitiveOption);
    // The engine's closing summary says only that something before it failed.
    static const QRegularExpression summary(
        QStringLiteral("^(Conversion failed!|configuration:|Exiting normally)"));
    const QString text = line.trimmed();
    // Example: "Conversion failed!" contains "failed", but the summary pattern excludes it.
    return !text.isEmpty() && text.contains(cause) && !text.contains(summary);
}

UserText ToolFailure(const QString &toolName, int exitCode, const QString &errorLine)
{
    const QString line = errorLine.trimmed();
    // A negative exit code, such as the -1 for a crash, is worded as killed, with no status
    // number.
    if (exitCode < 0)
        return line.isEmpty() ? UserText{MessageId::JobToolKilled, {toolName}}
                              : UserText{MessageId::JobToolKilledBecause, {toolName, line}};
    const QString status = QString::number(exitCode);
    return line.isEmpty() ? UserText{MessageId::JobToolFailed, {toolName, status}}
                          : UserText{MessageId::JobToolFailedBecause, {toolName, status, line}};
}

std::optional<UserText> ShortenedOutputWarning(std::optional<double> writtenSeconds,
                                               std::optional<double> expectedSeconds)
{
    // With no timing, or an expected length of zero or less, there is no warning.
    if (!writtenSeconds || !expectedSeconds || *expectedSeconds <= 0)
        return std::nullopt;
    const double missing = *expectedSeconds - *writtenSeconds;
    // Frame and packet rounding alone never reach both bounds.
    if (missing <= 1.0 || missing <= 0.05 * *expectedSeconds)
        return std::nullopt;
    return UserText{
        MessageId::JobShortened,
        {QString::number(*writtenSeconds, 'f', 1), QString::number(*expectedSeconds, 'f', 1)}};
}

QString JobErrorMessage(Language language)
{
    return MessageText(MessageId::JobError, language);
}

QString JobFinishedMessage(Language language)
{
    return MessageText(MessageId::JobFinished, language);
}

} // namespace vexo
