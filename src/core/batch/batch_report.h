// What a conversion of many files tells the user, on a terminal or in the
// window: the line of a file in progress, one line per file when it is done,
// the tools' text of files that run at once, the summary.
#pragma once

#include "core/batch/batch_runner.h"
#include "core/lang/language.h"

#include <QHash>
#include <QString>
#include <vexo/engine_progress.h>

namespace vexo {

// "[3/12] holiday.avi": the place in the batch and the input's file name.
QString ItemLabel(int index, int count, const QString &input);

// The line redrawn in place on a terminal: "[3/12] holiday.avi  45 %  0:12
// left". Made to fit in `width` columns (0: no limit) by shortening the
// file name as the window's result line does, then by cutting the end.
QString LiveLine(int index, int count, const QString &input, const vexo::EngineProgress &progress,
                 Language language, int width);

// m:ss, or h:mm:ss from an hour on.
QString FormatElapsed(qint64 milliseconds);

QString SummaryLine(const BatchTally &tally, qint64 milliseconds, Language language);

// The window's progress line for one file of a batch: "2/5 clip.avi 45 %",
// the name shortened as the result line does.
QString BatchProgressText(int index, int count, const QString &input,
                          const vexo::EngineProgress &progress);

// The batch's fraction done, in percent: each file counts as one part,
// finished ones whole, running ones as far as their engine is.
double BatchPercent(int finished, const QList<double> &runningPercents, int count);

// The tools' text of files that run at once, cut into whole lines that each
// start with their file's label, so that two files' text never mixes within
// a line.
class LabelledToolText
{
public:
    // The whole lines `text` completes for the file at `index`; the rest waits.
    QString take(qsizetype index, const QString &label, const QString &text);
    // What is left of the file at `index`, as a last line; empty when nothing is.
    QString rest(qsizetype index, const QString &label);
    // The indexes with text left.
    QList<qsizetype> pending() const;

private:
    QHash<qsizetype, QString> m_partial;
};

} // namespace vexo
