/*
 * Looks message ids up in the English table and their catalogue, fills placeholders, and maps
 * errno values to translated reasons. UserText::text ties these together. It renders the message
 * and puts the system error's reason either into the next free placeholder or in brackets after
 * the text.
 */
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

} // namespace

QString MessageText(MessageId id, Language language, const QStringList &args)
{
    const std::size_t row = std::size_t(id);
    // An id outside the table, including Count, gives an empty text.
    if (row >= kMessages.size())
        return {};
    return FillPlaceholders(Translate(language, kMessageContext, kMessages[row].english), args);
}

QString SystemErrorText(int error, Language language)
{
    for (const SystemError &known : kSystemErrors) {
        if (known.error == error)
            return MessageText(known.reason, language);
    }
    // An errno value the table lacks falls back to strerror's wording, untranslated.
    return QString::fromLocal8Bit(std::strerror(error));
}

QString UserText::text(Language language) const
{
    if (isEmpty())
        return {};
    if (systemError == 0)
        return MessageText(id, language, args);
    const QString reason = SystemErrorText(systemError, language);
    // With args {path}, the reason's placeholder is %2. CannotWriteFile, "Cannot write %1: %2",
    // takes the reason inline, while FileUnwritable gets " (reason)" appended.
    const QString placeholder = QLatin1Char('%') + QString::number(args.size() + 1);
    // The unfilled text is checked, so the placeholder is still visible if the text has one.
    if (MessageText(id, language).contains(placeholder))
        return MessageText(id, language, args + QStringList{reason});
    return MessageText(id, language, args) + QStringLiteral(" (%1)").arg(reason);
}

UserText FileFailure(MessageId id, const QString &path, int systemError, qint64 limit)
{
    UserText failure{id, {path}, systemError};
    // The limit becomes whole kibibytes, rounded down, in %2. A system error then goes to %3 if
    // the text has one, or in brackets otherwise.
    if (id == MessageId::FileTooLarge)
        failure.args << QString::number(limit / 1024);
    return failure;
}

} // namespace vexo
