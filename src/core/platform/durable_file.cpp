#include "core/platform/durable_file.h"

#include <QFile>

namespace vexo {

ReplaceStatus WriteWholeFile(const QString &path, const QByteArray &bytes)
{
    SafeReplace file;
    ReplaceStatus status = file.plan(QFile::encodeName(path).toStdString());
    if (status.ok())
        status = file.createFile();
    if (status.ok())
        status = file.write(bytes.constData(), std::size_t(bytes.size()));
    if (status.ok())
        status = file.commit();
    return status;
}

bool ReplaceFileContents(const QString &path, const QByteArray &bytes, UserText *failure)
{
    const ReplaceStatus status = WriteWholeFile(path, bytes);
    UserText result;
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
    if (failure)
        *failure = result;
    return status.ok();
}

} // namespace vexo
