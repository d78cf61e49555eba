/*
 * Turns a batch's ordered steps into one settings record, maps each input to an output name, and
 * lists what a run would replace or where names clash. The settings from BuildBatchSettings feed
 * both planners, whose items then feed ExistingOutputs and OutputCollisions. Nothing here converts
 * or writes a file.
 */
#include "core/batch/batch_plan.h"

#include "core/encoding/job_rules.h"
#include "core/lang/messages.h"
#include "core/output/output_names.h"
#include "core/platform/bounded_file.h"
#include "core/settings/option_file.h"
#include "core/settings/option_record.h"
#include "core/settings/panel_rules.h"
#include "core/settings/presets.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace vexo {

Result<BatchSettings> BuildBatchSettings(const QList<SettingsStep> &steps, Language &language)
{
    BatchSettings result;
    result.language = language;
    // The language a failure is told in.
    const auto fail = [&](UserText text) {
        // The caller's language is set before the failure returns, so the message can be shown in
        // whatever result.language holds by then.
        language = result.language;
        return Failure(std::move(text));
    };
    for (const SettingsStep &step : steps) {
        // Steps apply strictly in the order given, so a later preset or file can override what an
        // earlier step set.
        if (step.kind == SettingsStep::Kind::Preset) {
            // The list's text becomes the name, and the preset applies.
            result.settings.Preset = step.value;
            ApplyPreset(step.value, result.settings);
            continue;
        }
        // Read as the window's Open reads it: only a regular file of bounded
        // size, so that a FIFO or a device neither hangs the run nor fills memory.
        const Result<IniText> ini = ReadOptionFile(step.value);
        if (!ini) {
            const UserText &failure = ini.error();
            QString why;
            // A folder gets its own reason. Otherwise a system error code is preferred over the
            // reader's own text.
            if (QFileInfo(step.value).isDir())
                why = MessageText(MessageId::BatchIsFolder, result.language);
            else if (failure.systemError != 0)
                why = SystemErrorText(failure.systemError, result.language);
            else
                why = failure.text(result.language);
            return fail({MessageId::BatchUnreadableOptionFile, {step.value, why}});
        }
        // The pad colour goes into result.shared rather than into the settings. A failure here is
        // reported as a bad colour for this file.
        const Result<void> load = LoadOptionsIntoRecord(ini.value(), result.settings,
                                                        result.shared.PadColorHex, result.language);
        if (!load)
            return fail(
                {MessageId::BatchBadColour, {step.value, load.error().text(result.language)}});
    }
    // This runs once after all steps, so only the final video type counts.
    result.shared = ChooseVideoType(result.shared, result.settings.ComboBoxVT);
    language = result.language;
    return result;
}

QString BatchOutputExt(const Settings &settings)
{
    // The extension comes from a fresh SharedValues, not from a batch's shared values.
    return OutputExtForVideoType(settings.ComboBoxVT, SharedValues().OutputExt);
}

namespace {

// Both planners share this. folderOf gives each input's output folder, and both that folder and
// the derived name pass through cleanPath, which drops redundant separators and dot segments.
template <typename FolderOf>
QList<BatchItem> planOutputs(const QStringList &inputs, const Settings &settings, FolderOf folderOf)
{
    QList<BatchItem> items;
    for (const QString &input : inputs) {
        const QString output =
            DeriveOutputName(input, BatchOutputExt(settings), settings.CheckVideo,
                             settings.ComboBoxAT, QDir::cleanPath(folderOf(input)));
        items.append({input, QDir::cleanPath(output)});
    }
    return items;
}

} // namespace

QList<BatchItem> PlanOutputs(const QStringList &inputs, const Settings &settings,
                             const QString &outputDir)
{
    // An empty outputDir means the home folder. A relative one is made absolute against the
    // current directory.
    const QString folder =
        QFileInfo(outputDir.isEmpty() ? QDir::homePath() : outputDir).absoluteFilePath();
    return planOutputs(inputs, settings, [&folder](const QString &) { return folder; });
}

QList<BatchItem> PlanOutputsBesideInputs(const QStringList &inputs, const Settings &settings)
{
    return planOutputs(inputs, settings,
                       [](const QString &input) { return QFileInfo(input).absolutePath(); });
}

// An output counts only when its input exists too, since the runner reports a missing input as
// failed before it ever checks that input's output.
QStringList ExistingOutputs(const QList<BatchItem> &items)
{
    QStringList existing;
    for (const BatchItem &item : items)
        if (QFileInfo::exists(item.output) && QFileInfo::exists(item.input))
            existing << item.output;
    return existing;
}

QStringList OutputCollisions(const QList<BatchItem> &items, Language language)
{
    QStringList lines;
    // Maps each output name to the first item that gives it.
    QHash<QString, qsizetype> firstWithOutput;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const BatchItem &item = items[i];
        const auto seen = firstWithOutput.constFind(item.output);
        // A later item with the same output gets one clash line naming the first input, for
        // example a.avi and a.mkv both giving a.mp4. It skips the input check, which was already
        // done for the first item.
        if (seen != firstWithOutput.cend()) {
            lines << MessageText(MessageId::BatchCollision, language)
                         .arg(items[*seen].input, item.input, item.output);
            continue;
        }
        firstWithOutput.insert(item.output, i);
        // The output is checked against every input, its own included, and each item adds at most
        // one line.
        for (const BatchItem &other : items) {
            if (NamesSameFile(other.input, item.output)) {
                lines << MessageText(MessageId::BatchOutputIsInput, language)
                             .arg(item.input, item.output);
                break;
            }
        }
    }
    return lines;
}

} // namespace vexo
