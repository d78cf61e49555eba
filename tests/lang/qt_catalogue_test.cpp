// Qt's French catalogue going in and out of the application, without widgets.
#include "core/lang/qt_catalogue.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>

using namespace vexo;

namespace {

// Looks "Cancel" up in Qt's "QPlatformTheme" context, so the result shows which Qt catalogue the
// application holds at the moment of the call.
QString cancelText()
{
    return QCoreApplication::translate("QPlatformTheme", "Cancel");
}

} // namespace

class QtCatalogueTest : public QObject
{
    Q_OBJECT
private slots:
    void goesInAndOutOnce();
};

void QtCatalogueTest::goesInAndOutOnce()
{
    const QString catalogue = QtCatalogueFolder() + QStringLiteral("/qtbase_fr.qm");
    // Without Qt's French catalogue there is nothing to load, so the test is skipped rather than
    // failed.
    if (!QFile::exists(catalogue))
        QSKIP(qPrintable(catalogue + QStringLiteral(" is not installed (Debian package "
                                                    "qt6-translations-l10n)")));
    QCOMPARE(cancelText(), QStringLiteral("Cancel"));
    QVERIFY(UseQtCatalogue(Language::French));
    QCOMPARE(cancelText(), QStringLiteral("Annuler"));
    // French twice, then English once: nothing of it is left behind.
    QVERIFY(UseQtCatalogue(Language::French));
    // After French was asked for twice, one switch to English must remove it fully, or "Annuler"
    // would still come back below.
    QVERIFY(UseQtCatalogue(Language::English));
    QCOMPARE(cancelText(), QStringLiteral("Cancel"));
    // Asking for English while English is already in force must also succeed.
    QVERIFY(UseQtCatalogue(Language::English));
    QVERIFY(UseQtCatalogue(Language::French));
    QCOMPARE(cancelText(), QStringLiteral("Annuler"));
    QVERIFY(UseQtCatalogue(Language::English));
}

QTEST_GUILESS_MAIN(QtCatalogueTest)
#include "qt_catalogue_test.moc"
