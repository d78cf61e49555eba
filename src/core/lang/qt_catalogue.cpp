#include "core/lang/qt_catalogue.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace vexo {

namespace {

// One for the process, as the application it is installed into.
QTranslator &qtCatalogue()
{
    static QTranslator translator;
    return translator;
}

bool s_installed = false;
Language s_loaded = kSourceLanguage; // the language whose catalogue the translator holds

} // namespace

QString QtCatalogueFolder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool UseQtCatalogue(Language language)
{
    QTranslator &translator = qtCatalogue();
    if (s_installed && s_loaded == language)
        return true;
    if (s_installed)
        QCoreApplication::removeTranslator(&translator);
    s_installed = false;
    if (language == kSourceLanguage)
        return true;
    // "qtbase_<code>" holds the texts of the widgets and dialogs the program shows.
    if (translator.isEmpty() || s_loaded != language) {
        const QString name =
            QStringLiteral("qtbase_") + QLatin1String(LanguageRowOf(language).code);
        if (!translator.load(name, QtCatalogueFolder()))
            return false;
        s_loaded = language;
    }
    s_installed = QCoreApplication::installTranslator(&translator);
    return s_installed;
}

} // namespace vexo
