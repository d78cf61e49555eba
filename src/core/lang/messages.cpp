#include "core/lang/messages.h"

#include <cerrno>
#include <cstring>

namespace vexo {

namespace {

struct SystemError
{
    int error;
    MessageId reason;
};

// The failures a user meets when writing a file; the rest keep the system's wording.
constexpr SystemError kSystemErrors[] = {
    {ENOENT, MessageId::ReasonNoSuchFile},
    {EACCES, MessageId::ReasonPermissionDenied},
    {EPERM, MessageId::ReasonNotPermitted},
    {ENOSPC, MessageId::ReasonNoSpace},
    {EDQUOT, MessageId::ReasonQuota},
    {EROFS, MessageId::ReasonReadOnly},
    {EISDIR, MessageId::ReasonIsFolder},
    {ENOTDIR, MessageId::ReasonNotFolder},
    {ENAMETOOLONG, MessageId::ReasonNameTooLong},
    {EFBIG, MessageId::ReasonFileTooLarge},
    {EIO, MessageId::ReasonInputOutput},
    {ELOOP, MessageId::ReasonLinkLoop},
    {EEXIST, MessageId::ReasonExists},
    {EBUSY, MessageId::ReasonBusy},
    {ETXTBSY, MessageId::ReasonBusy},
};

// One pass over the pattern, so that a value holding "%1" is not filled again.
QString fill(const QString &pattern, const QStringList &args)
{
    QString text;
    text.reserve(pattern.size());
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('%') && i + 1 < pattern.size()) {
            const int n = pattern.at(i + 1).digitValue();
            if (n >= 1 && n <= args.size()) {
                text += args.at(n - 1);
                ++i;
                continue;
            }
        }
        text += c;
    }
    return text;
}

} // namespace

QString MessageText(MessageId id, bool french, const QStringList &args)
{
    const std::size_t row = std::size_t(id);
    if (row >= kMessages.size())
        return {};
    const MessagePair &pair = kMessages[row];
    return fill(QString::fromUtf8(french ? pair.french : pair.english), args);
}

QString SystemErrorText(int error, bool french)
{
    for (const SystemError &known : kSystemErrors) {
        if (known.error == error)
            return MessageText(known.reason, french);
    }
    return QString::fromLocal8Bit(std::strerror(error));
}

QString UserText::text(bool french) const
{
    if (isEmpty())
        return {};
    if (systemError == 0)
        return MessageText(id, french, args);
    const QString reason = SystemErrorText(systemError, french);
    const MessagePair &pair = kMessages[std::size_t(id)];
    const QString placeholder = QLatin1Char('%') + QString::number(args.size() + 1);
    if (QString::fromUtf8(french ? pair.french : pair.english).contains(placeholder))
        return MessageText(id, french, args + QStringList{reason});
    return MessageText(id, french, args) + QStringLiteral(" (%1)").arg(reason);
}

UserText FileFailure(MessageId id, const QString &path, int systemError, qint64 limit)
{
    UserText failure{id, {path}, systemError};
    if (id == MessageId::FileTooLarge)
        failure.args << QString::number(limit / 1024);
    return failure;
}

} // namespace vexo
