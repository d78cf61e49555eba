// What a conversion of many files will do before anything runs: the settings
// built from the window's start values and the steps in the order given,
// and the output name of every input, with the names that collide.
#pragma once

#include "core/lang/result.h"
#include "core/settings/settings.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vexo {

// One settings step of a batch (--convert), applied in the order given.
struct SettingsStep
{
    enum class Kind
    {
        Preset,
        OptionFile,
    };
    Kind kind = Kind::Preset;
    QString value; // the preset's name, or the option file's path

    bool operator==(const SettingsStep &) const = default;
};

struct BatchSettings
{
    Settings settings;
    // The pad colour read, and the settings' video type taken as chosen.
    SharedValues shared;
    // The interface language: the user's, or French after an option file
    // that says so (a file never switches back to English).
    Language language = kSourceLanguage;
};

// Start values, then each step in turn: a preset as if chosen in the
// window, an option file as the window's Open reads it (but a file that
// cannot be read is an error here, not a file of defaults). `language`
// follows the files read, up to a step that fails too, so that the failure
// is told in it.
Result<BatchSettings> BuildBatchSettings(const QList<SettingsStep> &steps, Language &language);

// The extension of video output for these settings, as the window keeps it.
QString BatchOutputExt(const Settings &settings);

struct BatchItem
{
    QString input;  // as given
    QString output; // absolute
};

// Every input with its output name, by the window's derivation rule, in
// `outputDir` (the home folder when empty).
QList<BatchItem> PlanOutputs(const QStringList &inputs, const Settings &settings,
                             const QString &outputDir);
// Every input with its output name beside it, in the input's own folder.
QList<BatchItem> PlanOutputsBesideInputs(const QStringList &inputs, const Settings &settings);

// The outputs that would replace a file already there, of inputs that exist,
// in the order given: what to ask about before a run that is not told to replace.
QStringList ExistingOutputs(const QList<BatchItem> &items);

// One line per clash: two inputs that give one output name, or an output
// name that is itself one of the inputs. Empty when none.
QStringList OutputCollisions(const QList<BatchItem> &items, Language language);

} // namespace vexo
