/*
 * Looks up preset rows by exact name in kPresets and copies a row's values into a Settings record
 * through the member-pointer pairs in kPresetTextFields.
 */
#include "core/settings/presets.h"

#include <QStringList>

namespace vexo {

const PresetRow *FindPreset(const QString &name)
{
    for (const PresetRow &row : kPresets) {
        if (name == QLatin1String(row.name))
            return &row;
    }
    return nullptr;
}

QString PresetNames()
{
    QStringList names;
    for (const PresetRow &row : kPresets)
        names << QLatin1String(row.name);
    return names.join(QStringLiteral(", "));
}

bool ApplyPreset(const QString &name, Settings &settings)
{
    const PresetRow *row = FindPreset(name);
    if (!row)
        return false;
    // Each entry pairs a Settings field with a PresetRow field, so adding a preset text means only
    // a new table entry.
    for (const PresetTextField &f : kPresetTextFields)
        settings.*f.field = QLatin1String(row->*f.value);
    settings.CheckBoxMD = row->CheckBoxMD;
    if (row->ComboBoxVT)
        settings.ComboBoxVT = QLatin1String(row->ComboBoxVT);
    return true;
}

} // namespace vexo
