/*
 * Supplies the item lists of the window's editable combo boxes and the key-filter rules for
 * numeric fields. The type and preset lists are built from kOutputFormats and kPresets, so those
 * tables stay the single source of their items.
 */
#include "core/settings/settings.h"

#include "common/output_formats.h"
#include "core/settings/presets.h"

#include <algorithm>
#include <array>

namespace vexo {

namespace {

// One named list: the control's name and its items in display order.
struct ListTable
{
    const char *name;
    QStringList items;
};

QStringList outputTypes(OutputKind kind)
{
    QStringList types;
    for (const OutputFormat &row : kOutputFormats) {
        if (row.kind == kind)
            types << QString::fromLatin1(row.type);
    }
    return types;
}

QStringList presetNames()
{
    QStringList names;
    for (const PresetRow &row : kPresets)
        names << QString::fromLatin1(row.name);
    return names;
}

// A function-local static is built once on first call; later calls return the same tables.
const std::array<ListTable, 10> &listTables()
{
    static const std::array<ListTable, 10> tables{{
        {"ComboBoxVT", outputTypes(OutputKind::Video)},
        {"VideoSize",
         {"=Original", "160x120", "240x180", "320x240", "400x300", "425x355", "480x360", "512x384",
          "640x480", "720x576", "768x576", "800x600", "=Original"}},
        {"VideoFramerate",
         {"=Original", "1", "5", "10", "12.5", "15", "23.976", "24", "25", "29.97", "30", "50",
          "60", "=Original"}},
        {"VideoBitrate",
         {"48", "64", "96", "160", "250", "360", "528", "768", "1000", "1296", "1600", "2000",
          "2400", "5000", "10000", "30000", "35000"}},
        {"ComboAspect", {"4:3", "16:9"}},
        {"ComboBoxAT", outputTypes(OutputKind::Audio)},
        {"AudioBitrate",
         {"16", "24", "32", "48", "56", "64", "80", "112", "128", "160", "192", "224", "256", "320",
          "384", "448"}},
        {"AudioSampling", {"11025", "22050", "44100", "48000"}},
        {"AudioChannel", {"1 (mono)", "2 (stereo)"}},
        {"Preset", presetNames()},
    }};
    return tables;
}

} // namespace

QStringList ListItems(const QString &controlName)
{
    for (const ListTable &t : listTables()) {
        if (controlName == QLatin1String(t.name))
            return t.items;
    }
    return {};
}

int ListItemIndex(const QString &controlName, const QString &text)
{
    return int(ListItems(controlName).indexOf(text));
}

bool DigitFilterPasses(QChar typed)
{
    const char16_t c = typed.unicode();
    // Code 8 is Backspace, which must pass so that deleting still works under the filter.
    return c == 8 || (c >= u'0' && c <= u'9');
}

bool TypingLimitDiscards(qsizetype length, qsizetype selectedLength, const QString &typed,
                         int maxLength)
{
    if (typed.isEmpty() || !typed.front().isPrint())
        return false;
    // What is typed replaces the selection: with length 5, selection 2, one typed character and a
    // maximum of 4, 5 - 2 + 1 = 4 is not over the limit, so the key passes.
    return length - selectedLength + typed.size() > maxLength;
}

bool DigitEditDiscards(const QString &before, const QString &after, int maxLength)
{
    const auto nonDigits = [](const QString &text) {
        return std::count_if(text.begin(), text.end(),
                             [](QChar c) { return c != QChar(8) && !DigitFilterPasses(c); });
    };
    // Non-digit characters are counted rather than forbidden, so a text that already holds some
    // may keep them: before "12a" and after "12ab" gives 2 > 1, so the edit is discarded.
    if (nonDigits(after) > nonDigits(before))
        return true;
    // The text must outgrow both the limit and its old length, so an edit that shortens an
    // overlong text still passes.
    return maxLength > 0 && after.size() > maxLength && after.size() > before.size();
}

bool ModifiedKeyTypes(Qt::KeyboardModifiers modifiers, const QString &typed)
{
    return (modifiers & (Qt::AltModifier | Qt::MetaModifier)) && !typed.isEmpty() &&
           typed.front().isPrint();
}

bool DigitFilterDiscards(int key, const QString &typed)
{
    if (typed.isEmpty())
        return false;
    // These keys carry a character but move focus or delete, so they must not be filtered as typed
    // text.
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return false;
    default:
        return !DigitFilterPasses(typed.front());
    }
}

} // namespace vexo
