/*
 * Builds the ordered steps that take the windows from one language to another. There is one
 * caption step per caption-table row, and each is followed by any layout adjustment tied to that
 * row number. Widths are absolute, taken from the target's layout. Left offsets are the difference
 * between the target's and the source's layouts, because both are measured from the control's
 * place as built.
 */
#include "core/lang/language_switch.h"

#include "core/lang/messages.h"

#include <cstring>

namespace vexo {

namespace {

// The row whose caption depends on the video switch.
constexpr const char *kOutputHeading = "Label2";

} // namespace

std::vector<LanguageStep> LanguageSwitchPlan(Language to, Language from, bool videoOn)
{
    std::vector<LanguageStep> steps;
    if (to == from)
        return steps;
    steps.reserve(kCaptionTable.size() + kLayoutAdjustments.size());
    const LanguageLayout &toLayout = LanguageRowOf(to).layout;
    const LanguageLayout &fromLayout = LanguageRowOf(from).layout;

    int rowNumber = 0;
    for (const CaptionRow &row : kCaptionTable) {
        // Counting from 1 matches afterRow: 25 lands right after Label3's caption, and 37 right
        // after StaticText18's.
        ++rowNumber;
        LanguageStep caption;
        caption.window = row.window;
        caption.control = QString::fromLatin1(row.control());
        if (row.window == CaptionWindow::Main && std::strcmp(row.control(), kOutputHeading) == 0 &&
            !videoOn)
            caption.text = MessageText(MessageId::OutputHeadingAudio, to);
        else
            caption.text = CaptionText(row, to);
        steps.push_back(caption);

        for (const LayoutAdjustment &adjustment : kLayoutAdjustments) {
            if (adjustment.afterRow != rowNumber)
                continue;
            // Layout steps keep the default window, Main, which is where kLayoutAdjustments'
            // controls sit.
            LanguageStep layout;
            layout.control = QString::fromLatin1(adjustment.control);
            if (adjustment.change == LayoutChange::Width) {
                layout.kind = LanguageStep::Kind::Width;
                layout.value = toLayout.*adjustment.value;
            } else {
                layout.kind = LanguageStep::Kind::ShiftLeft;
                // The pad heading going from English (0) to French (3) gives 3, and going back
                // gives -3, which restores its built place.
                layout.value = toLayout.*adjustment.value - fromLayout.*adjustment.value;
            }
            steps.push_back(layout);
        }
    }
    return steps;
}

} // namespace vexo
