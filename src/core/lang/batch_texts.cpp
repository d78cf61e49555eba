/*
 * Holds the French and English texts of the command-line conversion mode, from the usage screen to
 * the final summary, and hands one out by its BatchText key and language choice. Each text is
 * stored once per language in a single table, so adding a key means adding a row with both texts;
 * a key without a row yields an empty string.
 */
#include "core/lang/batch_texts.h"

#include <array>

namespace vexo {

namespace {

// One key with both of its texts; the table's declared size of 22 must match its rows, since a
// surplus initializer fails to compile.
struct BatchTextRow
{
    BatchText text;
    // French text as UTF-8 bytes; the French and English texts of a row carry the same markers, as
    // in Collision with %1, %2 and %3.
    const char *french;
    // English counterpart, returned when french is false; like the French, Usage ends with a line
    // break while the shorter texts do not, and SummaryNotDone and TotalTime open with the same
    // three spaces that separate Summary's counts.
    const char *english;
};

// Texts are UTF-8 in this source file.
constexpr std::array<BatchTextRow, 22> kBatchTexts{{
    {BatchText::Usage,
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
    {BatchText::TryHelp, "Essayez « vexo --help ».", "Try 'vexo --help'."},
    {BatchText::UnknownOption, "option inconnue : %1", "unknown option: %1"},
    {BatchText::MissingValue, "l'option %1 attend une valeur", "option %1 needs a value"},
    {BatchText::ConvertOnly, "l'option %1 ne va qu'avec --convert",
     "option %1 goes only with --convert"},
    {BatchText::UnknownPreset,
     "préréglage inconnu : %1 (Dial-up 56k, Youtube, Youtube HQ Audio, Broadband, Broadband "
     "II, DivX)",
     "unknown preset: %1 (Dial-up 56k, Youtube, Youtube HQ Audio, Broadband, Broadband II, "
     "DivX)"},
    {BatchText::NoFiles, "aucun fichier à convertir", "no files to convert"},
    {BatchText::UnreadableOptionFile, "fichier d'options illisible : %1 (%2)",
     "cannot read the option file %1 (%2)"},
    {BatchText::BadColour, "fichier d'options %1 : %2", "option file %1: %2"},
    {BatchText::NoOutputFolder, "le dossier de destination n'existe pas : %1",
     "the output folder does not exist: %1"},
    {BatchText::Collision, "%1 et %2 seraient tous deux convertis en %3",
     "%1 and %2 would both be converted to %3"},
    {BatchText::OutputIsInput, "%1 serait converti en %2, qui est aussi un fichier à convertir",
     "%1 would be converted to %2, which is also a file to convert"},
    {BatchText::Converted, "converti : %1 (%2)", "converted: %1 (%2)"},
    {BatchText::Skipped, "ignoré : %1 existe déjà (--overwrite le remplace)",
     "skipped: %1 already exists (--overwrite replaces it)"},
    {BatchText::Failed, "échec : %1", "failed: %1"},
    {BatchText::NoSuchFile, "fichier introuvable", "no such file"},
    {BatchText::IsFolder, "c'est un dossier, pas un fichier", "it is a folder, not a file"},
    {BatchText::Stopped, "arrêté, non converti", "stopped, not converted"},
    {BatchText::NotDone, "non traité", "not done"},
    {BatchText::Summary, "Convertis : %1   Ignorés : %2   Echecs : %3",
     "Converted: %1   Skipped: %2   Failed: %3"},
    {BatchText::SummaryNotDone, "   Non traités : %1", "   Not done: %1"},
    {BatchText::TotalTime, "   Durée totale : %1", "   Total time: %1"},
}};

} // namespace

// Searches the table from the top for the key and converts the chosen text from UTF-8; markers are
// left in place, so the result is still a template.
QString BatchTextOf(BatchText text, bool french)
{
    for (const BatchTextRow &row : kBatchTexts) {
        // The first row with the key wins, so a duplicate row further down would never be
        // returned.
        if (row.text == text)
            return QString::fromUtf8(french ? row.french : row.english);
    }
    // Reached only for a key with no row.
    return {};
}

} // namespace vexo
