/*
 * Turns a BatchRunner's signals into console output. follow connects one handler per signal, and
 * the handlers share the console's state: m_running holds the live lines of files in progress,
 * m_waiting and m_nextReported print outcomes in input order, and m_liveRows counts the redrawn
 * lines on screen. Every lasting write goes through line, problem or toolText, which first erase
 * the live block with clearLive so scrolled text never mixes with redrawn lines; the next
 * redrawLive paints the block again below it. Off a terminal nothing is redrawn, and each started
 * file gets one label line instead.
 */
#include "cli/batch_console.h"

#include "core/batch/batch_report.h"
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
    // With several files at once, the tools' lines say whose they are.
    const auto several = [&runner] { return runner.jobCount() > 1 && runner.items().size() > 1; };
    // Takes a 0-based index and shows it 1-based: index 2 of 12 files reads "[3/12]".
    const auto label = [&runner](qsizetype index) {
        return ItemLabel(int(index + 1), int(runner.items().size()), runner.items()[index].input);
    };
    // Asks width() on every call, so a resized terminal takes effect on the next redraw.
    const auto liveLine = [this, &runner](qsizetype index, const vexo::EngineProgress &progress) {
        return LiveLine(int(index + 1), int(runner.items().size()), runner.items()[index].input,
                        progress, runner.settings().language, width());
    };
    // With the runner as the context object, these connections end when the runner is destroyed.
    QObject::connect(&runner, &BatchRunner::itemStarted, &runner, [=, this](qsizetype index) {
        if (quiet)
            return;
        if (!m_terminal) {
            line(label(index));
            return;
        }
        // An empty progress gives the line shown before any progress arrives; inserting here is
        // what lets itemProgress update this file, since it ignores indexes not in m_running.
        m_running.insert(index, liveLine(index, {}));
        redrawLive();
    });
    QObject::connect(&runner, &BatchRunner::itemProgress, &runner,
                     [=, this](qsizetype index, const vexo::EngineProgress &progress) {
                         // Progress with end set, or for a file not shown live (quiet, not a
                         // terminal, or already done), changes nothing.
                         if (quiet || progress.end || !m_running.contains(index))
                             return;
                         m_running.insert(index, liveLine(index, progress));
                         redrawLive();
                     });
    QObject::connect(
        &runner, &BatchRunner::itemDone, &runner,
        [=, this](qsizetype index, const QString &text, bool isProblem) {
            m_running.remove(index);
            // Outcomes arrive in finishing order; stored under the file's index, each is printed
            // only once every earlier file's outcome has been printed.
            m_waiting.insert(index, {label(index) + QStringLiteral("  ") + text, isProblem});
            reportInOrder(quiet);
            redrawLive();
        });
    QObject::connect(&runner, &BatchRunner::toolStarted, &runner,
                     [=, this](qsizetype index, const QString &commandLine) {
                         if (verbose)
                             line(several() ? label(index) + QStringLiteral("  ") + commandLine
                                            : commandLine);
                         redrawLive();
                     });
    QObject::connect(&runner, &BatchRunner::toolText, &runner,
                     [=, this](qsizetype index, const QString &text) {
                         if (!verbose)
                             return;
                         if (!several()) {
                             toolText(text);
                             return;
                         }
                         // Whole lines only, each after its file's label.
                         const QString whole = m_labelledText.take(index, label(index), text);
                         // Empty means the file's text holds no complete line yet, so there is
                         // nothing to print.
                         if (whole.isEmpty())
                             return;
                         toolText(whole);
                         redrawLive();
                     });
    // On a terminal the running files' lines show the same progress.
    QObject::connect(&runner, &BatchRunner::engineProgressLine, &runner,
                     [=, this](qsizetype index, const QString &progressLine) {
                         // Off a terminal nothing can be redrawn, so progress goes out as ordinary
                         // lines.
                         if (!quiet && !m_terminal)
                             line(label(index) + QStringLiteral("  ") + progressLine);
                     });
    QObject::connect(&runner, &BatchRunner::finished, &runner, [=, this, &runner] {
        // Text still waiting for its closing newline is flushed for each file, labelled, before
        // the summary.
        if (verbose) {
            for (const qsizetype index : m_labelledText.pending())
                toolText(m_labelledText.rest(index, label(index)));
        }
        // Dropped without a redraw; in quiet mode no live line was ever drawn, so skipping line()
        // below leaves nothing behind.
        m_running.clear();
        if (!quiet)
            line(SummaryLine(runner.tally(), runner.elapsedMs(), runner.settings().language));
    });
}

void BatchConsole::reportInOrder(bool quiet)
{
    // Prints from m_nextReported while that index is waiting: with outcomes 0 and 2 waiting and
    // m_nextReported at 0, file 0 is printed, the lookup for 1 fails, and 2 waits until 1 arrives.
    for (auto next = m_waiting.find(m_nextReported); next != m_waiting.end();
         next = m_waiting.find(m_nextReported)) {
        // Problems are printed even when quiet.
        if (next->problem)
            problem(next->text);
        else if (!quiet)
            line(next->text);
        m_waiting.erase(next);
        ++m_nextReported;
    }
}

int BatchConsole::width() const
{
    winsize size{};
    // Fails when the output is not a terminal; a zero column count is also taken as unknown,
    // giving 0, which LiveLine reads as no limit.
    if (ioctl(fileno(m_out), TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 0;
}

void BatchConsole::live(const QStringList &lines)
{
    if (!m_terminal)
        return;
    // Back to the first line shown, over the lines in place, and away with any left below.
    QString text = QStringLiteral("\r");
    // The cursor sits on the last live row: with three rows, "\r" then ESC[2A reaches the first;
    // with one row "\r" alone does.
    if (m_liveRows > 1)
        text += QStringLiteral("\033[%1A").arg(m_liveRows - 1);
    // ESC[K after each line erases what a longer earlier line left; newlines only between lines,
    // so the cursor ends on the last one as m_liveRows expects.
    for (qsizetype i = 0; i < lines.size(); ++i)
        text += (i > 0 ? QStringLiteral("\n") : QString()) + lines[i] + QStringLiteral("\033[K");
    // Fewer files running than before: ESC[J erases from the cursor down, removing the rows of
    // files that finished.
    if (lines.size() < m_liveRows)
        text += QStringLiteral("\033[J");
    std::fputs(text.toLocal8Bit().constData(), m_out);
    std::fflush(m_out);
    m_liveRows = int(lines.size());
}

void BatchConsole::redrawLive()
{
    if (m_terminal && !m_running.isEmpty())
        live(m_running.values());
}

void BatchConsole::clearLive()
{
    if (m_liveRows == 0)
        return;
    // Goes back to the first live row and erases everything below, so the next text starts where
    // the block began.
    if (m_liveRows == 1)
        std::fputs("\r\033[K", m_out);
    else
        std::fputs(QStringLiteral("\r\033[%1A\033[J").arg(m_liveRows - 1).toLatin1().constData(),
                   m_out);
    std::fflush(m_out);
    m_liveRows = 0;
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
    // Flushing the report stream first keeps its lines ahead of this one when both streams lead to
    // the same place.
    std::fflush(m_out);
    std::fputs((text + QLatin1Char('\n')).toLocal8Bit().constData(), m_err);
    std::fflush(m_err);
}

void BatchConsole::toolText(const QString &text)
{
    clearLive();
    // No newline is added: tool text arrives in chunks that carry their own.
    std::fputs(text.toLocal8Bit().constData(), m_err);
    std::fflush(m_err);
}

} // namespace vexo
