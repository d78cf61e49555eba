/*
 * Turns engine progress into what the window shows while a job runs: the block's next place, a
 * label of whole percentage and time left, and a title led by the percentage.
 */
#include "core/encoding/progress_text.h"

#include "core/lang/messages.h"

#include <algorithm>
#include <cmath>

namespace vexo {

int NextProgressBlockLeft(int left)
{
    left += 23;
    // From 140 the block reaches 163 and stays; from 150 it would pass 163, so it restarts at 2.
    return left > 163 ? 2 : left;
}

QString ProgressLabelText(const vexo::EngineProgress &progress, Language language)
{
    if (progress.end || !progress.percent)
        return {};
    QString text = QString::number(int(std::floor(*progress.percent))) + QStringLiteral(" %");
    // The speed of the first second is no guide to the rest.
    if (!progress.speed || *progress.speed <= 0 || !progress.duration || !progress.time ||
        *progress.time < 1.0)
        return text;
    const double mediaLeft = std::max(0.0, *progress.duration - *progress.time);
    // Media left over speed: 120 s long, 60 s done, speed 2 gives 30 s, shown 0:30.
    const long long secondsLeft = std::llround(mediaLeft / *progress.speed);
    const QString clock = QStringLiteral("%1:%2")
                              .arg(secondsLeft / 60)
                              .arg(secondsLeft % 60, 2, 10, QLatin1Char('0'));
    text += MessageText(MessageId::ProgressTimeLeft, language, {clock});
    return text;
}

QString TitleWithProgress(const QString &title, std::optional<double> percent)
{
    if (!percent)
        return title;
    // 45.9 gives 45; 104 gives 100.
    const int whole = int(std::clamp(*percent, 0.0, 100.0));
    return QStringLiteral("%1 % - %2").arg(whole).arg(title);
}

} // namespace vexo
