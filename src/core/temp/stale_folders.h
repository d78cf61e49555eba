// Where the program's private temporary folders go, how they are named, and
// the removal of those left behind by a run that did not end cleanly.
#pragma once

#include <QString>

namespace vexo {

// The system temporary folder: TMPDIR when it names an existing folder by an
// absolute path, /tmp otherwise. Never relative, so nothing of ours can land
// in the working folder.
QString SystemTempFolder();

// The start of the name of a private folder made by process `pid`, followed
// by six random characters: "vexo-1234-".
QString TempFolderPrefix(qint64 pid);

// Removes, inside `base`, every private folder of ours (a real folder owned
// by this user and closed to others, named with TempFolderPrefix) whose
// process has ended, with the files in it. Folders of running processes,
// other users' folders and links are left alone. Returns how many went.
int RemoveStaleTempFolders(const QString &base);

} // namespace vexo
