// The message table and the catalogues: every text translated in each
// language's catalogue with the same places for values, filled the same way
// in each; the system's reasons for failed file operations in both
// languages; one catalogue per language and one language per catalogue.
#include "core/lang/caption_table.h"
#include "core/lang/messages.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTranslator>
#include <cerrno>
#include <cstring>

using namespace vexo;

Q_DECLARE_METATYPE(Language)

namespace {

QSet<QString> placeholders(const QString &text)
{
    QSet<QString> found;
    const QRegularExpression marker(QStringLiteral("%[1-9]"));
    for (const QRegularExpressionMatch &m : marker.globalMatch(text))
        found.insert(m.captured());
    return found;
}

} // namespace

class MessagesTest : public QObject
{
    Q_OBJECT
private slots:
    void translatesEveryText_data();
    void translatesEveryText();
    void hasOneCatalogueForEachLanguage();
    void fillsValuesInOnePass();
    void tellsTheSystemsReasonInBothLanguages();
    void userTextChoosesItsLanguageWhenShown();
    void startsInTheLanguageNamedExactly_data();
    void startsInTheLanguageNamedExactly();
    void textsReachTheCataloguesOnlyThroughTheTables();
};

void MessagesTest::translatesEveryText_data()
{
    QTest::addColumn<Language>("language");
    for (const LanguageRow &row : kLanguages)
        if (row.language != kSourceLanguage)
            QTest::newRow(row.code) << row.language;
}

void MessagesTest::translatesEveryText()
{
    QFETCH(Language, language);
    // The catalogue as the program carries it: a text it lacks would show in English.
    QTranslator catalogue;
    QVERIFY(catalogue.load(
        QStringLiteral(":/i18n/vexo_%1.qm").arg(QLatin1String(LanguageRowOf(language).code))));
    const auto check = [&](const char *context, const SourceText &source) {
        const QString translated = catalogue.translate(context, source.text, source.disambiguation);
        const QByteArray where = QByteArray(context) + ' ' + source.disambiguation;
        QVERIFY2(!translated.trimmed().isEmpty(), where);
        QVERIFY2(!translated.contains(QChar::ReplacementCharacter), where);
        QCOMPARE(placeholders(translated), placeholders(QString::fromUtf8(source.text)));
        QCOMPARE(Translate(language, context, source), translated);
    };
    for (const MessageRow &row : kMessages)
        check(kMessageContext, row.english);
    for (const CaptionRow &row : kCaptionTable)
        check(CaptionContext(row.window), row.english);
    QCOMPARE(MessageText(MessageId::Count, language), QString());
}

void MessagesTest::hasOneCatalogueForEachLanguage()
{
    QSet<QString> catalogued;
    const QDir folder(QStringLiteral(VEXO_SOURCE_DIR "/resources/translations"));
    for (const QString &name : folder.entryList({QStringLiteral("*.ts")}, QDir::Files))
        catalogued.insert(name);
    QSet<QString> languages;
    for (const LanguageRow &row : kLanguages)
        if (row.language != kSourceLanguage)
            languages.insert(QStringLiteral("vexo_%1.ts").arg(QLatin1String(row.code)));
    QCOMPARE(catalogued, languages);
}

void MessagesTest::fillsValuesInOnePass()
{
    // A file name holding "%2" is shown as it is, not filled with the size.
    QCOMPARE(MessageText(MessageId::ResultLine, Language::English,
                         {QStringLiteral("100%2.flv"), QStringLiteral("5 Ko")}),
             QStringLiteral("New File : 100%2.flv  Size : 5 Ko\n\rClick here to Play :)"));
    QCOMPARE(MessageText(MessageId::PlayerExtracted, Language::French, {QStringLiteral("/v/%1/")}),
             QStringLiteral("Lecteur extrait sous /v/%1/"));
    // A value that is missing leaves its place holder visible rather than empty.
    QCOMPARE(MessageText(MessageId::CannotWriteFile, Language::English, {QStringLiteral("/a")}),
             QStringLiteral("Cannot write /a: %2"));
}

void MessagesTest::tellsTheSystemsReasonInBothLanguages()
{
    QCOMPARE(SystemErrorText(EACCES, Language::English), QStringLiteral("Permission denied"));
    QCOMPARE(SystemErrorText(EACCES, Language::French), QStringLiteral("Permission refus\u00e9e"));
    QCOMPARE(SystemErrorText(ENOSPC, Language::French),
             QStringLiteral("Plus d'espace disponible sur le p\u00e9riph\u00e9rique"));
    // One the table does not know keeps the system's wording in both.
    QCOMPARE(SystemErrorText(EPIPE, Language::French),
             QString::fromLocal8Bit(std::strerror(EPIPE)));
}

void MessagesTest::userTextChoosesItsLanguageWhenShown()
{
    const UserText error{MessageId::TempFolderFailed, {QStringLiteral("/tmp")}, EROFS};
    QCOMPARE(error.text(Language::English),
             QStringLiteral("Cannot create a temporary folder in /tmp: Read-only file system"));
    QCOMPARE(error.text(Language::French),
             QStringLiteral("Impossible de cr\u00e9er un dossier temporaire dans "
                            "/tmp : Syst\u00e8me de fichiers en lecture seule"));
    // Without a place for the reason, it follows in brackets.
    QCOMPARE(
        FileFailure(MessageId::FileUnreadable, QStringLiteral("/a"), EACCES).text(Language::French),
        QStringLiteral("Impossible de lire /a (Permission refus\u00e9e)"));
    QVERIFY(UserText().isEmpty());
    QCOMPARE(UserText().text(Language::French), QString());
}

void MessagesTest::startsInTheLanguageNamedExactly_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Language>("language");
    QTest::newRow("français") << "français" << Language::French;
    QTest::newRow("capital F") << "Français" << Language::English;
    QTest::newRow("with a country") << "français canadien" << Language::English;
    QTest::newRow("Deutsch") << "Deutsch" << Language::English;
    QTest::newRow("empty") << "" << Language::English;
}

void MessagesTest::startsInTheLanguageNamedExactly()
{
    QFETCH(QString, name);
    QFETCH(Language, language);
    QCOMPARE(StartLanguage(name), language);
}

void MessagesTest::textsReachTheCataloguesOnlyThroughTheTables()
{
    // A tr() call would be shown in the application's language rather than
    // in the one asked for, and its context would be a class's name.
    const QRegularExpression call(QStringLiteral(
        "\\btr\\(|QT_TR_N?_NOOP|QT_TRANSLATE_N?_NOOP|QCoreApplication::translate\\(|qtTrId"));
    const QString tables = QStringLiteral("/src/core/lang/");
    QDirIterator it(QStringLiteral(VEXO_SOURCE_DIR "/src"), {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        QFile file(it.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(file.readAll());
        ++files;
        if (file.fileName().contains(tables))
            text.remove(QStringLiteral("QT_TRANSLATE_NOOP3("));
        QVERIFY2(!call.match(text).hasMatch(), qPrintable(file.fileName()));
    }
    QVERIFY(files > 0);
}

QTEST_GUILESS_MAIN(MessagesTest)
#include "messages_test.moc"
