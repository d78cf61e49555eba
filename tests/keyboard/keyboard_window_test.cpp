// The main window from the keyboard alone, offscreen, with real jobs: Tab to
// "Encode Now !" and its keys, Ctrl+Return from a field, the pictures and
// the swatch on Space, the menus on Alt+letter and F10, the standard keys,
// and fields that Alt combinations leave alone.
#include "support/window_test_support.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs ffmpeg from PATH to write a one-second 160x120 test clip with a sine tone to path. It
// returns true only when ffmpeg exits with status 0.
bool makeClip(const QString &path)
{
    return QProcess::execute(QStringLiteral("ffmpeg"),
                             {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                              "testsrc2=size=160x120:rate=10:duration=1", "-f", "lavfi", "-i",
                              "sine=frequency=440:duration=1", "-c:v", "mpeg4", "-c:a", "mp2",
                              "-shortest", path}) == 0;
}

} // namespace

// Offscreen window test: one clip is made for the whole run, and each test gets a new window
// driven only by key events.
class KeyboardWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startsAJobFromTheKeyboard_data();
    void startsAJobFromTheKeyboard();
    void picturesActOnSpace_data();
    void picturesActOnSpace();
    void altKeysOpenMenusAndNeverTypeIntoFields_data();
    void altKeysOpenMenusAndNeverTypeIntoFields();
    void f10OpensTheMenuBar();
    void usualEntriesHaveStandardKeys_data();
    void usualEntriesHaveStandardKeys();

private:
    // Finds a named control in the window through clientControl, cast to T.
    template <typename T = QWidget> T *control(const char *name)
    {
        return clientControl<T>(m_ui->window, name);
    }
    // Finds a menu of the menu bar by its object name, or returns null.
    QMenu *menu(const char *name)
    {
        return m_ui->window->menuBar()->findChild<QMenu *>(QString::fromLatin1(name));
    }

    // Holds the clip, the job outputs and the temporary directory for the whole run, and is
    // removed with the test object.
    QTemporaryDir m_work;
    QString m_clip;
    std::unique_ptr<TestWindow> m_ui;
};

void KeyboardWindowTest::initTestCase()
{
    QVERIFY(m_work.isValid());
    QVERIFY(QDir().mkpath(m_work.filePath("tmp")));
    // Points TMPDIR inside the work directory, so anything placed in the temporary directory
    // during the run ends up under m_work.
    qputenv("TMPDIR", QFile::encodeName(m_work.filePath("tmp")));
    m_clip = m_work.filePath(QStringLiteral("clip.avi"));
    QVERIFY(makeClip(m_clip));
}

// Each test starts with a new window. Its URL opener is replaced by one that reports success and
// opens nothing, and the window must be active before key events reach it.
void KeyboardWindowTest::init()
{
    m_ui = std::make_unique<TestWindow>();
    m_ui->window->setUrlOpener([](const QUrl &) { return true; });
    QVERIFY(m_ui->show());
    m_ui->window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_ui->window));
}

void KeyboardWindowTest::cleanup()
{
    m_ui.reset();
}

// Three rows start the job from the "Encode Now !" control, Label4, and one from the VideoSize
// list with Ctrl+Enter.
void KeyboardWindowTest::startsAJobFromTheKeyboard_data()
{
    QTest::addColumn<bool>("tabToButton");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Tab to the button, Return")
        << true << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("Tab to the button, Space") << true << int(Qt::Key_Space) << int(Qt::NoModifier);
    QTest::newRow("Ctrl+Return in the input field")
        << false << int(Qt::Key_Return) << int(Qt::ControlModifier);
    QTest::newRow("Ctrl+Enter in a list")
        << false << int(Qt::Key_Enter) << int(Qt::ControlModifier);
}

void KeyboardWindowTest::startsAJobFromTheKeyboard()
{
    QFETCH(bool, tabToButton);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    // Each output is named after its row tag, and any old file is removed first, so the size check
    // reflects only this row.
    const QString output = m_work.filePath(QStringLiteral("%1.flv").arg(QTest::currentDataTag()));
    QFile::remove(output);
    auto *input = control<QLineEdit>("Edit1");
    input->setFocus();
    // The input is typed as real key clicks rather than set directly.
    QTest::keyClicks(input, m_clip);
    control<QLineEdit>("Edit2")->setText(output);

    QWidget *button = control("Label4");
    QWidget *target = input;
    if (tabToButton) {
        // "Edit Command Line" is the last stop before the button while its
        // rows are closed.
        control("CheckBoxEdit")->setFocus();
        // Grabbing the button before and after Tab shows that a focus frame is drawn, not just
        // that focus moved.
        const QImage unfocused = button->grab().toImage();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), button);
        QVERIFY2(button->grab().toImage() != unfocused, "no focus frame");
        target = button;
    } else if (key == Qt::Key_Enter) {
        target = control("VideoSize");
        target->setFocus();
    }

    // Collects the text of any message box, so a failed job shows why in the failure message.
    MessageBoxReader boxes;
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // A disabled button right after the key press shows that the job started. The test then waits
    // up to two minutes for the button to come back and for a non-empty output file.
    QVERIFY2(!button->isEnabled(), "no job started");
    QVERIFY(QTest::qWaitFor([button] { return button->isEnabled(); }, 120000));
    QVERIFY2(QFileInfo(output).size() > 0, qPrintable(boxes.texts().join('|')));
}

void KeyboardWindowTest::picturesActOnSpace_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("save the options") << "ImageSave";
    QTest::newRow("open an option file") << "ImageOpen";
    QTest::newRow("pad colour swatch") << "PanelColor";
}

// Each picture must take Tab focus, and Space must ask the scripted chooser exactly once: a save,
// an open or a colour request, matching the picture.
void KeyboardWindowTest::picturesActOnSpace()
{
    QFETCH(QString, name);
    QWidget *picture = control(name.toLatin1().constData());
    QVERIFY(picture->focusPolicy() & Qt::TabFocus);
    picture->setFocus();
    QCOMPARE(QApplication::focusWidget(), picture);
    MessageBoxReader boxes;
    QTest::keyClick(picture, Qt::Key_Space);
    // Each opens its dialog, which the script cancels.
    const ScriptedChooser &asked = *m_ui->chooser;
    QCOMPARE(asked.saves.size() + asked.opens.size() + asked.colourRequests, 1);
    QCOMPARE(asked.saves.size(), name == "ImageSave" ? 1 : 0);
    QCOMPARE(asked.opens.size(), name == "ImageOpen" ? 1 : 0);
}

void KeyboardWindowTest::altKeysOpenMenusAndNeverTypeIntoFields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<bool>("french");
    QTest::newRow("Alt+F in the input name") << "Edit1" << int(Qt::Key_F) << "File1" << false;
    QTest::newRow("Alt+H in a digit field") << "EditDuration" << int(Qt::Key_H) << "Help1" << false;
    QTest::newRow("Alt+L in a list") << "VideoSize" << int(Qt::Key_L) << "Player" << false;
    QTest::newRow("Alt+Z, no entry") << "Edit2" << int(Qt::Key_Z) << "" << false;
    QTest::newRow("Alt+F in French") << "Edit1" << int(Qt::Key_F) << "File1" << true;
    QTest::newRow("Alt+I in French") << "Edit1" << int(Qt::Key_I) << "Help1" << true;
}

void KeyboardWindowTest::altKeysOpenMenusAndNeverTypeIntoFields()
{
    QFETCH(QString, field);
    QFETCH(int, key);
    QFETCH(QString, menu);
    QFETCH(bool, french);
    if (french)
        m_ui->window->model().setLanguage(vexo::Language::French);
    control<QLineEdit>("Edit1")->setText(m_clip);
    QWidget *w = control(field.toLatin1().constData());
    // A combo box is checked through its line edit.
    auto *edit = qobject_cast<QLineEdit *>(w);
    if (!edit)
        edit = static_cast<QComboBox *>(w)->lineEdit();
    w->setFocus();
    // The whole text is selected, so any typed character would replace it and change the compared
    // text.
    edit->selectAll();
    const QString before = edit->text();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::AltModifier);
    QCOMPARE(edit->text(), before);
    if (menu.isEmpty()) {
        QVERIFY(!QApplication::activePopupWidget());
        return;
    }
    QMenu *opened = this->menu(menu.toLatin1().constData());
    QTRY_VERIFY(opened->isVisible());
    // Escape closes the menu, and the field must still be unchanged afterwards.
    QTest::keyClick(opened, Qt::Key_Escape);
    QCOMPARE(edit->text(), before);
}

// F10 with focus in the input field must open File1.
void KeyboardWindowTest::f10OpensTheMenuBar()
{
    control<QLineEdit>("Edit1")->setFocus();
    QTest::keyClick(control("Edit1"), Qt::Key_F10);
    QTRY_VERIFY(menu("File1")->isVisible());
    QTest::keyClick(menu("File1"), Qt::Key_Escape);
}

void KeyboardWindowTest::usualEntriesHaveStandardKeys_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("standardKey");
    QTest::addColumn<QKeySequence>("usual");
    QTest::newRow("Open") << "Open1" << int(QKeySequence::Open) << QKeySequence("Ctrl+O");
    QTest::newRow("Save As") << "Save1" << int(QKeySequence::SaveAs)
                             << QKeySequence("Ctrl+Shift+S");
    QTest::newRow("Exit") << "Exit2" << int(QKeySequence::Quit) << QKeySequence("Ctrl+Q");
    QTest::newRow("Help") << "HomePage1" << int(QKeySequence::HelpContents) << QKeySequence("F1");
}

// Each entry's shortcuts must equal the platform's bindings for its standard key, or the row's
// usual key where the platform has none. Pressing the first of them with focus in a field must
// trigger the entry exactly once.
void KeyboardWindowTest::usualEntriesHaveStandardKeys()
{
    QFETCH(QString, entry);
    QFETCH(int, standardKey);
    QFETCH(QKeySequence, usual);
    // The desktop's own key; the usual one where the platform names none.
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::StandardKey(standardKey));
    if (keys.isEmpty())
        keys = {usual};
    auto *action = m_ui->window->menuBar()->findChild<QAction *>(entry);
    QVERIFY(action);
    QCOMPARE(action->shortcuts(), keys);
    QSignalSpy triggered(action, &QAction::triggered);
    control("Edit1")->setFocus();
    QTest::keySequence(QApplication::focusWidget(), keys.constFirst());
    QCOMPARE(triggered.size(), 1);
}

QTEST_MAIN(KeyboardWindowTest)
#include "keyboard_window_test.moc"
