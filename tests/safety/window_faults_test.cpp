// Faults of the main window met the way a user meets them, offscreen: an
// option file that is a FIFO or in UTF-16, a save on a full disk, help
// documents with a TMPDIR that does not exist, and an injector that fails.
#include "core/lang/app_title.h"
#include "support/window_test_support.h"
#include "ui/main_window/main_window.h"
#include "ui/widgets/click_label.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/stat.h>

using namespace vexo;

namespace {

// A file that cannot be opened reads as "<unreadable>", so a comparison shows that failure instead
// of passing as or looking like an empty file.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// True only if the file opened, every byte was written and the flush succeeded; a short write on a
// full disk therefore fails here.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// QDir::System is included so FIFOs, sockets and broken links count as leftovers too.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

} // namespace

class WindowFaultsTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void loadingWhatIsNoOptionFileSaysSoAndChangesNothing_data();
    void loadingWhatIsNoOptionFileSaysSoAndChangesNothing();
    void loadsUtf16OptionFile();
    void saveOnFullDiskSaysSoAndKeepsOldFile();
    void helpDocumentsNeverGoToTheWorkingFolder();
    void injectorFailureKeepsTheVideoAndSaysSo();

private:
    template <typename T = QWidget> T *control(const char *name)
    {
        return clientControl<T>(m_ui->window, name);
    }
    // The answer is queued before the click, so the file chooser the picture opens gets this path
    // at once.
    void clickPicture(const char *picture, const QString &answer)
    {
        m_ui->chooser->answers.push_back(answer);
        QTest::mouseClick(control<ClickLabel>(picture), Qt::LeftButton);
    }

    std::unique_ptr<TestWindow> m_ui;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Each test gets a new folder, and TMPDIR points at it before the window is made, so the window's
// temporary files go there.
void WindowFaultsTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    qputenv("TMPDIR", QFile::encodeName(m_dir->path()));
    m_ui = std::make_unique<TestWindow>();
    QVERIFY(m_ui->show());
}

// The window is destroyed first so it can remove its own files before the folder they sit in is
// deleted.
void WindowFaultsTest::cleanup()
{
    m_ui.reset();
    m_dir.reset();
    qunsetenv("TMPDIR");
}

void WindowFaultsTest::loadingWhatIsNoOptionFileSaysSoAndChangesNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("french");
    // `message` is filled with the file's full path before comparing.
    QTest::addColumn<QString>("message"); // %1: the file's name
    QTest::newRow("FIFO") << "fifo" << false << "%1 is not a regular file: it cannot be read";
    QTest::newRow("link to /dev/zero, in French")
        << "zero" << true << "%1 n'est pas un fichier ordinaire : il ne peut pas être lu";
    // The file is made huge with truncate, so it takes no real disk space; 300,000,000 bytes is
    // far over the 1024 KiB limit in the message.
    QTest::newRow("300 MB file") << "huge" << false
                                 << "The file %1 is too large (at most 1024 KiB)";
    // A well-formed file whose section name is not the one read: nothing in it applies.
    QTest::newRow("no known key") << "other" << false
                                  << "No settings found in %1: nothing was changed";
}

void WindowFaultsTest::loadingWhatIsNoOptionFileSaysSoAndChangesNothing()
{
    QFETCH(QString, kind);
    QFETCH(bool, french);
    QFETCH(QString, message);
    const QString path = m_dir->filePath(QStringLiteral("x.ini"));
    if (kind == QLatin1String("fifo")) {
        // Opening a FIFO for reading blocks until a writer comes, so the window must refuse it
        // before trying to read it.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QLatin1String("zero")) {
        // A link to /dev/zero never ends when read; the message names the link's path.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    } else if (kind == QLatin1String("other")) {
        QVERIFY(writeAll(path, "[Vexo2]\r\nPreset=DivX\r\n"));
    } else {
        QVERIFY(writeAll(path, "[Vexo]\r\nPreset=DivX\r\n"));
        QCOMPARE(::truncate(QFile::encodeName(path).constData(), 300'000'000), 0);
    }
    // Switching language first checks that the refusal is translated.
    if (french)
        m_ui->window->findChild<QAction *>(QStringLiteral("Francais1"))->trigger();
    // Taken before the click so that the comparison at the end shows the failed load changed no
    // setting.
    const Settings before = m_ui->window->settings();

    MessageSeen seen;
    answerNextMessage(&seen);
    clickPicture("ImageOpen", path);
    QVERIFY(seen.seen);
    QCOMPARE(seen.title, AppTitle());
    QCOMPARE(seen.text, message.arg(path));
    QVERIFY(m_ui->window->settings() == before);
}

void WindowFaultsTest::loadsUtf16OptionFile()
{
    const QString path = m_dir->filePath(QStringLiteral("notepad.ini"));
    const QString text = QStringLiteral("[Vexo]\r\nPreset=Vidéo\r\nVideoSize=640x480\r\n"
                                        "AudioBitrate=128\r\nCheckAudio=0\r\n");
    // Little-endian UTF-16 with a byte order mark; "Vidéo" checks that the non-ASCII letter is
    // decoded, not just the ASCII keys.
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    QVERIFY(writeAll(path, utf16(text)));
    clickPicture("ImageOpen", path);
    QCOMPARE(control<QComboBox>("Preset")->currentText(), QStringLiteral("Vidéo"));
    QCOMPARE(control<QComboBox>("VideoSize")->currentText(), QStringLiteral("640x480"));
    QCOMPARE(control<QComboBox>("AudioBitrate")->currentText(), QStringLiteral("128"));
    QVERIFY(!control<QCheckBox>("CheckAudio")->isChecked());
}

void WindowFaultsTest::saveOnFullDiskSaysSoAndKeepsOldFile()
{
    QTemporaryDir mountPoint;
    const QByteArray where = QFile::encodeName(mountPoint.path());
    // A 64 KiB tmpfs gives a disk that really fills; mounting needs privileges, so otherwise the
    // test is skipped with the system's reason.
    if (::mount("vexo-test", where.constData(), "tmpfs", 0, "size=64k,mode=0700") != 0)
        QSKIP(qPrintable(QStringLiteral("a small tmpfs cannot be mounted here (%1): it needs root")
                             .arg(QString::fromLocal8Bit(std::strerror(errno)))));
    // The guard unmounts even when a check fails; MNT_DETACH lets it succeed while something still
    // holds the mount.
    const auto unmount = qScopeGuard([&] { ::umount2(where.constData(), MNT_DETACH); });
    const QString path = mountPoint.filePath(QStringLiteral("MyOptions.ini"));
    const QByteArray old = "[Vexo]\r\nPreset=Old\r\n";
    QVERIFY(writeAll(path, old));
    {
        QFile filler(mountPoint.filePath(QStringLiteral("filler")));
        // Unbuffered so each write reaches the file system and the loops stop at the first short
        // write: 16-byte writes until one fails, then single bytes for the last few free bytes.
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        while (filler.write("ffffffffffffffff", 16) == 16) {
        }
        while (filler.write("f", 1) == 1) {
        }
    }
    m_ui->window->findChild<QAction *>(QStringLiteral("Francais1"))->trigger();

    MessageSeen seen;
    answerNextMessage(&seen);
    clickPicture("ImageSave", path);
    QVERIFY(seen.seen);
    // The system's reason speaks French too.
    QCOMPARE(seen.text,
             QStringLiteral("Impossible d'écrire dans %1 (Plus d'espace disponible sur le "
                            "périphérique)")
                 .arg(path));
    // The old content is still there, so the save did not truncate the file before writing.
    QCOMPARE(readAll(path), old);
    // Only the filler and the options file remain: no temporary or partial file is left beside
    // them.
    QCOMPARE(entries(mountPoint.path()), (QStringList{"filler", "MyOptions.ini"}));
}

void WindowFaultsTest::helpDocumentsNeverGoToTheWorkingFolder()
{
    QTemporaryDir work;
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(work.path()));
    // Puts the working folder back even when a check below returns early.
    const auto back = qScopeGuard([&] { QDir::setCurrent(before); });
    qputenv("TMPDIR", "/nonexistent/vexo-tmp");
    QList<QUrl> opened;
    // Recording the URLs instead of opening them lets the test see which files the two buttons
    // hand out.
    m_ui->window->setUrlOpener([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    QTest::mouseClick(m_ui->window->findChild<QPushButton *>(QStringLiteral("ButtonOption")),
                      Qt::LeftButton);
    QTest::mouseClick(m_ui->window->findChild<QPushButton *>(QStringLiteral("ButtonHelp")),
                      Qt::LeftButton);
    QCOMPARE(opened.size(), 2);
    for (const QUrl &url : opened) {
        // With TMPDIR missing, the help files must be under /tmp, not under the empty working
        // folder, and must exist while the window is open.
        QVERIFY2(url.isLocalFile() && url.toLocalFile().startsWith(QStringLiteral("/tmp/vexo-")),
                 qPrintable(url.toString()));
        QVERIFY(QFile::exists(url.toLocalFile()));
    }
    QCOMPARE(entries(work.path()), QStringList());
    m_ui->window->close();
    // Closing the window removes the help files it wrote.
    QVERIFY(!QFile::exists(opened[0].toLocalFile()));
}

void WindowFaultsTest::injectorFailureKeepsTheVideoAndSaysSo()
{
    const QString clip = m_dir->filePath(QStringLiteral("clip.avi"));
    // A one-second clip keeps the encode short.
    QCOMPARE(QProcess::execute(QStringLiteral("ffmpeg"),
                               {"-hide_banner", "-loglevel", "error", "-f", "lavfi", "-i",
                                "testsrc2=size=160x120:rate=10:duration=1", "-c:v", "mpeg4", clip}),
             0);
    // The engine writes what the edited line asks for, which is no FLV:
    // the injector refuses it.
    const QString output = m_dir->filePath(QStringLiteral("out.flv"));
    control<QLineEdit>("Edit1")->setText(clip);
    control<QLineEdit>("Edit2")->setText(output);
    control<QCheckBox>("CheckBoxEdit")->setChecked(true);
    control<QLineEdit>("EditLine")->setText(QStringLiteral("-f avi"));
    // MetaData is ticked at start, so the injector does run on the output.
    QVERIFY(control<QCheckBox>("CheckBoxMD")->isChecked());

    // Collects every message box shown while it lives, with its text and icon.
    MessageBoxReader reader;
    QVERIFY(encodeNow(m_ui->window));
    // The video the engine wrote plays; only its metadata is missing, and the user is told.
    QCOMPARE(reader.texts(),
             QStringList{"Encoding Finished !\nconverted, but the metadata could not be added"});
    QCOMPARE(reader.boxes.value(0).icon, QMessageBox::Information);
    QVERIFY(control("ImagePlay")->isVisible());
    QVERIFY(control<QLabel>("LabelFinal")->text().contains("the metadata could not be added"));
    // More than two bytes: the engine's video was kept, not left empty or deleted.
    QVERIFY(QFileInfo(output).size() > 2);
}

QTEST_MAIN(WindowFaultsTest)
#include "window_faults_test.moc"
