#include "cli/batch_console.h"

#include "cli/batch_report.h"
#include "core/batch/batch_runner.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace vexo {

BatchConsole::BatchConsole(std::FILE *out, std::FILE *err, bool terminal)
    : m_out(out), m_err(err), m_terminal(terminal)
{}

void BatchConsole::follow(const BatchRunner &runner, Verbosity verbosity)
{
    const bool quiet = verbosity == Verbosity::Quiet;
    const bool verbose = verbosity == Verbosity::Verbose;
    const auto label = [&runner](qsizetype index) {
        return ItemLabel(int(index + 1), int(runner.items().size()), runner.items()[index].input);
    };
    QObject::connect(&runner, &BatchRunner::itemStarted, &runner, [=, this](qsizetype index) {
        if (quiet)
            return;
        if (m_terminal)
            live(label(index));
        else
            line(label(index));
    });
    QObject::connect(&runner, &BatchRunner::itemProgress, &runner,
                     [=, this, &runner](qsizetype index, const vexo::EngineProgress &progress) {
                         if (quiet || progress.end)
                             return;
                         live(LiveLine(int(index + 1), int(runner.items().size()),
                                       runner.items()[index].input, progress,
                                       runner.settings().language, width()));
                     });
    QObject::connect(&runner, &BatchRunner::itemDone, &runner,
                     [=, this](qsizetype index, const QString &text, bool isProblem) {
                         const QString done = label(index) + QStringLiteral("  ") + text;
                         if (isProblem)
                             problem(done);
                         else if (!quiet)
                             line(done);
                     });
    QObject::connect(&runner, &BatchRunner::toolStarted, &runner,
                     [=, this](const QString &commandLine) {
                         if (verbose)
                             line(commandLine);
                     });
    QObject::connect(&runner, &BatchRunner::toolText, &runner, [=, this](const QString &text) {
        if (verbose)
            toolText(text);
    });
    // On a terminal the live line shows the same progress.
    QObject::connect(&runner, &BatchRunner::engineProgressLine, &runner,
                     [=, this](const QString &progressLine) {
                         if (!quiet && !m_terminal)
                             line(progressLine);
                     });
    QObject::connect(&runner, &BatchRunner::finished, &runner, [=, this, &runner] {
        if (!quiet)
            line(SummaryLine(runner.tally(), runner.elapsedMs(), runner.settings().language));
    });
}

int BatchConsole::width() const
{
    winsize size{};
    if (ioctl(fileno(m_out), TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 0;
}

void BatchConsole::live(const QString &line)
{
    if (!m_terminal)
        return;
    std::fputs(("\r" + line + "\033[K").toLocal8Bit().constData(), m_out);
    std::fflush(m_out);
    m_liveShown = true;
}

void BatchConsole::clearLive()
{
    if (!m_liveShown)
        return;
    std::fputs("\r\033[K", m_out);
    std::fflush(m_out);
    m_liveShown = false;
}

void BatchConsole::line(const QString &text)
{
    clearLive();
    std::fputs((text + QLatin1Char('\n')).toLocal8Bit().constData(), m_out);
    std::fflush(m_out);
}

void BatchConsole::problem(const QString &text)
{
    clearLive();
    std::fflush(m_out);
    std::fputs((text + QLatin1Char('\n')).toLocal8Bit().constData(), m_err);
    std::fflush(m_err);
}

void BatchConsole::toolText(const QString &text)
{
    clearLive();
    std::fputs(text.toLocal8Bit().constData(), m_err);
    std::fflush(m_err);
}

} // namespace vexo
