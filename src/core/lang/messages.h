// Every text the program shows outside the caption table: messages, prompts,
// status and console texts, each in English; the other languages' texts are
// in their catalogues, under the context "Messages" and the id's name. A row
// without its text does not compile. %1, %2... stand for the values filled in
// when the text is shown; a "//:" note before a row tells translators what
// they are.
#pragma once

#include "core/lang/catalogue.h"
#include "core/lang/language.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstddef>

namespace vexo {

enum class MessageId
{
    // Encoding job: input checks, result and status.
    JobNoInput,
    JobNoOutput,
    JobSameFile,
    JobNothingEnabled,
    JobError,
    JobFinished,
    ProgressTimeLeft,
    ResultLine,
    // The output heading the video switch writes.
    OutputHeadingVideo,
    OutputHeadingAudio,
    // Temporary folder, embedded items and written files.
    TempFolderFailed,
    ItemMissing,
    CannotWriteFile,
    // A file of the user's that cannot be used.
    FileMissing,
    FileNotRegular,
    FileTooLarge,
    FileNotText,
    OptionFileNoSettings,
    FileUnreadable,
    FileReadOnly,
    FileUnwritable,
    // Option files.
    InvalidNumber,
    // Player and page export.
    ChooseFolderPrompt,
    PlayerExtracted,
    PageExtracted,
    // The HTML5 page.
    WebPageFlv,
    WebPageOtherType,
    WebPageNoPicture,
    WebPageNoPoster,
    WebPageNoProber,
    // The console of a running tool.
    ConsoleInputHint,
    ConsoleStopped,
    ConsoleExited,
    ConsoleCouldNotStart,
    // The pad colour chooser.
    PadColourTitle,
    PadColourNone,
    // The save dialog's question about the name that will really be written.
    ReplaceExistingFile,
    // Reasons the system gives for a failed file operation.
    ReasonNoSuchFile,
    ReasonPermissionDenied,
    ReasonNotPermitted,
    ReasonNoSpace,
    ReasonQuota,
    ReasonReadOnly,
    ReasonIsFolder,
    ReasonNotFolder,
    ReasonNameTooLong,
    ReasonFileTooLarge,
    ReasonInputOutput,
    ReasonLinkLoop,
    ReasonExists,
    ReasonBusy,
    // The console run (vexo --convert): its help, usage errors and report.
    BatchUsage,   // the whole --help text
    BatchTryHelp, // the line after a usage error
    BatchUnknownOption,
    BatchMissingValue,
    BatchConvertOnly,
    BatchUnknownPreset,
    BatchBadJobs,
    BatchNoFiles,
    BatchUnreadableOptionFile,
    BatchBadColour,
    BatchNoOutputFolder,
    BatchOutputNotFolder,
    NameNotUtf8,
    JobToolFailed,
    JobToolFailedBecause,
    JobToolKilled,
    JobToolKilledBecause,
    JobShortened,
    JobMetaDataNotAdded,
    BatchCollision,
    BatchOutputIsInput,
    BatchConverted,
    BatchSkipped,
    BatchFailed,
    BatchNoSuchFile,
    BatchIsFolder,
    BatchStopped,
    BatchNotDone,
    BatchSummary,
    BatchSummaryNotDone,
    BatchTotalTime,
    // Accessible names of controls whose caption is a picture or elsewhere.
    AccessBrowseInput,
    AccessBrowseOutput,
    AccessSaveOptions,
    AccessOpenOptions,
    AccessPadColour,
    AccessPartOf,
    AccessTop,
    AccessLeft,
    AccessRight,
    AccessBottom,
    AccessAddedOptions,
    AccessCommandLine,
    // Desktop notifications at the end of a job or batch.
    NotifyJobDone,
    NotifyJobFailed,
    NotifyBatchDone,
    // Several files opened or dropped at once, converted in the window.
    SeveralFilesQuestion,
    SeveralFilesBeside,
    SeveralFilesFolder,
    SeveralFilesLast,
    BatchWindowNotDone,
    SeveralFilesReplace,
    BatchSkippedExists,

    Count
};

struct MessageRow
{
    MessageId id;
    // The English text; its disambiguation is the id's name.
    SourceText english;
};

inline constexpr std::array<MessageRow, std::size_t(MessageId::Count)> kMessages{{
    {MessageId::JobNoInput,
     QT_TRANSLATE_NOOP3("Messages", "Please select Imput video first", "JobNoInput")},
    {MessageId::JobNoOutput,
     QT_TRANSLATE_NOOP3("Messages", "Please select Output video first", "JobNoOutput")},
    {MessageId::JobSameFile,
     QT_TRANSLATE_NOOP3(
         "Messages",
         "Imput and Output video can't be the same..\n\rPlease choose a different Output name.",
         "JobSameFile")},
    {MessageId::JobNothingEnabled,
     QT_TRANSLATE_NOOP3("Messages", "You must Enable at least the Video or the Audio",
                        "JobNothingEnabled")},
    {MessageId::JobError,
     QT_TRANSLATE_NOOP3("Messages", "Error! Something must be wrong :(", "JobError")},
    {MessageId::JobFinished, QT_TRANSLATE_NOOP3("Messages", "Encoding Finished !", "JobFinished")},
    //: %1: minutes:seconds.
    {MessageId::ProgressTimeLeft, QT_TRANSLATE_NOOP3("Messages", "  %1 left", "ProgressTimeLeft")},
    //: %1: the short file name, %2: its size.
    {MessageId::ResultLine,
     QT_TRANSLATE_NOOP3("Messages", "New File : %1  Size : %2\n\rClick here to Play :)",
                        "ResultLine")},
    {MessageId::OutputHeadingVideo,
     QT_TRANSLATE_NOOP3("Messages", "Output Video :", "OutputHeadingVideo")},
    {MessageId::OutputHeadingAudio,
     QT_TRANSLATE_NOOP3("Messages", "Output Audio :", "OutputHeadingAudio")},
    //: %1: the folder, %2: the reason.
    {MessageId::TempFolderFailed,
     QT_TRANSLATE_NOOP3("Messages", "Cannot create a temporary folder in %1: %2",
                        "TempFolderFailed")},
    //: %1: the item's name, %2: its kind.
    {MessageId::ItemMissing,
     QT_TRANSLATE_NOOP3("Messages", "The item \"%1\" (%2) is missing from this build.",
                        "ItemMissing")},
    //: %1: the file, %2: the reason.
    {MessageId::CannotWriteFile,
     QT_TRANSLATE_NOOP3("Messages", "Cannot write %1: %2", "CannotWriteFile")},
    //: %1: the file; the system's reason, when there is one, follows in brackets.
    {MessageId::FileMissing,
     QT_TRANSLATE_NOOP3("Messages", "The file %1 does not exist", "FileMissing")},
    {MessageId::FileNotRegular,
     QT_TRANSLATE_NOOP3("Messages", "%1 is not a regular file: it cannot be read",
                        "FileNotRegular")},
    //: %2: the largest size taken, in kibibytes.
    {MessageId::FileTooLarge,
     QT_TRANSLATE_NOOP3("Messages", "The file %1 is too large (at most %2 KiB)", "FileTooLarge")},
    {MessageId::FileNotText,
     QT_TRANSLATE_NOOP3("Messages", "The file %1 is not a text file", "FileNotText")},
    {MessageId::OptionFileNoSettings,
     QT_TRANSLATE_NOOP3("Messages", "No settings found in %1: nothing was changed",
                        "OptionFileNoSettings")},
    {MessageId::FileUnreadable,
     QT_TRANSLATE_NOOP3("Messages", "Unable to read %1", "FileUnreadable")},
    {MessageId::FileReadOnly,
     QT_TRANSLATE_NOOP3("Messages", "Unable to write to %1: the file is read-only",
                        "FileReadOnly")},
    {MessageId::FileUnwritable,
     QT_TRANSLATE_NOOP3("Messages", "Unable to write to %1", "FileUnwritable")},
    {MessageId::InvalidNumber,
     QT_TRANSLATE_NOOP3("Messages", "'%1' is not a valid number", "InvalidNumber")},
    {MessageId::ChooseFolderPrompt,
     QT_TRANSLATE_NOOP3("Messages", "Select destination folder...", "ChooseFolderPrompt")},
    //: %1: the folder, with its final "/".
    {MessageId::PlayerExtracted,
     QT_TRANSLATE_NOOP3("Messages", "Player extracted to %1", "PlayerExtracted")},
    {MessageId::PageExtracted,
     QT_TRANSLATE_NOOP3("Messages", "HTML Page extracted to %1", "PageExtracted")},
    {MessageId::WebPageFlv,
     QT_TRANSLATE_NOOP3("Messages",
                        "Browsers no longer play FLV video.\nConvert the video with the type "
                        "\"h264\" (or the preset \"HTML5 MP4 720p\"), then write the HTML5 page.",
                        "WebPageFlv")},
    //: %1 the video's file name.
    {MessageId::WebPageOtherType,
     QT_TRANSLATE_NOOP3("Messages",
                        "Browsers cannot play %1.\nConvert the video with the type \"h264\" or "
                        "\"vp9\", then write the HTML5 page.",
                        "WebPageOtherType")},
    //: %1 the video.
    {MessageId::WebPageNoPicture,
     QT_TRANSLATE_NOOP3("Messages", "%1 holds no picture to show.", "WebPageNoPicture")},
    //: %1 the video.
    {MessageId::WebPageNoPoster,
     QT_TRANSLATE_NOOP3("Messages", "The engine could not take the poster frame from %1.",
                        "WebPageNoPoster")},
    {MessageId::WebPageNoProber,
     QT_TRANSLATE_NOOP3("Messages", "ffprobe was not found: install the Debian package \"ffmpeg\".",
                        "WebPageNoProber")},
    {MessageId::ConsoleInputHint,
     QT_TRANSLATE_NOOP3("Messages", "Type an answer and press Enter", "ConsoleInputHint")},
    {MessageId::ConsoleStopped, QT_TRANSLATE_NOOP3("Messages", "\n[stopped]\n", "ConsoleStopped")},
    //: %1: the exit status.
    {MessageId::ConsoleExited,
     QT_TRANSLATE_NOOP3("Messages", "\n[exited with status %1]\n", "ConsoleExited")},
    //: %1: the program, %2: the reason.
    {MessageId::ConsoleCouldNotStart,
     QT_TRANSLATE_NOOP3("Messages", "Could not start %1: %2\n", "ConsoleCouldNotStart")},
    {MessageId::PadColourTitle, QT_TRANSLATE_NOOP3("Messages", "Pad colour", "PadColourTitle")},
    {MessageId::PadColourNone, QT_TRANSLATE_NOOP3("Messages", "None", "PadColourNone")},
    {MessageId::ReplaceExistingFile,
     QT_TRANSLATE_NOOP3("Messages", "%1 already exists.\nDo you want to replace it?",
                        "ReplaceExistingFile")},
    {MessageId::ReasonNoSuchFile,
     QT_TRANSLATE_NOOP3("Messages", "No such file or directory", "ReasonNoSuchFile")},
    {MessageId::ReasonPermissionDenied,
     QT_TRANSLATE_NOOP3("Messages", "Permission denied", "ReasonPermissionDenied")},
    {MessageId::ReasonNotPermitted,
     QT_TRANSLATE_NOOP3("Messages", "Operation not permitted", "ReasonNotPermitted")},
    {MessageId::ReasonNoSpace,
     QT_TRANSLATE_NOOP3("Messages", "No space left on device", "ReasonNoSpace")},
    {MessageId::ReasonQuota, QT_TRANSLATE_NOOP3("Messages", "Disk quota exceeded", "ReasonQuota")},
    {MessageId::ReasonReadOnly,
     QT_TRANSLATE_NOOP3("Messages", "Read-only file system", "ReasonReadOnly")},
    {MessageId::ReasonIsFolder, QT_TRANSLATE_NOOP3("Messages", "Is a directory", "ReasonIsFolder")},
    {MessageId::ReasonNotFolder,
     QT_TRANSLATE_NOOP3("Messages", "Not a directory", "ReasonNotFolder")},
    {MessageId::ReasonNameTooLong,
     QT_TRANSLATE_NOOP3("Messages", "File name too long", "ReasonNameTooLong")},
    {MessageId::ReasonFileTooLarge,
     QT_TRANSLATE_NOOP3("Messages", "File too large", "ReasonFileTooLarge")},
    {MessageId::ReasonInputOutput,
     QT_TRANSLATE_NOOP3("Messages", "Input/output error", "ReasonInputOutput")},
    {MessageId::ReasonLinkLoop,
     QT_TRANSLATE_NOOP3("Messages", "Too many levels of symbolic links", "ReasonLinkLoop")},
    {MessageId::ReasonExists, QT_TRANSLATE_NOOP3("Messages", "File exists", "ReasonExists")},
    {MessageId::ReasonBusy,
     QT_TRANSLATE_NOOP3("Messages", "Device or resource busy", "ReasonBusy")},
    //: %1 the presets' names, %2 the default count of files at once, %3 the largest.
    {MessageId::BatchUsage,
     QT_TRANSLATE_NOOP3(
         "Messages",
         "Usage:\n"
         "  vexo [FILE]\n"
         "      opens the window with FILE in the input field\n"
         "  vexo --convert [OPTIONS] FILE...\n"
         "      converts each FILE, several at once; no window\n"
         "\n"
         "Options of --convert, applied in the order given to the window's start\n"
         "settings:\n"
         "  --preset NAME         one of the presets below, by its name\n"
         "                        (\"Youtube HQ Audio\" quoted)\n"
         "  --options FILE.ini    an option file, read as the window's Open does\n"
         "  --output-dir DIR      where the outputs go (default: the home folder, as\n"
         "                        the window derives them)\n"
         "  --overwrite           replace existing outputs (default: keep them, and\n"
         "                        report the file as skipped)\n"
         "  --jobs N              convert N files at once, 1 to %3 (default: one per\n"
         "                        processor core, %2 here)\n"
         "  --quiet               print problems only\n"
         "  --verbose             print the command lines and the tools' output too\n"
         "  --help                print this help\n"
         "  --version             print the version\n"
         "\n"
         "Exit codes: 0 every file converted, 1 a file failed or was skipped,\n"
         "2 usage error, 130 or 143 stopped by Ctrl-C or SIGTERM.\n"
         "\n"
         "Presets: %1\n",
         "BatchUsage")},
    {MessageId::BatchTryHelp, QT_TRANSLATE_NOOP3("Messages", "Try 'vexo --help'.", "BatchTryHelp")},
    //: %1 the option.
    {MessageId::BatchUnknownOption,
     QT_TRANSLATE_NOOP3("Messages", "unknown option: %1", "BatchUnknownOption")},
    //: %1 the option.
    {MessageId::BatchMissingValue,
     QT_TRANSLATE_NOOP3("Messages", "option %1 needs a value", "BatchMissingValue")},
    //: %1 the option, given without --convert.
    {MessageId::BatchConvertOnly,
     QT_TRANSLATE_NOOP3("Messages", "option %1 goes only with --convert", "BatchConvertOnly")},
    //: %1 the name, %2 the presets' names.
    {MessageId::BatchUnknownPreset,
     QT_TRANSLATE_NOOP3("Messages", "unknown preset: %1 (%2)", "BatchUnknownPreset")},
    //: %1 the largest count, %2 the value given.
    {MessageId::BatchBadJobs,
     QT_TRANSLATE_NOOP3("Messages", "option --jobs takes a number from 1 to %1, not '%2'",
                        "BatchBadJobs")},
    {MessageId::BatchNoFiles,
     QT_TRANSLATE_NOOP3("Messages", "no files to convert", "BatchNoFiles")},
    //: %1 the file, %2 why.
    {MessageId::BatchUnreadableOptionFile,
     QT_TRANSLATE_NOOP3("Messages", "cannot read the option file %1 (%2)",
                        "BatchUnreadableOptionFile")},
    //: %1 the file, %2 the loader's message.
    {MessageId::BatchBadColour,
     QT_TRANSLATE_NOOP3("Messages", "option file %1: %2", "BatchBadColour")},
    //: %1 the folder.
    {MessageId::BatchNoOutputFolder,
     QT_TRANSLATE_NOOP3("Messages", "the output folder does not exist: %1", "BatchNoOutputFolder")},
    //: %1 the name given as the output folder.
    {MessageId::BatchOutputNotFolder,
     QT_TRANSLATE_NOOP3("Messages", "the output folder is not a folder: %1",
                        "BatchOutputNotFolder")},
    //: %1 the name, its undecodable bytes shown as replacement characters.
    {MessageId::NameNotUtf8,
     QT_TRANSLATE_NOOP3("Messages",
                        "cannot open %1: its name is not UTF-8 text; rename the file to use it",
                        "NameNotUtf8")},
    //: %1 the tool (ffmpeg, tagstamp), %2 its exit status.
    {MessageId::JobToolFailed,
     QT_TRANSLATE_NOOP3("Messages", "%1 failed (exit status %2)", "JobToolFailed")},
    //: %1 the tool, %2 its exit status, %3 the first error line it wrote.
    {MessageId::JobToolFailedBecause,
     QT_TRANSLATE_NOOP3("Messages", "%1 failed (exit status %2): %3", "JobToolFailedBecause")},
    //: %1 the tool.
    {MessageId::JobToolKilled,
     QT_TRANSLATE_NOOP3("Messages", "%1 was ended by a signal", "JobToolKilled")},
    //: %1 the tool, %2 the first error line it wrote.
    {MessageId::JobToolKilledBecause,
     QT_TRANSLATE_NOOP3("Messages", "%1 was ended by a signal: %2", "JobToolKilledBecause")},
    //: %1 seconds written, %2 seconds expected.
    {MessageId::JobShortened,
     QT_TRANSLATE_NOOP3("Messages", "the output is shorter than expected: %1 s of %2 s",
                        "JobShortened")},
    {MessageId::JobMetaDataNotAdded,
     QT_TRANSLATE_NOOP3("Messages", "converted, but the metadata could not be added",
                        "JobMetaDataNotAdded")},
    //: %1 first input, %2 second input, %3 the output.
    {MessageId::BatchCollision,
     QT_TRANSLATE_NOOP3("Messages", "%1 and %2 would both be converted to %3", "BatchCollision")},
    //: %1 the input, %2 the output that is another input.
    {MessageId::BatchOutputIsInput,
     QT_TRANSLATE_NOOP3("Messages", "%1 would be converted to %2, which is also a file to convert",
                        "BatchOutputIsInput")},
    //: %1 the output, %2 its size.
    {MessageId::BatchConverted,
     QT_TRANSLATE_NOOP3("Messages", "converted: %1 (%2)", "BatchConverted")},
    //: %1 the output that exists.
    {MessageId::BatchSkipped,
     QT_TRANSLATE_NOOP3("Messages", "skipped: %1 already exists (--overwrite replaces it)",
                        "BatchSkipped")},
    //: %1 why.
    {MessageId::BatchFailed, QT_TRANSLATE_NOOP3("Messages", "failed: %1", "BatchFailed")},
    {MessageId::BatchNoSuchFile, QT_TRANSLATE_NOOP3("Messages", "no such file", "BatchNoSuchFile")},
    {MessageId::BatchIsFolder,
     QT_TRANSLATE_NOOP3("Messages", "it is a folder, not a file", "BatchIsFolder")},
    {MessageId::BatchStopped,
     QT_TRANSLATE_NOOP3("Messages", "stopped, not converted", "BatchStopped")},
    {MessageId::BatchNotDone, QT_TRANSLATE_NOOP3("Messages", "not done", "BatchNotDone")},
    //: %1 converted, %2 skipped, %3 failed.
    {MessageId::BatchSummary,
     QT_TRANSLATE_NOOP3("Messages", "Converted: %1   Skipped: %2   Failed: %3", "BatchSummary")},
    //: %1 files not done, appended to the summary.
    {MessageId::BatchSummaryNotDone,
     QT_TRANSLATE_NOOP3("Messages", "   Not done: %1", "BatchSummaryNotDone")},
    //: %1 m:ss, ends the summary.
    {MessageId::BatchTotalTime,
     QT_TRANSLATE_NOOP3("Messages", "   Total time: %1", "BatchTotalTime")},
    {MessageId::AccessBrowseInput,
     QT_TRANSLATE_NOOP3("Messages", "Browse for the input video", "AccessBrowseInput")},
    {MessageId::AccessBrowseOutput,
     QT_TRANSLATE_NOOP3("Messages", "Browse for the output file", "AccessBrowseOutput")},
    {MessageId::AccessSaveOptions,
     QT_TRANSLATE_NOOP3("Messages", "Save the settings to an option file", "AccessSaveOptions")},
    {MessageId::AccessOpenOptions,
     QT_TRANSLATE_NOOP3("Messages", "Load an option file", "AccessOpenOptions")},
    {MessageId::AccessPadColour,
     QT_TRANSLATE_NOOP3("Messages", "Padding colour", "AccessPadColour")},
    //: %1: the heading of a box or group (Padding, Video), %2: the part (a side, a caption).
    {MessageId::AccessPartOf, QT_TRANSLATE_NOOP3("Messages", "%1: %2", "AccessPartOf")},
    {MessageId::AccessTop, QT_TRANSLATE_NOOP3("Messages", "top", "AccessTop")},
    {MessageId::AccessLeft, QT_TRANSLATE_NOOP3("Messages", "left", "AccessLeft")},
    {MessageId::AccessRight, QT_TRANSLATE_NOOP3("Messages", "right", "AccessRight")},
    {MessageId::AccessBottom, QT_TRANSLATE_NOOP3("Messages", "bottom", "AccessBottom")},
    {MessageId::AccessAddedOptions,
     QT_TRANSLATE_NOOP3("Messages", "Options to add", "AccessAddedOptions")},
    {MessageId::AccessCommandLine,
     QT_TRANSLATE_NOOP3("Messages", "Command line", "AccessCommandLine")},
    //: %1: the output file's name.
    {MessageId::NotifyJobDone,
     QT_TRANSLATE_NOOP3("Messages", "Encoding finished: %1", "NotifyJobDone")},
    //: %1: the input file's name.
    {MessageId::NotifyJobFailed,
     QT_TRANSLATE_NOOP3("Messages", "Encoding failed: %1", "NotifyJobFailed")},
    //: %1: files converted, %2: files given.
    {MessageId::NotifyBatchDone,
     QT_TRANSLATE_NOOP3("Messages", "%1 of %2 files converted", "NotifyBatchDone")},
    //: %1: how many files.
    {MessageId::SeveralFilesQuestion,
     QT_TRANSLATE_NOOP3("Messages",
                        "%1 files were chosen.\nConvert all of them with the current settings, or "
                        "take only the last one?",
                        "SeveralFilesQuestion")},
    {MessageId::SeveralFilesBeside,
     QT_TRANSLATE_NOOP3("Messages", "Convert all, each beside its video", "SeveralFilesBeside")},
    {MessageId::SeveralFilesFolder,
     QT_TRANSLATE_NOOP3("Messages", "Convert all into a folder...", "SeveralFilesFolder")},
    {MessageId::SeveralFilesLast,
     QT_TRANSLATE_NOOP3("Messages", "Only the last", "SeveralFilesLast")},
    {MessageId::BatchWindowNotDone,
     QT_TRANSLATE_NOOP3("Messages", "Not converted:", "BatchWindowNotDone")},
    //: %1: how many, %2: their names, one a line.
    {MessageId::SeveralFilesReplace,
     QT_TRANSLATE_NOOP3("Messages", "%1 of the converted files already exist:\n%2\nReplace them?",
                        "SeveralFilesReplace")},
    //: %1 the output that exists and is kept.
    {MessageId::BatchSkippedExists,
     QT_TRANSLATE_NOOP3("Messages", "skipped: %1 already exists", "BatchSkippedExists")},
}};

namespace message_table_checks {

constexpr bool filled(const char *text)
{
    return text && *text;
}

constexpr bool sameText(const char *a, const char *b)
{
    while (*a && *a == *b)
        ++a, ++b;
    return *a == *b;
}

// Each row stands at the place of its id, has its text and a name of its own.
constexpr bool wellFormed()
{
    for (std::size_t i = 0; i < kMessages.size(); ++i) {
        const SourceText &text = kMessages[i].english;
        if (std::size_t(kMessages[i].id) != i || !filled(text.text) || !filled(text.disambiguation))
            return false;
        for (std::size_t j = 0; j < i; ++j)
            if (sameText(text.disambiguation, kMessages[j].english.disambiguation))
                return false;
    }
    return true;
}

static_assert(wellFormed(), "every message needs its row, in id order, with a name of its own");

} // namespace message_table_checks

// The catalogue context of the messages.
inline constexpr char kMessageContext[] = "Messages";

// The text of id in `language`, with %1, %2... replaced by args in one pass:
// a value that itself holds "%2" stays as it is.
QString MessageText(MessageId id, Language language, const QStringList &args = {});

// The reason for a failed system call (an errno value) in `language`; the
// system's own wording for one the table lacks.
QString SystemErrorText(int error, Language language);

// What the core reports to the user, a failure above all: a message whose
// language is chosen when it is shown. A system error (an errno value), when
// set, fills the placeholder after args, or follows in brackets where the
// text has none for it.
struct UserText
{
    MessageId id = MessageId::Count; // Count: no message
    QStringList args;
    int systemError = 0;

    bool isEmpty() const { return id == MessageId::Count; }
    QString text(Language language) const;
    bool operator==(const UserText &) const = default;
};

// A file of the user's that cannot be used, for `id` one of the File...
// messages; `limit` (in bytes) is what FileTooLarge names.
UserText FileFailure(MessageId id, const QString &path, int systemError = 0, qint64 limit = 0);

} // namespace vexo
