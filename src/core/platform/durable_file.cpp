/*
 * Wraps the shared safe-replace writer for Qt callers: the path goes down as the system's bytes,
 * and the writer's fault becomes a message for the user.
 */
#include "core/platform/durable_file.h"

#include <QFile>

namespace vexo {

ReplaceStatus WriteWholeFile(const QString &path, const QByteArray &bytes)
{
    return writeWholeFile(QFile::encodeName(path).toStdString(), bytes.constData(),
                          std::size_t(bytes.size()));
}

bool ReplaceFileContents(const QString &path, const QByteArray &bytes, UserText *failure)
{
    const ReplaceStatus status = WriteWholeFile(path, bytes);
    UserText result;
    // Any fault not named here gets the unwritable message, carrying the writer's own error.
    switch (status.fault) {
    case ReplaceFault::None:
        break;
    case ReplaceFault::IsFolder:
    case ReplaceFault::NotRegular:
        result = FileFailure(MessageId::FileNotRegular, path);
        break;
    case ReplaceFault::ReadOnly:
        result = FileFailure(MessageId::FileReadOnly, path);
        break;
    default:
        result = FileFailure(MessageId::FileUnwritable, path, status.error);
        break;
    }
    // `failure` may be null; the return value comes from the status alone.
    if (failure)
        *failure = result;
    return status.ok();
}

} // namespace vexo
