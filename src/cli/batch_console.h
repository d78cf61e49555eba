// Where a batch run from a shell writes: standard output for the report,
// standard error for problems and the tools' own text. On a terminal the
// lines of the files in progress, one per running file, are redrawn in place;
// the files' outcomes come in the order the files were given.
#pragma once

#include "cli/launch_command.h"
#include "core/batch/batch_report.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <cstdio>

namespace vexo {

class BatchRunner;

class BatchConsole
{
public:
    // `terminal`: standard output is one, so the running files' lines are redrawn in place.
    BatchConsole(std::FILE *out, std::FILE *err, bool terminal);

    // Shows what `runner` tells from now on, as much as `verbosity` asks:
    // problems always; the tools' commands and text only when verbose. The
    // console must outlive the runner.
    void follow(const BatchRunner &runner, Verbosity verbosity);

    bool isTerminal() const { return m_terminal; }
    // The columns of the terminal; 0 when unknown.
    int width() const;
    // Replaces the running files' lines in place, one each (terminal only).
    void live(const QStringList &lines);
    void line(const QString &text);
    void problem(const QString &text);
    // The tools' text as it comes.
    void toolText(const QString &text);

private:
    struct Outcome
    {
        QString text;
        bool problem = false;
    };

    void clearLive();
    void redrawLive();
    // Prints the outcomes that are next in the order given.
    void reportInOrder(bool quiet);

    std::FILE *m_out;
    std::FILE *m_err;
    bool m_terminal;
    int m_liveRows = 0; // lines of the running files on screen; the cursor ends the last
    QMap<qsizetype, QString> m_running; // each running file's line, by its place in the batch
    QMap<qsizetype, Outcome> m_waiting; // outcomes that came before the ones given earlier
    qsizetype m_nextReported = 0;
    LabelledToolText m_labelledText; // several files' text, cut into whole lines
};

} // namespace vexo
