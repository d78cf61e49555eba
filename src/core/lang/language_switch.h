// The switch between languages as a plan: the caption writes and layout
// adjustments to make, in order, to bring the windows from one language to
// another. No widgets: the windows carry the plan out.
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

// The steps that switch the interface to `to` while `from` is the language
// shown and the video switch is `videoOn`. Empty when the two are the same,
// so that the relative moves never add up. While video is off the output
// heading takes the audio wording of the new language.
std::vector<LanguageStep> LanguageSwitchPlan(Language to, Language from, bool videoOn);

} // namespace vexo
