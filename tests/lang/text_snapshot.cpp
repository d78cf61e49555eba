#include "text_snapshot.h"

#include "core/about/help_links.h"
#include "core/lang/caption_table.h"
#include "core/lang/messages.h"

#include <array>
#include <cerrno>

using namespace vexo;

namespace {

struct Named
{
    int value;
    const char *name;
};

// The system errors the reason table words itself, by their names.
constexpr Named kReasons[] = {
    {ENOENT, "ENOENT"}, {EACCES, "EACCES"},   {EPERM, "EPERM"},
    {ENOSPC, "ENOSPC"}, {EDQUOT, "EDQUOT"},   {EROFS, "EROFS"},
    {EISDIR, "EISDIR"}, {ENOTDIR, "ENOTDIR"}, {ENAMETOOLONG, "ENAMETOOLONG"},
    {EFBIG, "EFBIG"},   {EIO, "EIO"},         {ELOOP, "ELOOP"},
    {EEXIST, "EEXIST"}, {EBUSY, "EBUSY"},     {ETXTBSY, "ETXTBSY"},
};

constexpr std::array<const char *, std::size_t(MessageId::Count)> kMessageNames{
    "JobNoInput",
    "JobNoOutput",
    "JobSameFile",
    "JobNothingEnabled",
    "JobError",
    "JobFinished",
    "ProgressTimeLeft",
    "ResultLine",
    "OutputHeadingVideo",
    "OutputHeadingAudio",
    "TempFolderFailed",
    "ItemMissing",
    "CannotWriteFile",
    "FileMissing",
    "FileNotRegular",
    "FileTooLarge",
    "FileUnreadable",
    "FileReadOnly",
    "FileUnwritable",
    "InvalidNumber",
    "ChooseFolderPrompt",
    "PlayerExtracted",
    "PageExtracted",
    "ConsoleInputHint",
    "ConsoleStopped",
    "ConsoleExited",
    "ConsoleCouldNotStart",
    "PadColourTitle",
    "PadColourNone",
    "ReplaceExistingFile",
    "ReasonNoSuchFile",
    "ReasonPermissionDenied",
    "ReasonNotPermitted",
    "ReasonNoSpace",
    "ReasonQuota",
    "ReasonReadOnly",
    "ReasonIsFolder",
    "ReasonNotFolder",
    "ReasonNameTooLong",
    "ReasonFileTooLarge",
    "ReasonInputOutput",
    "ReasonLinkLoop",
    "ReasonExists",
    "ReasonBusy",
    "BatchUsage",
    "BatchTryHelp",
    "BatchUnknownOption",
    "BatchMissingValue",
    "BatchConvertOnly",
    "BatchUnknownPreset",
    "BatchNoFiles",
    "BatchUnreadableOptionFile",
    "BatchBadColour",
    "BatchNoOutputFolder",
    "BatchCollision",
    "BatchOutputIsInput",
    "BatchConverted",
    "BatchSkipped",
    "BatchFailed",
    "BatchNoSuchFile",
    "BatchIsFolder",
    "BatchStopped",
    "BatchNotDone",
    "BatchSummary",
    "BatchSummaryNotDone",
    "BatchTotalTime",
};

QString escaped(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else
            out += c;
    }
    return out;
}

void add(QStringList &lines, const QString &key, bool french, const QString &text)
{
    lines << key + (french ? QStringLiteral("\tfr\t") : QStringLiteral("\ten\t")) + escaped(text);
}

} // namespace

QStringList InterfaceTextLines()
{
    QStringList lines;
    for (const CaptionRow &row : kCaptionTable) {
        const QString key = QStringLiteral("caption/%1/%2")
                                .arg(row.window == CaptionWindow::Main ? "Main" : "Editor",
                                     QLatin1String(row.control));
        add(lines, key, false, QString::fromUtf8(row.english));
        add(lines, key, true, QString::fromUtf8(row.french));
    }
    for (std::size_t i = 0; i < kMessageNames.size(); ++i) {
        const QString key = QStringLiteral("message/") + QLatin1String(kMessageNames[i]);
        add(lines, key, false, MessageText(MessageId(i), false));
        add(lines, key, true, MessageText(MessageId(i), true));
    }
    for (const Named &reason : kReasons) {
        const QString key = QStringLiteral("reason/") + QLatin1String(reason.name);
        add(lines, key, false, SystemErrorText(reason.value, false));
        add(lines, key, true, SystemErrorText(reason.value, true));
    }
    add(lines, QStringLiteral("homepage"), false, HomePageAddress(false));
    add(lines, QStringLiteral("homepage"), true, HomePageAddress(true));
    return lines;
}
