/*
 * Builds the text a batch shows: per-file labels and live lines, elapsed time, the summary, the
 * window's progress line and the overall percent. LabelledToolText keeps each file's leftover text
 * between calls, so take must see a file's text in arrival order, and rest flushes that file's
 * tail once it ends.
 */
#include "core/batch/batch_report.h"

#include "core/encoding/progress_text.h"
#include "core/encoding/result_text.h"
#include "core/lang/messages.h"
#include "core/output/output_names.h"

#include <algorithm>
#include <cmath>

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
    // A width of 0 or less means no limit. A line shorter than width fits and leaves the last
    // column free.
    if (width <= 0 || line.size() < width)
        return line;
    // One column stays free: a full last column makes some terminals wrap.
    line = place + ShortenName(name) + tail;
    // If shortening the name is not enough, the end is cut to width minus one. With width 20, a
    // 25-character line keeps 19.
    if (line.size() >= width)
        line.truncate(qMax(0, width - 1));
    return line;
}

QString FormatElapsed(qint64 milliseconds)
{
    // Negative times count as zero. 3725000 ms is 3725 s and gives 1:02:05; 125000 ms gives 2:05,
    // with the minutes unpadded below an hour.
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
    if (tally.notDone > 0)
        line += MessageText(MessageId::BatchSummaryNotDone, language).arg(tally.notDone);
    return line + MessageText(MessageId::BatchTotalTime, language).arg(FormatElapsed(milliseconds));
}

QString BatchProgressText(int index, int count, const QString &input,
                          const vexo::EngineProgress &progress)
{
    QString text =
        QStringLiteral("%1/%2 %3").arg(index).arg(count).arg(ShortenName(FileNamePart(input)));
    // No percent is shown once the engine reports its end. The value is clamped to 0 to 100 and
    // floored, so 45.9 shows as 45.
    if (progress.percent && !progress.end)
        text +=
            QStringLiteral(" %1 %").arg(int(std::floor(std::clamp(*progress.percent, 0.0, 100.0))));
    return text;
}

double BatchPercent(int finished, const QList<double> &runningPercents, int count)
{
    if (count <= 0)
        return 0;
    // With 2 finished, running files at 50 and 150, and count 5: parts are 2 + 0.5 + 1.0 = 3.5,
    // which gives 70 %.
    double parts = finished;
    for (const double percent : runningPercents)
        parts += std::clamp(percent, 0.0, 100.0) / 100.0;
    return std::clamp(100.0 * parts / count, 0.0, 100.0);
}

QString LabelledToolText::take(qsizetype index, const QString &label, const QString &text)
{
    // operator[] makes an empty entry for a new index; pending skips empty entries.
    QString &partial = m_partial[index];
    partial += text;
    // With ab waiting, the text c, newline, de, newline, f returns labelled lines abc and de and
    // keeps f waiting. Text with no newline returns empty and only accumulates.
    const qsizetype end = partial.lastIndexOf(QLatin1Char('\n'));
    if (end < 0)
        return {};
    QString whole;
    for (const QString &piece : partial.left(end).split(QLatin1Char('\n')))
        whole += label + QStringLiteral("  ") + piece + QLatin1Char('\n');
    partial.remove(0, end + 1);
    return whole;
}

QString LabelledToolText::rest(qsizetype index, const QString &label)
{
    // take removes the entry, so a second call returns empty.
    const QString partial = m_partial.take(index);
    if (partial.isEmpty())
        return {};
    return label + QStringLiteral("  ") + partial + QLatin1Char('\n');
}

QList<qsizetype> LabelledToolText::pending() const
{
    QList<qsizetype> indexes;
    for (auto it = m_partial.cbegin(); it != m_partial.cend(); ++it)
        if (!it->isEmpty())
            indexes << it.key();
    // The hash's order is arbitrary, so the indexes are sorted ascending.
    std::sort(indexes.begin(), indexes.end());
    return indexes;
}

} // namespace vexo
