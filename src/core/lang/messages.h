// Every text the program shows outside the caption table: messages, prompts,
// status and console texts, each as one French and English pair. A row
// without both texts does not compile. Texts are UTF-8; %1, %2... stand for
// the values filled in when the text is shown.
#pragma once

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
    WebPageFlv,       // for an FLV video
    WebPageOtherType, // %1 the video's file name
    WebPageNoPicture, // %1 the video
    WebPageNoPoster,  // %1 the video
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
    BatchUsage,         // the whole --help text
    BatchTryHelp,       // the line after a usage error
    BatchUnknownOption, // %1 the option
    BatchMissingValue,  // %1 the option
    BatchConvertOnly,   // %1 the option, given without --convert
    BatchUnknownPreset, // %1 the name
    BatchNoFiles,
    BatchUnreadableOptionFile, // %1 the file, %2 why
    BatchBadColour,            // %1 the file, %2 the loader's message
    BatchNoOutputFolder,       // %1 the folder
    BatchCollision,            // %1 first input, %2 second input, %3 the output
    BatchOutputIsInput,        // %1 the input, %2 the output that is another input
    BatchConverted,            // %1 the output, %2 its size
    BatchSkipped,              // %1 the output that exists
    BatchFailed,               // %1 why
    BatchNoSuchFile,
    BatchIsFolder,
    BatchStopped,
    BatchNotDone,
    BatchSummary,        // %1 converted, %2 skipped, %3 failed
    BatchSummaryNotDone, // %1 files not done, appended to the summary
    BatchTotalTime,      // %1 m:ss, ends the summary

    Count
};

struct MessagePair
{
    MessageId id;
    const char *french;
    const char *english;
};

inline constexpr std::array<MessagePair, std::size_t(MessageId::Count)> kMessages{{
    {MessageId::JobNoInput, "Veuillez selectionner la vidéo à convertir",
     "Please select Imput video first"},
    {MessageId::JobNoOutput, "Veuillez selectionner la vidéo de destination",
     "Please select Output video first"},
    {MessageId::JobSameFile,
     "La video source et de destination ne peuvent pas etre identique..\n\r"
     "Veuillez changer le nom de la vidéo de destination.",
     "Imput and Output video can't be the same..\n\rPlease choose a different Output name."},
    {MessageId::JobNothingEnabled, "Vous devez Activer au moins la Vidéo ou le Son",
     "You must Enable at least the Video or the Audio"},
    {MessageId::JobError, "Erreur! Quelque chose n'a pas marché :(",
     "Error! Something must be wrong :("},
    {MessageId::JobFinished, "Encodage Terminé !", "Encoding Finished !"},
    // %1: minutes:seconds.
    {MessageId::ProgressTimeLeft, "  reste %1", "  %1 left"},
    // %1: the short file name, %2: its size.
    {MessageId::ResultLine, "Nouveau Fichier : %1  Taille : %2\n\rCliquer ici pour Lancer :)",
     "New File : %1  Size : %2\n\rClick here to Play :)"},
    {MessageId::OutputHeadingVideo, "Enregistrer la vidéo sous :", "Output Video :"},
    {MessageId::OutputHeadingAudio, "Sortie Audio :", "Output Audio :"},
    // %1: the folder, %2: the reason.
    {MessageId::TempFolderFailed, "Impossible de créer un dossier temporaire dans %1 : %2",
     "Cannot create a temporary folder in %1: %2"},
    // %1: the item's name, %2: its kind.
    {MessageId::ItemMissing, "L'élément « %1 » (%2) manque à ce programme.",
     "The item \"%1\" (%2) is missing from this build."},
    // %1: the file, %2: the reason.
    {MessageId::CannotWriteFile, "Impossible d'écrire %1 : %2", "Cannot write %1: %2"},
    // %1: the file; the system's reason, when there is one, follows in brackets.
    {MessageId::FileMissing, "Le fichier %1 n'existe pas", "The file %1 does not exist"},
    {MessageId::FileNotRegular, "%1 n'est pas un fichier ordinaire : il ne peut pas être lu",
     "%1 is not a regular file: it cannot be read"},
    // %2: the largest size taken, in kibibytes.
    {MessageId::FileTooLarge, "Le fichier %1 est trop grand (%2 Kio au plus)",
     "The file %1 is too large (at most %2 KiB)"},
    {MessageId::FileUnreadable, "Impossible de lire %1", "Unable to read %1"},
    {MessageId::FileReadOnly, "Impossible d'écrire dans %1 : le fichier est en lecture seule",
     "Unable to write to %1: the file is read-only"},
    {MessageId::FileUnwritable, "Impossible d'écrire dans %1", "Unable to write to %1"},
    {MessageId::InvalidNumber, "« %1 » n'est pas un nombre valide", "'%1' is not a valid number"},
    {MessageId::ChooseFolderPrompt, "Choisissez le dossier de destination...",
     "Select destination folder..."},
    // %1: the folder, with its final "/".
    {MessageId::PlayerExtracted, "Lecteur extrait sous %1", "Player extracted to %1"},
    {MessageId::PageExtracted, "Page HTML extraite sous %1", "HTML Page extracted to %1"},
    {MessageId::WebPageFlv,
     "Les navigateurs ne lisent plus la vidéo FLV.\nConvertissez la vidéo avec le type « h264 » "
     "(ou le préréglage « HTML5 MP4 720p »), puis écrivez la page HTML5.",
     "Browsers no longer play FLV video.\nConvert the video with the type \"h264\" (or the "
     "preset \"HTML5 MP4 720p\"), then write the HTML5 page."},
    {MessageId::WebPageOtherType,
     "Les navigateurs ne lisent pas %1.\nConvertissez la vidéo avec le type « h264 » ou « vp9 », "
     "puis écrivez la page HTML5.",
     "Browsers cannot play %1.\nConvert the video with the type \"h264\" or \"vp9\", then write "
     "the HTML5 page."},
    {MessageId::WebPageNoPicture, "%1 ne contient aucune image à montrer.",
     "%1 holds no picture to show."},
    {MessageId::WebPageNoPoster, "Le moteur n'a pas pu prendre l'image d'affiche de %1.",
     "The engine could not take the poster frame from %1."},
    {MessageId::WebPageNoProber, "ffprobe est introuvable : installez le paquet Debian « ffmpeg ».",
     "ffprobe was not found: install the Debian package \"ffmpeg\"."},
    {MessageId::ConsoleInputHint, "Tapez une réponse puis appuyez sur Entrée",
     "Type an answer and press Enter"},
    {MessageId::ConsoleStopped, "\n[arrêté]\n", "\n[stopped]\n"},
    // %1: the exit status.
    {MessageId::ConsoleExited, "\n[terminé avec le code %1]\n", "\n[exited with status %1]\n"},
    // %1: the program, %2: the reason.
    {MessageId::ConsoleCouldNotStart, "Impossible de lancer %1 : %2\n", "Could not start %1: %2\n"},
    {MessageId::PadColourTitle, "Couleur des bandes", "Pad colour"},
    {MessageId::PadColourNone, "Aucune", "None"},
    {MessageId::ReplaceExistingFile, "%1 existe déjà.\nVoulez-vous le remplacer ?",
     "%1 already exists.\nDo you want to replace it?"},
    {MessageId::ReasonNoSuchFile, "Aucun fichier ou dossier de ce nom",
     "No such file or directory"},
    {MessageId::ReasonPermissionDenied, "Permission refusée", "Permission denied"},
    {MessageId::ReasonNotPermitted, "Opération non permise", "Operation not permitted"},
    {MessageId::ReasonNoSpace, "Plus d'espace disponible sur le périphérique",
     "No space left on device"},
    {MessageId::ReasonQuota, "Quota de disque dépassé", "Disk quota exceeded"},
    {MessageId::ReasonReadOnly, "Système de fichiers en lecture seule", "Read-only file system"},
    {MessageId::ReasonIsFolder, "C'est un dossier", "Is a directory"},
    {MessageId::ReasonNotFolder, "Ce n'est pas un dossier", "Not a directory"},
    {MessageId::ReasonNameTooLong, "Nom de fichier trop long", "File name too long"},
    {MessageId::ReasonFileTooLarge, "Fichier trop volumineux", "File too large"},
    {MessageId::ReasonInputOutput, "Erreur d'entrée/sortie", "Input/output error"},
    {MessageId::ReasonLinkLoop, "Trop de niveaux de liens symboliques",
     "Too many levels of symbolic links"},
    {MessageId::ReasonExists, "Le fichier existe déjà", "File exists"},
    {MessageId::ReasonBusy, "Fichier ou périphérique occupé", "Device or resource busy"},
    {MessageId::BatchUsage,
     "Utilisation :\n"
     "  vexo [FICHIER]\n"
     "      ouvre la fenêtre, FICHIER dans le champ de la vidéo à convertir\n"
     "  vexo --convert [OPTIONS] FICHIER...\n"
     "      convertit chaque FICHIER à son tour, sans fenêtre\n"
     "\n"
     "Options de --convert, appliquées dans l'ordre donné aux réglages de départ\n"
     "de la fenêtre :\n"
     "  --preset NOM          un des six préréglages, par son nom\n"
     "                        (\"Youtube HQ Audio\" entre guillemets)\n"
     "  --options FICHIER.ini un fichier d'options, lu comme le fait la fenêtre\n"
     "  --output-dir DOSSIER  où vont les vidéos converties (par défaut : le\n"
     "                        dossier personnel, comme dans la fenêtre)\n"
     "  --overwrite           remplace les fichiers existants (par défaut : ils\n"
     "                        sont gardés et le fichier est ignoré)\n"
     "  --quiet               n'affiche que les problèmes\n"
     "  --verbose             affiche aussi les lignes de commande et la sortie\n"
     "                        des outils\n"
     "  --help                affiche cette aide\n"
     "  --version             affiche la version\n"
     "\n"
     "Codes de sortie : 0 tout est converti, 1 un fichier a échoué ou a été\n"
     "ignoré, 2 erreur d'utilisation, 130 ou 143 arrêté par Ctrl-C ou SIGTERM.\n",
     "Usage:\n"
     "  vexo [FILE]\n"
     "      opens the window with FILE in the input field\n"
     "  vexo --convert [OPTIONS] FILE...\n"
     "      converts each FILE in turn; no window\n"
     "\n"
     "Options of --convert, applied in the order given to the window's start\n"
     "settings:\n"
     "  --preset NAME         one of the six presets, by its name\n"
     "                        (\"Youtube HQ Audio\" quoted)\n"
     "  --options FILE.ini    an option file, read as the window's Open does\n"
     "  --output-dir DIR      where the outputs go (default: the home folder, as\n"
     "                        the window derives them)\n"
     "  --overwrite           replace existing outputs (default: keep them, and\n"
     "                        report the file as skipped)\n"
     "  --quiet               print problems only\n"
     "  --verbose             print the command lines and the tools' output too\n"
     "  --help                print this help\n"
     "  --version             print the version\n"
     "\n"
     "Exit codes: 0 every file converted, 1 a file failed or was skipped,\n"
     "2 usage error, 130 or 143 stopped by Ctrl-C or SIGTERM.\n"},
    {MessageId::BatchTryHelp, "Essayez « vexo --help ».", "Try 'vexo --help'."},
    {MessageId::BatchUnknownOption, "option inconnue : %1", "unknown option: %1"},
    {MessageId::BatchMissingValue, "l'option %1 attend une valeur", "option %1 needs a value"},
    {MessageId::BatchConvertOnly, "l'option %1 ne va qu'avec --convert",
     "option %1 goes only with --convert"},
    {MessageId::BatchUnknownPreset,
     "préréglage inconnu : %1 (Dial-up 56k, Youtube, Youtube HQ Audio, Broadband, Broadband "
     "II, DivX, HTML5 MP4 720p, HTML5 WebM 720p)",
     "unknown preset: %1 (Dial-up 56k, Youtube, Youtube HQ Audio, Broadband, Broadband II, "
     "DivX, HTML5 MP4 720p, HTML5 WebM 720p)"},
    {MessageId::BatchNoFiles, "aucun fichier à convertir", "no files to convert"},
    {MessageId::BatchUnreadableOptionFile, "fichier d'options illisible : %1 (%2)",
     "cannot read the option file %1 (%2)"},
    {MessageId::BatchBadColour, "fichier d'options %1 : %2", "option file %1: %2"},
    {MessageId::BatchNoOutputFolder, "le dossier de destination n'existe pas : %1",
     "the output folder does not exist: %1"},
    {MessageId::BatchCollision, "%1 et %2 seraient tous deux convertis en %3",
     "%1 and %2 would both be converted to %3"},
    {MessageId::BatchOutputIsInput,
     "%1 serait converti en %2, qui est aussi un fichier à convertir",
     "%1 would be converted to %2, which is also a file to convert"},
    {MessageId::BatchConverted, "converti : %1 (%2)", "converted: %1 (%2)"},
    {MessageId::BatchSkipped, "ignoré : %1 existe déjà (--overwrite le remplace)",
     "skipped: %1 already exists (--overwrite replaces it)"},
    {MessageId::BatchFailed, "échec : %1", "failed: %1"},
    {MessageId::BatchNoSuchFile, "fichier introuvable", "no such file"},
    {MessageId::BatchIsFolder, "c'est un dossier, pas un fichier", "it is a folder, not a file"},
    {MessageId::BatchStopped, "arrêté, non converti", "stopped, not converted"},
    {MessageId::BatchNotDone, "non traité", "not done"},
    {MessageId::BatchSummary, "Convertis : %1   Ignorés : %2   Echecs : %3",
     "Converted: %1   Skipped: %2   Failed: %3"},
    {MessageId::BatchSummaryNotDone, "   Non traités : %1", "   Not done: %1"},
    {MessageId::BatchTotalTime, "   Durée totale : %1", "   Total time: %1"},
}};

namespace message_table_checks {

constexpr bool filled(const char *text)
{
    return text && *text;
}

// Each row stands at the place of its id and carries both languages.
constexpr bool wellFormed()
{
    for (std::size_t i = 0; i < kMessages.size(); ++i) {
        if (std::size_t(kMessages[i].id) != i || !filled(kMessages[i].french) ||
            !filled(kMessages[i].english))
            return false;
    }
    return true;
}

static_assert(wellFormed(), "every message needs its row, in id order, in both languages");

} // namespace message_table_checks

// The text of id in the language asked for, with %1, %2... replaced by
// args in one pass: a value that itself holds "%2" stays as it is.
QString MessageText(MessageId id, bool french, const QStringList &args = {});

// The reason for a failed system call (an errno value) in the language
// asked for; the system's own wording for one the table lacks.
QString SystemErrorText(int error, bool french);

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
    QString text(bool french) const;
    bool operator==(const UserText &) const = default;
};

// A file of the user's that cannot be used, for `id` one of the File...
// messages; `limit` (in bytes) is what FileTooLarge names.
UserText FileFailure(MessageId id, const QString &path, int systemError = 0, qint64 limit = 0);

} // namespace vexo
