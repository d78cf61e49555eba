// What the main window shows of a running conversion: the progress block's
// next place and the label with the real percentage and the time left.
#pragma once

#include "core/lang/language.h"

#include <QString>
#include <optional>
#include <vexo/engine_progress.h>

namespace vexo {

// The block moves 23 pixels a tick and starts again at 2 once beyond 163.
int NextProgressBlockLeft(int left);

// "42 %  0:12 left" (or its French text); the percentage alone while the
// speed is unknown or not yet steady; empty when the length is unknown or the engine has ended.
QString ProgressLabelText(const vexo::EngineProgress &progress, Language language);

// The window's title while a job runs: its whole percentage first
// ("45 % - title"), so that a task bar shows it; `title` alone without one.
QString TitleWithProgress(const QString &title, std::optional<double> percent);

} // namespace vexo
