/*
 * Runs the program from the command line without a window. Help, version and usage errors print
 * and return at once. A conversion request is checked, planned and handed to a BatchRunner on a Qt
 * event loop. The checks run in a fixed order (settings, enabled streams, output folder, colliding
 * outputs), and the first that fails prints to stderr and returns kExitUsage before any temporary
 * folder or runner exists. Stop signals are wired to the runner before the loop starts, and the
 * runner's finished signal supplies the exit code and ends the loop.
 */
#include "core/batch/console_launch.h"

#include "core/batch/batch_plan.h"
#include "core/batch/batch_report.h"
#include "core/batch/batch_runner.h"
#include "core/batch/stop_signals.h"
#include "core/encoding/job_rules.h"
#include "core/lang/app_title.h"
#include "core/lang/messages.h"
#include "core/platform/temp_dir.h"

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
    // Each text is flushed at once, so lines on stdout and stderr keep the order they were printed
    // in, even when both go to one terminal.
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

int usageError(const QString &message, Language language)
{
    // A usage error is three parts: the "vexo: " prefix with the message, then the line that
    // points to the help.
    printTo(stderr, QStringLiteral("vexo: ") + message + QLatin1Char('\n') +
                        MessageText(MessageId::BatchTryHelp, language) + QLatin1Char('\n'));
    return kExitUsage;
}

} // namespace

int RunConsoleLaunch(const LaunchCommand &command, Language language)
{
    switch (command.mode) {
    case LaunchMode::Help:
        printTo(stdout, MessageText(MessageId::BatchUsage, language));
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
    // Window mode falls through the switch, and outside Convert it is a usage error here.
    if (command.mode != LaunchMode::Convert)
        return kExitUsage;

    const BatchSettings settings = BuildBatchSettings(command.steps, language);
    // From here on, messages use settings.language, as the settings resolved it, not the language
    // passed in.
    if (!settings.error.isEmpty())
        return usageError(settings.error.text(settings.language), settings.language);
    // The window's own check: a job with neither video nor audio never runs.
    if (!settings.settings.CheckVideo && !settings.settings.CheckAudio)
        return usageError(JobCheckMessage(JobCheck::NothingEnabled, settings.language),
                          settings.language);
    // An empty outputDir passes this check. A given one must name an existing folder.
    if (!command.outputDir.isEmpty() && !QFileInfo(command.outputDir).isDir())
        return usageError(
            MessageText(MessageId::BatchNoOutputFolder, settings.language).arg(command.outputDir),
            settings.language);
    const QList<BatchItem> items = PlanOutputs(command.files, settings.settings, command.outputDir);
    const QStringList collisions = OutputCollisions(items, settings.language);
    if (!collisions.isEmpty()) {
        // Every collision is printed, not only the first, so all of them can be fixed in one go.
        for (const QString &line : collisions)
            printTo(stderr, QStringLiteral("vexo: ") + line + QLatin1Char('\n'));
        return kExitUsage;
    }

    // A reader that went away must not kill the batch with its engine still running.
    std::signal(SIGPIPE, SIG_IGN);
    TempDir tempDir;
    // The console is told whether stdout is a terminal.
    BatchConsole console(stdout, stderr, isatty(STDOUT_FILENO) == 1);
    BatchRunner runner(command, settings, items, console, tempDir);
    StopSignals stopSignals;
    QObject::connect(&stopSignals, &StopSignals::stopRequested, &runner, &BatchRunner::stop);
    // The static lastCaught is the pending-stop source, so the runner can see a caught signal
    // before the notifier has delivered stopRequested.
    runner.setPendingStop(&StopSignals::lastCaught);
    // Stays 1 if the loop ends without the runner's finished signal.
    int exitCode = 1;
    QObject::connect(&runner, &BatchRunner::finished, [&exitCode](int code) {
        exitCode = code;
        QCoreApplication::exit(code);
    });
    // start is deferred until exec is running. A finished emitted during start then reaches a live
    // loop, so its exit takes effect.
    QTimer::singleShot(0, &runner, &BatchRunner::start);
    QCoreApplication::exec();
    // The temporary folder is removed only after the loop has returned, when no job is still using
    // the tools in it.
    tempDir.remove();
    return exitCode;
}

} // namespace vexo
