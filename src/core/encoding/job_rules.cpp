#include "core/encoding/job_rules.h"

#include "core/encoding/command_words.h"

#include <QDir>
#include <QFileInfo>

namespace {

struct CheckText
{
    JobCheck check;
    const char *french;
    const char *english;
    JobFocus focus;
};

// Texts are UTF-8 in this source file.
const CheckText kCheckTexts[] = {
    {JobCheck::NoInput, "Veuillez selectionner la vidéo à convertir",
     "Please select Imput video first", JobFocus::Edit1},
    {JobCheck::NoOutput, "Veuillez selectionner la vidéo de destination",
     "Please select Output video first", JobFocus::Edit2},
    {JobCheck::SameFile,
     "La video source et de destination ne peuvent pas etre identique..\n\r"
     "Veuillez changer le nom de la vidéo de destination.",
     "Imput and Output video can't be the same..\n\rPlease choose a different Output name.",
     JobFocus::Edit2},
    {JobCheck::NothingEnabled, "Vous devez Activer au moins la Vidéo ou le Son",
     "You must Enable at least the Video or the Audio", JobFocus::Edit1},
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
    if (input == output)
        return true;
    const QFileInfo in(input);
    const QFileInfo out(output);
    if (QDir::cleanPath(in.absoluteFilePath()) == QDir::cleanPath(out.absoluteFilePath()))
        return true;
    const QString canonicalIn = in.canonicalFilePath();
    return !canonicalIn.isEmpty() && canonicalIn == out.canonicalFilePath();
}

JobCheck CheckJobInputs(const QString &input, const QString &output, bool videoEnabled,
                        bool audioEnabled)
{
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

QString JobCheckMessage(JobCheck check, bool french)
{
    const CheckText *row = findCheck(check);
    if (!row)
        return {};
    return QString::fromUtf8(french ? row->french : row->english);
}

JobFocus JobCheckFocus(JobCheck check)
{
    const CheckText *row = findCheck(check);
    return row ? row->focus : JobFocus::Edit1;
}

QString JobCommandOptions(const QString &builtOptions, bool editCommandLine,
                          const QString &editedLine)
{
    return editCommandLine ? QLatin1Char(' ') + editedLine : builtOptions;
}

QString EngineCommandLine(const QString &enginePath, const QString &input,
                          const QString &commandOptions, const QString &output)
{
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
    args += SplitCommandWords(commandOptions);
    args.append(output);
    return args;
}

QStringList InjectorArguments(const QString &output)
{
    return {output, output};
}

bool InjectorRuns(bool videoEnabled, bool metaDataEnabled, bool metaDataTicked)
{
    return videoEnabled && metaDataEnabled && metaDataTicked;
}

bool JobSucceeded(bool engineOk, bool outputExists, qint64 outputSize)
{
    return engineOk && outputExists && outputSize >= 2;
}

QString JobErrorMessage(bool french)
{
    return french ? QStringLiteral("Erreur! Quelque chose n'a pas marché :(")
                  : QStringLiteral("Error! Something must be wrong :(");
}

QString JobFinishedMessage(bool french)
{
    return french ? QString::fromUtf8("Encodage Terminé !") : QStringLiteral("Encoding Finished !");
}
