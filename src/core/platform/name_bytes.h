// Qt keeps file names as text, decoded from the system's bytes as UTF-8 with no
// escape: a name of other bytes does not come back the same, so no Qt file class
// can open it. Such names are told as such rather than reported missing.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace vexo {

inline bool NameBytesAreText(const QByteArray &bytes)
{
    return QFile::encodeName(QFile::decodeName(bytes)) == bytes;
}

// A name a file dialog handed back for a file whose bytes were no UTF-8: they
// came in as U+FFFD, so the name names nothing.
inline bool NameLostItsBytes(const QString &name)
{
    return name.contains(QChar::ReplacementCharacter) && !QFileInfo::exists(name);
}

} // namespace vexo
