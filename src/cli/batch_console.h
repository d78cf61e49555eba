// Where a batch run from a shell writes: standard output for the report,
// standard error for problems and the tools' own text. On a terminal the line
// of the file in progress is redrawn in place.
#pragma once

#include "cli/launch_command.h"

#include <QString>
#include <cstdio>

namespace vexo {

class BatchRunner;

class BatchConsole
{
public:
    // `terminal`: standard output is one, so the file's line is redrawn in place.
    BatchConsole(std::FILE *out, std::FILE *err, bool terminal);

    // Shows what `runner` tells from now on, as much as `verbosity` asks:
    // problems always; the tools' commands and text only when verbose. The
    // console must outlive the runner.
    void follow(const BatchRunner &runner, Verbosity verbosity);

    bool isTerminal() const { return m_terminal; }
    // The columns of the terminal; 0 when unknown.
    int width() const;
    // Replaces the line in place (terminal only).
    void live(const QString &line);
    void line(const QString &text);
    void problem(const QString &text);
    // The tools' text as it comes.
    void toolText(const QString &text);

private:
    void clearLive();

    std::FILE *m_out;
    std::FILE *m_err;
    bool m_terminal;
    bool m_liveShown = false;
};

} // namespace vexo
