// The encoder option string built from the settings.
#pragma once

#include "core/settings/settings.h"

#include <QString>

namespace vexo {

// The options that go between the input and the output name, each brought in
// by one blank; values are the settings' texts exactly as shown. An empty
// AudioChannel gives " -ac " with an empty value, like every other empty
// value, rather than reading past the text.
QString BuildOptions(const Settings &settings, const QString &padColorHex);

} // namespace vexo
