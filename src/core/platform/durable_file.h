// Replacing a file of the user's so that it is never left empty or cut short,
// through the one safe-replace unit that the tools use too.
#pragma once

#include "common/safe_replace.h"
#include "core/lang/messages.h"

#include <QByteArray>

namespace vexo {

// Writes `bytes` as the whole new content of `path`: a symbolic link's
// target is written, a file with other hard links keeps them, an existing
// file keeps its mode (and owner, where allowed), a new one gets the mode any
// new file of the user's gets. A read-only file is refused, even for root.
// When any step fails the old file is untouched and nothing is left.
ReplaceStatus WriteWholeFile(const QString &path, const QByteArray &bytes);

// WriteWholeFile for option files: false, with the failure, when it fails.
bool ReplaceFileContents(const QString &path, const QByteArray &bytes, UserText *failure);

} // namespace vexo
