/*
 * Builds a French or English message for a FileFault from a fixed table with one pattern per
 * problem. None has no row and gives an empty string.
 */
#include "core/lang/file_messages.h"

namespace {

struct FaultText
{
    FileProblem problem;
    const char *french; // %1: the file's name
    const char *english;
};

// UTF-8. TooLarge has a %2: the limit in kibibytes.
constexpr FaultText kFaultTexts[] = {
    {FileProblem::Missing, "Le fichier %1 n'existe pas", "The file %1 does not exist"},
    {FileProblem::NotRegular, "%1 n'est pas un fichier ordinaire : il ne peut pas être lu",
     "%1 is not a regular file: it cannot be read"},
    {FileProblem::TooLarge, "Le fichier %1 est trop grand (%2 Kio au plus)",
     "The file %1 is too large (at most %2 KiB)"},
    {FileProblem::Unreadable, "Impossible de lire %1", "Unable to read %1"},
    {FileProblem::ReadOnly, "Impossible d'écrire dans %1 : le fichier est en lecture seule",
     "Unable to write to %1: the file is read-only"},
    {FileProblem::Unwritable, "Impossible d'écrire dans %1", "Unable to write to %1"},
};

} // namespace

QString FileFaultMessage(const FileFault &fault, bool french)
{
    // The first row whose problem matches the fault's is used.
    for (const FaultText &t : kFaultTexts) {
        if (t.problem != fault.problem)
            continue;
        // For TooLarge with a limit of 1048576, %2 becomes 1024. The division rounds down, so a
        // 1500-byte limit shows as 1 KiB.
        const QString pattern = QString::fromUtf8(french ? t.french : t.english);
        // One call for both, so that a "%2" in the name stays as it is.
        QString text = fault.problem == FileProblem::TooLarge
                           ? pattern.arg(fault.path, QString::number(fault.limit / 1024))
                           : pattern.arg(fault.path);
        // The reason is added untranslated. For example, Unreadable with "Permission denied" gives
        // "Unable to read f (Permission denied)".
        if (!fault.reason.isEmpty())
            text += QStringLiteral(" (%1)").arg(fault.reason);
        return text;
    }
    // Reached only for a problem with no row, such as None.
    return {};
}
