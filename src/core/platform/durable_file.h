// Replacing a file of the user's so that it is never left empty or cut short:
// the new content goes to a fresh file beside it, every write is checked and
// synced to the disk, and only then is it renamed over the old one.
#pragma once

#include "core/lang/messages.h"

#include <QByteArray>

namespace vexo {

// Writes `bytes` as the new content of `path`. A symbolic link's target is
// written; an existing file keeps its mode (and owner, where allowed), a new
// one gets the mode any new file of the user's gets. False, with the failure,
// when any step fails: the old file is then untouched and nothing is left,
// except when only the folder could not be synced after the rename.
bool ReplaceFileContents(const QString &path, const QByteArray &bytes, UserText *failure);

} // namespace vexo
