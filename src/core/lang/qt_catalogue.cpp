#include "core/lang/qt_catalogue.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace vexo {

namespace {

// One for the process, as the application it is installed into.
QTranslator &frenchCatalogue()
{
    static QTranslator translator;
    return translator;
}

bool s_installed = false;

} // namespace

QString QtCatalogueFolder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool UseQtCatalogue(bool french)
{
    QTranslator &translator = frenchCatalogue();
    if (!french) {
        if (s_installed)
            QCoreApplication::removeTranslator(&translator);
        s_installed = false;
        return true;
    }
    if (s_installed)
        return true;
    // "qtbase_fr" holds the texts of the widgets and dialogs the program shows.
    if (translator.isEmpty() && !translator.load(QStringLiteral("qtbase_fr"), QtCatalogueFolder()))
        return false;
    s_installed = QCoreApplication::installTranslator(&translator);
    return s_installed;
}

} // namespace vexo
