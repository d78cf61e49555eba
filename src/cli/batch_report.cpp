/*
 * Builds the texts of a batch run on a console: a file's label, its live progress line fitted to
 * the terminal width, an elapsed time, and the closing summary. Labels and live lines show only
 * the file name part of the input.
 */
#include "cli/batch_report.h"

#include "core/encoding/progress_text.h"
#include "core/encoding/result_text.h"
#include "core/lang/messages.h"
#include "core/output/output_names.h"

namespace vexo {

QString ItemLabel(int index, int count, const QString &input)
{
    return QStringLiteral("[%1/%2] %3").arg(index).arg(count).arg(FileNamePart(input));
}

QString LiveLine(int index, int count, const QString &input, const vexo::EngineProgress &progress,
                 Language language, int width)
{
    const QString place = QStringLiteral("[%1/%2] ").arg(index).arg(count);
    const QString state = ProgressLabelText(progress, language);
    const QString tail = state.isEmpty() ? QString() : QStringLiteral("  ") + state;
    QString name = FileNamePart(input);
    QString line = place + name + tail;
    // Only a line shorter than width fits, so one of exactly width columns is shortened.
    if (width <= 0 || line.size() < width)
        return line;
    // One column stays free: a full last column makes some terminals wrap.
    line = place + ShortenName(name) + tail;
    if (line.size() >= width)
        line.truncate(qMax(0, width - 1));
    return line;
}

QString FormatElapsed(qint64 milliseconds)
{
    // Negative times count as 0. 3725000 ms is 3725 s: 1:02:05, the minutes padded to two digits;
    // 65000 ms gives 1:05.
    const qint64 seconds = qMax<qint64>(0, milliseconds) / 1000;
    const QString minutesSeconds =
        QStringLiteral("%1:%2")
            .arg(seconds / 60 % 60, seconds >= 3600 ? 2 : 1, 10, QLatin1Char('0'))
            .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    if (seconds < 3600)
        return minutesSeconds;
    return QString::number(seconds / 3600) + QLatin1Char(':') + minutesSeconds;
}

QString SummaryLine(const BatchTally &tally, qint64 milliseconds, Language language)
{
    QString line = MessageText(MessageId::BatchSummary, language)
                       .arg(tally.converted)
                       .arg(tally.skipped)
                       .arg(tally.failed);
    // The not-done count is added only when it is nonzero.
    if (tally.notDone > 0)
        line += MessageText(MessageId::BatchSummaryNotDone, language).arg(tally.notDone);
    return line + MessageText(MessageId::BatchTotalTime, language).arg(FormatElapsed(milliseconds));
}

} // namespace vexo
