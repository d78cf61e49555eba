/*
 * Runs the shell forms of the program: help and version print and return 0, usage errors go to
 * standard error with kExitUsage, and a conversion is checked, planned and run on Qt's event loop.
 * For a conversion, settings are built and checked, and a bad output folder or clashing output
 * names are refused before anything starts. Then stop signals are caught, and a private temp
 * folder, the console and the runner are set up, the runner starting from the loop once exec runs.
 * The exit code is the one BatchRunner::finished carries, otherwise 1.
 */
#include "cli/console_launch.h"

#include "cli/batch_console.h"
#include "core/batch/batch_plan.h"
#include "core/batch/batch_report.h"
#include "core/batch/batch_runner.h"
#include "core/encoding/job_rules.h"
#include "core/lang/app_title.h"
#include "core/lang/messages.h"
#include "core/platform/signal_notifier.h"
#include "core/settings/presets.h"
#include "core/temp/private_folder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace vexo {

namespace {

void printTo(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// Adds the hint to try the help and returns the usage exit code, so callers return its result
// directly.
int usageError(const QString &message, Language language)
{
    printTo(stderr, QStringLiteral("vexo: ") + message + QLatin1Char('\n') +
                        MessageText(MessageId::BatchTryHelp, language) + QLatin1Char('\n'));
    return kExitUsage;
}

} // namespace

int RunConsoleLaunch(const LaunchCommand &command, Language language)
{
    switch (command.mode) {
    case LaunchMode::Help:
        printTo(stdout, MessageText(MessageId::BatchUsage, language,
                                    {PresetNames(), QString::number(DefaultBatchJobs()),
                                     QString::number(kMaxBatchJobs)}));
        return 0;
    case LaunchMode::Version:
        printTo(stdout, AppTitle() + QLatin1Char('\n'));
        return 0;
    case LaunchMode::UsageError:
        return usageError(command.error.text(language), language);
    case LaunchMode::Window:
    case LaunchMode::Convert:
        break;
    }
    // Window mode reaching here, against the header's rule, ends as a usage error.
    if (command.mode != LaunchMode::Convert)
        return kExitUsage;

    const Result<BatchSettings> built = BuildBatchSettings(command.steps, language);
    if (!built)
        return usageError(built.error().text(language), language);
    const BatchSettings &settings = built.value();
    // The window's own check: a job with neither video nor audio never runs.
    if (!settings.settings.CheckVideo && !settings.settings.CheckAudio)
        return usageError(JobCheckMessage(JobCheck::NothingEnabled, settings.language),
                          settings.language);
    // An empty folder means the default; a given path must be an existing folder, and the message
    // tells a missing path from one that is not a folder.
    if (const QFileInfo folder(command.outputDir); !command.outputDir.isEmpty() && !folder.isDir())
        return usageError(MessageText(folder.exists() ? MessageId::BatchOutputNotFolder
                                                      : MessageId::BatchNoOutputFolder,
                                      settings.language)
                              .arg(command.outputDir),
                          settings.language);
    const QList<BatchItem> items = PlanOutputs(command.files, settings.settings, command.outputDir);
    const QStringList collisions = OutputCollisions(items, settings.language);
    // Every clashing line is printed before exiting, so the user sees them all at once.
    if (!collisions.isEmpty()) {
        for (const QString &line : collisions)
            printTo(stderr, QStringLiteral("vexo: ") + line + QLatin1Char('\n'));
        return kExitUsage;
    }

    // Ctrl-C and SIGTERM stop the running conversions cleanly and the first one decides the exit
    // code; a second one leaves that stop to finish. An engine being started takes none for us.
    SignalNotifier stopSignals;
    // Failing to catch the signals ends with exit code 1, not the usage code.
    if (const auto failure = stopSignals.start({SIGINT, SIGTERM}, {.forkGuard = true})) {
        printTo(stderr, QStringLiteral("vexo: cannot catch the stop signals: ") +
                            QString::fromLocal8Bit(failure->text()) + QLatin1Char('\n'));
        return 1;
    }
    // A reader that went away must not kill the batch with its engine still running.
    std::signal(SIGPIPE, SIG_IGN);
    // Removed only after the event loop returns, once the runner has finished.
    PrivateFolder tempDir;
    BatchConsole console(stdout, stderr, isatty(STDOUT_FILENO) == 1);
    BatchRunner runner(settings, items, command.overwrite, tempDir);
    runner.setJobCount(command.jobs > 0 ? command.jobs : DefaultBatchJobs());
    // Connected before the runner starts, so no signal is missed.
    console.follow(runner, command.verbosity);
    QObject::connect(&stopSignals, &SignalNotifier::received, &runner, &BatchRunner::stop);
    // Each received signal calls stop; the runner can also ask which signal came first, for the
    // exit code.
    runner.setPendingStop([&stopSignals] { return stopSignals.firstSignal(); });
    int exitCode = 1;
    // The code is saved here and returned below; exec's own return value is not used.
    QObject::connect(&runner, &BatchRunner::finished, [&exitCode](int code) {
        exitCode = code;
        QCoreApplication::exit(code);
    });
    // A zero timer starts the runner from inside the event loop, after every connection above
    // exists.
    QTimer::singleShot(0, &runner, &BatchRunner::start);
    QCoreApplication::exec();
    tempDir.remove();
    return exitCode;
}

} // namespace vexo
