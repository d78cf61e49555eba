/*
 * Turns the command-line words into a LaunchCommand in one pass: options set fields or append
 * settings steps in the order given, other words become files, and the first error ends the parse
 * as a UsageError command. After the pass, help wins over version, version over conversion, and
 * options that only a conversion uses are refused without --convert. ParseLaunchArguments decodes
 * the raw bytes first and records the words that are not UTF-8 text.
 */
#include "cli/launch_command.h"

#include "core/batch/batch_runner.h"
#include "core/lang/messages.h"
#include "core/platform/name_bytes.h"
#include "core/settings/presets.h"

#include <QFile>

namespace vexo {

namespace {

LaunchCommand usageError(const UserText &message)
{
    LaunchCommand command;
    command.mode = LaunchMode::UsageError;
    command.error = message;
    return command;
}

bool takesValue(const QString &option)
{
    return option == QLatin1String("--preset") || option == QLatin1String("--options") ||
           option == QLatin1String("--output-dir") || option == QLatin1String("--jobs");
}

// A count of files at once, written as plain decimal digits: 0 when it is none.
int parseJobs(const QString &value)
{
    // At most three digits, so the number cannot overflow; a sign, space or any other character
    // gives 0, which the caller reports. "007" gives 7; "0" gives 0 and is refused as well.
    if (value.isEmpty() || value.size() > 3)
        return 0;
    for (const QChar c : value)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    const int jobs = value.toInt();
    return jobs <= kMaxBatchJobs ? jobs : 0;
}

bool convertOnly(const QString &option)
{
    // Options meaningless to the window; the first one seen is named in the error when --convert
    // is missing.
    return takesValue(option) || option == QLatin1String("--overwrite") ||
           option == QLatin1String("--quiet") || option == QLatin1String("--verbose");
}

} // namespace

LaunchCommand ParseLaunchCommand(const QStringList &args)
{
    LaunchCommand command;
    bool convert = false;
    bool help = false;
    bool version = false;
    QString firstConvertOption;
    bool filesOnly = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &word = args[i];
        // A lone "-" is a file name, and after "--" every word is a file even when it starts with
        // "-".
        if (filesOnly || word == QLatin1String("-") || !word.startsWith(QLatin1Char('-'))) {
            command.files << word;
            continue;
        }
        if (word == QLatin1String("--")) {
            filesOnly = true;
            continue;
        }
        QString option = word;
        QString value;
        bool hasValue = false;
        const qsizetype equals = word.indexOf(QLatin1Char('='));
        // Only long options split at "=": "--jobs=4" gives option "--jobs" and value "4", while
        // "-h=1" stays whole and is unknown. "--help=x" splits too, and is refused below since
        // --help takes no value.
        if (word.startsWith(QLatin1String("--")) && equals > 0) {
            option = word.left(equals);
            value = word.mid(equals + 1);
            hasValue = true;
        }
        // Without "=", the next word is the value whatever it looks like: "--output-dir --quiet"
        // sets the folder to "--quiet".
        if (takesValue(option) && !hasValue) {
            if (i + 1 >= args.size())
                return usageError({MessageId::BatchMissingValue, {option}});
            value = args[++i];
            hasValue = true;
        } else if (hasValue && !takesValue(option)) {
            return usageError({MessageId::BatchUnknownOption, {word}});
        }
        // Recorded even when --convert comes later on the line.
        if (convertOnly(option) && firstConvertOption.isEmpty())
            firstConvertOption = option;

        if (option == QLatin1String("--convert")) {
            convert = true;
        } else if (option == QLatin1String("--help") || option == QLatin1String("-h")) {
            help = true;
        } else if (option == QLatin1String("--version")) {
            version = true;
        } else if (option == QLatin1String("--preset")) {
            if (!FindPreset(value))
                return usageError({MessageId::BatchUnknownPreset, {value, PresetNames()}});
            // Presets and option files stay steps in the order given, for BuildBatchSettings to
            // apply.
            command.steps.append({SettingsStep::Kind::Preset, value});
        } else if (option == QLatin1String("--options")) {
            command.steps.append({SettingsStep::Kind::OptionFile, value});
        } else if (option == QLatin1String("--output-dir")) {
            // A repeated --output-dir or --jobs: the last one counts.
            command.outputDir = value;
        } else if (option == QLatin1String("--jobs")) {
            command.jobs = parseJobs(value);
            if (command.jobs == 0)
                return usageError(
                    {MessageId::BatchBadJobs, {QString::number(kMaxBatchJobs), value}});
        } else if (option == QLatin1String("--overwrite")) {
            command.overwrite = true;
        } else if (option == QLatin1String("--quiet")) {
            command.verbosity = Verbosity::Quiet;
        } else if (option == QLatin1String("--verbose")) {
            command.verbosity = Verbosity::Verbose;
        } else {
            // Any other word starting with "-" is refused; among short forms only "-h" is known.
            return usageError({MessageId::BatchUnknownOption, {word}});
        }
    }
    // Help and version win over conversion, and over the checks below such as a missing file list.
    if (help) {
        command.mode = LaunchMode::Help;
        return command;
    }
    if (version) {
        command.mode = LaunchMode::Version;
        return command;
    }
    if (!convert) {
        if (!firstConvertOption.isEmpty())
            return usageError({MessageId::BatchConvertOnly, {firstConvertOption}});
        command.mode = LaunchMode::Window;
        return command;
    }
    // A conversion needs at least one file.
    if (command.files.isEmpty())
        return usageError({MessageId::BatchNoFiles, {}});
    command.mode = LaunchMode::Convert;
    return command;
}

LaunchCommand ParseLaunchArguments(const QList<QByteArray> &words)
{
    QStringList args;
    QStringList undecodable;
    for (const QByteArray &word : words) {
        // Every word gets text, even one that is not UTF-8, so messages can still name it.
        const QString text = QFile::decodeName(word);
        if (!NameBytesAreText(word))
            undecodable << text;
        args << text;
    }
    LaunchCommand command = ParseLaunchCommand(args);
    // Kept in every mode, the window's included, where such names cannot be opened.
    command.undecodableNames = undecodable;
    // Else the file would be "missing", which it is not.
    if (command.mode == LaunchMode::Convert && !undecodable.isEmpty())
        return usageError({MessageId::NameNotUtf8, {undecodable.first()}});
    return command;
}

} // namespace vexo
