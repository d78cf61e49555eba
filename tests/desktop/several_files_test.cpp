// Several files dropped on the window at once, with real jobs: the one
// question, all of them converted beside their videos or into a folder with
// the progress line and the summary, only the last taken, and a window closed
// in the middle of the run.
#include "core/lang/app_title.h"
#include "support/test_clip.h"
#include "support/window_test_support.h"

#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

namespace {

// Every progress text the line showed while a run lasted.
class ProgressWatcher : public QObject
{
public:
    // Polls the label every 10 ms and appends each non-empty text that differs from the last one
    // recorded. A text shown for less than one interval can be missed.
    explicit ProgressWatcher(QLabel *label)
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this, label] {
            if (!label->text().isEmpty() && (seen.isEmpty() || seen.last() != label->text()))
                seen << label->text();
        });
        m_timer.start();
    }
    QStringList seen;

private:
    QTimer m_timer;
};

// The programs of this process's children that still run.
QStringList childPrograms()
{
    QStringList programs;
    const QString me = QString::number(QCoreApplication::applicationPid());
    for (const QString &pid : QDir("/proc").entryList(QDir::Dirs)) {
        QFile stat("/proc/" + pid + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QString line = QString::fromUtf8(stat.readAll());
        // pid (comm) state ppid ...
        const qsizetype close = line.lastIndexOf(')');
        // mid(close + 2) skips ") ", so rest[0] is the state and rest[1] the parent pid. Children
        // in state Z (zombies) are left out.
        const QStringList rest = line.mid(close + 2).split(' ');
        if (close > 0 && rest.size() > 1 && rest[1] == me && rest[0] != "Z")
            programs << line.mid(line.indexOf('(') + 1, close - line.indexOf('(') - 1);
    }
    return programs;
}

} // namespace

class SeveralFilesTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void convertsEveryDroppedFile_data();
    void convertsEveryDroppedFile();
    void takesOnlyTheLastWhenAsked();
    void closingTheWindowStopsTheRun();

private:
    QTemporaryDir m_work;
    QString m_clip;
    QString m_longClip;
};

void SeveralFilesTest::initTestCase()
{
    QVERIFY(m_work.isValid());
    QVERIFY(QDir().mkpath(m_work.filePath("tmp")));
    qputenv("TMPDIR", QFile::encodeName(m_work.filePath("tmp")));
    m_clip = m_work.filePath(QStringLiteral("clip.avi"));
    m_longClip = m_work.filePath(QStringLiteral("long.avi"));
    QVERIFY(makeClip(m_clip, 1));
    QVERIFY(makeClip(m_longClip, 60));
}

void SeveralFilesTest::convertsEveryDroppedFile_data()
{
    QTest::addColumn<bool>("intoFolder");
    QTest::addColumn<bool>("withBadFile");
    QTest::newRow("beside each video") << false << false;
    QTest::newRow("into a folder") << true << false;
    QTest::newRow("one is no video") << false << true;
}

void SeveralFilesTest::convertsEveryDroppedFile()
{
    QFETCH(bool, intoFolder);
    QFETCH(bool, withBadFile);
    // Spaces in the data tag become dashes, giving each data row its own folders, such as
    // into-a-folder-in.
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-');
    QDir in(m_work.filePath(tag + "-in"));
    QVERIFY(in.mkpath("."));
    QStringList inputs;
    for (const char *name : {"first clip.avi", "second.avi", "third.avi"})
        QVERIFY(QFile::copy(m_clip, inputs.emplace_back(in.filePath(name))));
    if (withBadFile) {
        // Overwrites the second copy with plain text, so that one input is no video.
        QFile bad(inputs[1]);
        QVERIFY(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
        bad.write("this is no video\n");
    }
    const QString folder = m_work.filePath(tag + "-out");
    QVERIFY(QDir().mkpath(folder));

    TestWindow ui;
    QVERIFY(ui.show());
    // The chooser gives this folder when the "into a folder" answer asks for one.
    if (intoFolder)
        ui.chooser->answers.push_back(folder);
    auto *edit1 = clientControl<QLineEdit>(ui.window, "Edit1");
    const QString inputBefore = edit1->text();
    ProgressWatcher progress(clientControl<QLabel>(ui.window, "LabelProgress"));
    QuestionAnswerer answer(intoFolder ? "Convert all into a folder..."
                                       : "Convert all, each beside its video");
    dropFiles(ui.window, inputs);

    QTRY_VERIFY(answer.asked);
    QCOMPARE(answer.question, QStringLiteral("3 files were chosen.\nConvert all of them with the "
                                             "current settings, or take only the last one?"));
    // Allows up to 120 s for the summary box after the three conversions.
    QTRY_VERIFY_WITH_TIMEOUT(!answer.boxes.isEmpty(), 120000);
    QCOMPARE(answer.boxes.size(), 1);
    const MessageSeen summary = answer.boxes.first();
    const QDir out(intoFolder ? folder : in.path());
    for (int i = 0; i < 3; ++i) {
        // completeBaseName keeps everything before the last dot, so "first clip.avi" gives "first
        // clip.flv".
        const QString output = out.filePath(QFileInfo(inputs[i]).completeBaseName() + ".flv");
        if (withBadFile && i == 1)
            QVERIFY2(!QFileInfo::exists(output), qPrintable(output));
        else
            QVERIFY2(QFileInfo(output).size() > 0, qPrintable(summary.text));
    }
    if (withBadFile) {
        QCOMPARE(summary.icon, QMessageBox::Critical);
        QVERIFY2(summary.text.startsWith("Converted: 2   Skipped: 0   Failed: 1   Total time: "),
                 qPrintable(summary.text));
        // The failed file is listed by its place in the batch, here 2 of 3.
        QVERIFY2(summary.text.contains("\nNot converted:\n[2/3] second.avi  failed: "),
                 qPrintable(summary.text));
    } else {
        QCOMPARE(summary.icon, QMessageBox::Information);
        QVERIFY2(summary.text.startsWith("Converted: 3   Skipped: 0   Failed: 0   Total time: "),
                 qPrintable(summary.text));
    }
    // The run took no name into the fields and shows its place in the batch.
    QCOMPARE(edit1->text(), inputBefore);
    // At least one progress text must name a file together with its place, such as "2/3
    // second.avi".
    QVERIFY2(!progress.seen.filter(QRegularExpression("^[123]/3 (first clip|second|third)\\.avi"))
                  .isEmpty(),
             qPrintable(progress.seen.join('|')));
    // Label4 is enabled again after the run.
    QVERIFY(clientControl(ui.window, "Label4")->isEnabled());
    QCOMPARE(ui.window->windowTitle(), vexo::AppTitle());
}

void SeveralFilesTest::takesOnlyTheLastWhenAsked()
{
    TestWindow ui;
    QVERIFY(ui.show());
    // An empty answer stands for Escape, which takes only the last dropped name. These paths need
    // not exist, because nothing is converted.
    QuestionAnswerer answer({}); // Escape
    dropFiles(ui.window, {"/data/one.avi", "/data/my clips/two.mpg"});
    QTRY_VERIFY(answer.asked);
    QTRY_COMPARE(clientControl<QLineEdit>(ui.window, "Edit1")->text(),
                 QStringLiteral("/data/my clips/two.mpg"));
    // The output is proposed in the home folder, with the input's base name and .flv.
    QCOMPARE(clientControl<QLineEdit>(ui.window, "Edit2")->text(), QDir::homePath() + "/two.flv");
    QVERIFY(clientControl(ui.window, "Label4")->isEnabled());
    QVERIFY(answer.boxes.isEmpty());
}

void SeveralFilesTest::closingTheWindowStopsTheRun()
{
    QDir in(m_work.filePath("closing"));
    QVERIFY(in.mkpath("."));
    QStringList inputs;
    for (const char *name : {"a.avi", "b.avi", "c.avi"})
        QVERIFY(QFile::copy(m_longClip, inputs.emplace_back(in.filePath(name))));

    // Made on the heap so it can be deleted while the run is still going.
    auto *ui = new TestWindow;
    QVERIFY(ui->show());
    QLabel *progress = clientControl<QLabel>(ui->window, "LabelProgress");
    QuestionAnswerer answer("Convert all, each beside its video");
    dropFiles(ui->window, inputs);
    // " %" appears only while a job reports progress, so a conversion is under way once it shows.
    QTRY_VERIFY_WITH_TIMEOUT(progress->text().contains(" %"), 60000);
    QVERIFY(!childPrograms().isEmpty());
    delete ui; // closes the window, then ends it

    // Nothing half-written is left and no tool runs on.
    QTRY_COMPARE(childPrograms(), QStringList());
    // Hidden names are listed too, so a half-written output starting with a dot would also show up
    // here.
    QCOMPARE(in.entryList(QDir::Files | QDir::Hidden, QDir::Name),
             QStringList({"a.avi", "b.avi", "c.avi"}));
    // The temporary folder must end up empty.
    QTRY_COMPARE(QDir(m_work.filePath("tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    QVERIFY(answer.boxes.isEmpty());
}

QTEST_MAIN(SeveralFilesTest)
#include "several_files_test.moc"
