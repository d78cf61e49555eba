// Reading a small file of the user's without trusting what the name leads
// to: a FIFO would block for ever, a device or a huge file would fill memory.
#pragma once

#include "core/lang/result.h"

#include <QByteArray>

namespace vexo {

// The whole content of the regular file at `path` (a link to one is
// followed), at most `maxBytes` long; the failure otherwise.
Result<QByteArray> ReadRegularFile(const QString &path, qint64 maxBytes);

} // namespace vexo
