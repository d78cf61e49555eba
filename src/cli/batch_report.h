// What a conversion of many files tells the user on a terminal: the line of
// the file in progress, one line per file when it is done, the summary.
#pragma once

#include "core/batch/batch_runner.h"
#include "core/lang/language.h"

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

inline constexpr int kExitUsage = 2;

} // namespace vexo
