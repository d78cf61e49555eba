// The program's command line: the window with a file, or a conversion of
// many files without a window. Parsing only; nothing is read or checked on
// disk here except what the words themselves say.
#pragma once

#include "core/batch/batch_plan.h"
#include "core/lang/messages.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vexo {

enum class LaunchMode
{
    Window,  // vexo [FILE...]
    Convert, // vexo --convert ...
    Help,
    Version,
    UsageError,
};

enum class Verbosity
{
    Quiet,
    Normal,
    Verbose,
};

struct LaunchCommand
{
    LaunchMode mode = LaunchMode::Window;
    QStringList files;
    QList<SettingsStep> steps;
    QString outputDir; // empty: the home folder, as the window derives names
    bool overwrite = false;
    int jobs = 0; // files at once; 0: as many as fit the machine (DefaultBatchJobs)
    Verbosity verbosity = Verbosity::Normal;
    UserText error; // UsageError: the one line that says what is wrong
    // Words that are no UTF-8 text, as shown: Qt's file names are text, so no
    // file with such a name can be opened.
    QStringList undecodableNames;
};

// `args` without the program's name.
LaunchCommand ParseLaunchCommand(const QStringList &args);

// The same from the bytes the system gave (argv without the program's name). A
// conversion that names a word that is no UTF-8 text is a usage error.
LaunchCommand ParseLaunchArguments(const QList<QByteArray> &words);

} // namespace vexo
