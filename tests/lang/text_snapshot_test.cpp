// Every caption and message in each recorded language, compared with the
// recorded wording: a change of text, a lost translation or a text in the
// wrong language fails here, named by its key. A language added later is
// held to its catalogue by the messages test until it is recorded too.
#include "text_snapshot.h"

#include <QFile>
#include <QMap>
#include <QSet>
#include <QTest>

namespace {

// "key<TAB>language" to text, from snapshot lines.
QMap<QString, QString> byKey(const QStringList &lines)
{
    QMap<QString, QString> texts;
    for (const QString &line : lines) {
        const qsizetype tab = line.indexOf(u'\t', line.indexOf(u'\t') + 1);
        texts.insert(line.left(tab), line.mid(tab + 1));
    }
    return texts;
}

QStringList recordedLines()
{
    QFile file(QStringLiteral(VEXO_INTERFACE_TEXTS));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

class TextSnapshotTest : public QObject
{
    Q_OBJECT
private slots:
    void showsEveryTextAsRecorded_data();
    void showsEveryTextAsRecorded();
    void hasNoTextTheRecordLacks();
};

void TextSnapshotTest::showsEveryTextAsRecorded_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    const QMap<QString, QString> recorded = byKey(recordedLines());
    QVERIFY(!recorded.isEmpty());
    for (auto it = recorded.cbegin(); it != recorded.cend(); ++it)
        QTest::newRow(qPrintable(it.key())) << it.key() << it.value();
}

void TextSnapshotTest::showsEveryTextAsRecorded()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    static const QMap<QString, QString> current = byKey(InterfaceTextLines());
    QVERIFY2(current.contains(key), "the program no longer has this text");
    QCOMPARE(current.value(key), text);
}

void TextSnapshotTest::hasNoTextTheRecordLacks()
{
    const QMap<QString, QString> recorded = byKey(recordedLines());
    QSet<QString> languages;
    for (const QString &key : recorded.keys())
        languages.insert(key.section(u'\t', 1));
    for (const QString &key : byKey(InterfaceTextLines()).keys())
        QVERIFY2(recorded.contains(key) || !languages.contains(key.section(u'\t', 1)),
                 qPrintable(key + QStringLiteral(" is not recorded")));
}

QTEST_GUILESS_MAIN(TextSnapshotTest)
#include "text_snapshot_test.moc"
