// Loading an option file into the settings record instead of the window's
// controls, for work done without a window. Key for key it does what the
// window's Open does: texts and flags into their fields, the colour into the
// pad colour, and a true "french" switches to French but never back.
#pragma once

#include "core/lang/messages.h"
#include "core/settings/option_file.h"
#include "core/settings/settings.h"

#include <QString>

namespace vexo {

struct RecordLoad
{
    bool ok = true;
    // Not ok: what the loader says of the colour that is no valid number;
    // the keys before it are applied, the ones after it are not.
    UserText error;
};

RecordLoad LoadOptionsIntoRecord(const IniText &ini, Settings &settings, QString &padColorHex,
                                 Language &language);

} // namespace vexo
