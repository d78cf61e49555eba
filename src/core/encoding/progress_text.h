// What the main window shows of a running conversion: the progress block's
// next place and the label with the real percentage and the time left.
#pragma once

#include "core/lang/language.h"

#include <QString>
#include <vexo/engine_progress.h>

namespace vexo {

// The block moves 23 pixels a tick and starts again at 2 once beyond 163.
int NextProgressBlockLeft(int left);

// "42 %  0:12 left" (or its French text); the percentage alone while the
// speed is unknown or not yet steady; empty when the length is unknown or the engine has ended.
QString ProgressLabelText(const vexo::EngineProgress &progress, Language language);

} // namespace vexo
