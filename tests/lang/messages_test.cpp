// The message table: every text in both languages, filled the same way in
// each; the system's reasons for failed file operations in both languages.
#include "core/lang/caption_table.h"
#include "core/lang/messages.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <cerrno>
#include <cstring>

using namespace vexo;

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
    void everyMessageExistsInBothLanguages();
    void everyCaptionExistsInBothLanguages();
    void fillsValuesInOnePass();
    void tellsTheSystemsReasonInBothLanguages();
    void userTextChoosesItsLanguageWhenShown();
    void noTranslationCallWithoutACatalogue();
};

void MessagesTest::everyMessageExistsInBothLanguages()
{
    for (std::size_t i = 0; i < kMessages.size(); ++i) {
        const auto id = MessageId(i);
        const QString french = MessageText(id, true);
        const QString english = MessageText(id, false);
        const QByteArray where =
            "message " + QByteArray::number(qulonglong(i)) + ": " + english.toUtf8();
        QVERIFY2(!french.trimmed().isEmpty() && !english.trimmed().isEmpty(), where);
        // A French row left as a copy of the English one is a missing translation.
        QVERIFY2(french != english, where);
        QVERIFY2(QString::fromUtf8(kMessages[i].french).toUtf8() == kMessages[i].french, where);
        QVERIFY2(!french.contains(QChar::ReplacementCharacter), where);
        QCOMPARE(placeholders(french), placeholders(english));
    }
    QCOMPARE(MessageText(MessageId::Count, true), QString());
}

void MessagesTest::everyCaptionExistsInBothLanguages()
{
    for (const CaptionRow &row : kCaptionTable) {
        QVERIFY2(*row.french && *row.english, row.control);
        QVERIFY(!QString::fromUtf8(row.french).contains(QChar::ReplacementCharacter));
    }
}

void MessagesTest::fillsValuesInOnePass()
{
    // A file name holding "%2" is shown as it is, not filled with the size.
    QCOMPARE(MessageText(MessageId::ResultLine, false,
                         {QStringLiteral("100%2.flv"), QStringLiteral("5 Ko")}),
             QStringLiteral("New File : 100%2.flv  Size : 5 Ko\n\rClick here to Play :)"));
    QCOMPARE(MessageText(MessageId::PlayerExtracted, true, {QStringLiteral("/v/%1/")}),
             QStringLiteral("Lecteur extrait sous /v/%1/"));
    // A value that is missing leaves its place holder visible rather than empty.
    QCOMPARE(MessageText(MessageId::CannotWriteFile, false, {QStringLiteral("/a")}),
             QStringLiteral("Cannot write /a: %2"));
}

void MessagesTest::tellsTheSystemsReasonInBothLanguages()
{
    QCOMPARE(SystemErrorText(EACCES, false), QStringLiteral("Permission denied"));
    QCOMPARE(SystemErrorText(EACCES, true), QStringLiteral("Permission refus\u00e9e"));
    QCOMPARE(SystemErrorText(ENOSPC, true),
             QStringLiteral("Plus d'espace disponible sur le p\u00e9riph\u00e9rique"));
    // One the table does not know keeps the system's wording in both.
    QCOMPARE(SystemErrorText(EPIPE, true), QString::fromLocal8Bit(std::strerror(EPIPE)));
}

void MessagesTest::userTextChoosesItsLanguageWhenShown()
{
    const UserText error{MessageId::TempFolderFailed, {QStringLiteral("/tmp")}, EROFS};
    QCOMPARE(error.text(false),
             QStringLiteral("Cannot create a temporary folder in /tmp: Read-only file system"));
    QCOMPARE(error.text(true), QStringLiteral("Impossible de cr\u00e9er un dossier temporaire dans "
                                              "/tmp : Syst\u00e8me de fichiers en lecture seule"));
    QVERIFY(UserText().isEmpty());
    QCOMPARE(UserText().text(true), QString());
}

void MessagesTest::noTranslationCallWithoutACatalogue()
{
    // The program ships no catalogue of its own: its texts come from the
    // tables, and a tr() call would show English whatever the language.
    const QRegularExpression call(
        QStringLiteral("\\btr\\(|QT_TR_NOOP|QT_TRANSLATE_NOOP|QCoreApplication::translate\\("));
    QDirIterator it(QStringLiteral(VEXO_SOURCE_DIR "/src"), {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        QFile file(it.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        ++files;
        QVERIFY2(!call.match(text).hasMatch(), qPrintable(file.fileName()));
    }
    QVERIFY(files > 0);
}

QTEST_GUILESS_MAIN(MessagesTest)
#include "messages_test.moc"
