#include "core/lang/language_switch.h"

#include "core/lang/messages.h"

#include <cstring>

namespace vexo {

namespace {

// The row whose caption depends on the video switch.
constexpr const char *kOutputHeading = "Label2";

} // namespace

std::vector<LanguageStep> LanguageSwitchPlan(bool toFrench, bool frenchNow, bool videoOn)
{
    std::vector<LanguageStep> steps;
    if (toFrench == frenchNow)
        return steps;
    steps.reserve(kCaptionTable.size() + kLayoutAdjustments.size());

    int rowNumber = 0;
    for (const CaptionRow &row : kCaptionTable) {
        ++rowNumber;
        LanguageStep caption;
        caption.window = row.window;
        caption.control = QString::fromLatin1(row.control);
        if (row.window == CaptionWindow::Main && std::strcmp(row.control, kOutputHeading) == 0 &&
            !videoOn)
            caption.text = MessageText(MessageId::OutputHeadingAudio, toFrench);
        else
            caption.text = QString::fromUtf8(toFrench ? row.french : row.english);
        steps.push_back(caption);

        for (const LayoutAdjustment &adjustment : kLayoutAdjustments) {
            if (adjustment.afterRow != rowNumber)
                continue;
            LanguageStep layout;
            layout.kind = adjustment.change == LayoutChange::Width ? LanguageStep::Kind::Width
                                                                   : LanguageStep::Kind::ShiftLeft;
            layout.control = QString::fromLatin1(adjustment.control);
            layout.value = toFrench ? adjustment.french : adjustment.english;
            steps.push_back(layout);
        }
    }
    return steps;
}

} // namespace vexo
