// The switch between French and English as a plan: the caption writes and
// layout adjustments to make, in order, to bring the windows from one
// language to the other. No widgets: the main window carries the plan out.
#pragma once

#include "core/lang/caption_table.h"

#include <QString>
#include <vector>

namespace vexo {

struct LanguageStep
{
    enum class Kind
    {
        Caption,   // `text` becomes the caption of `control` on `window`
        Width,     // `value` becomes the width of `control`
        ShiftLeft, // `value` is added to the left edge of `control`
    };
    Kind kind = Kind::Caption;
    CaptionWindow window = CaptionWindow::Main;
    QString control;
    QString text;
    int value = 0;

    bool operator==(const LanguageStep &) const = default;
};

// The steps that switch the interface to French (`toFrench`) or English
// while `frenchNow` is the language in force and the video switch is
// `videoOn`. Empty when the language asked for is already in force, so that
// the relative moves never add up. While video is off the output heading
// takes the audio wording of the new language.
std::vector<LanguageStep> LanguageSwitchPlan(bool toFrench, bool frenchNow, bool videoOn);

} // namespace vexo
