// The main window driven for real, offscreen: its controls at start, the
// digit filter, dropped files, browsing, the extra-options rows and "Show".
#include "support/window_test_support.h"
#include "ui/main_window/main_window.h"
#include "ui/widgets/dialog_chooser.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <deque>
#include <fcntl.h>
#include <unistd.h>

using namespace vexo;

// init gives every slot and every data row a fresh, shown TestWindow, and cleanup destroys it.
// Ticked boxes, field text and queued chooser answers therefore never carry over from one test to
// the next.
class MainWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void startsWithEveryControlInPlace_data();
    void startsWithEveryControlInPlace();
    void startsWithSettingsAndMenuAtStart();
    void mirrorsSettingsBothWays();
    void filtersTypedCharacters_data();
    void filtersTypedCharacters();
    void filtersPastedText_data();
    void filtersPastedText();
    void takesTheLastOfDroppedFiles();
    void namesADroppedFileWhoseNameIsNoText();
    void namesABrowsedFileWhoseNameIsNoText();
    void browsesForFileNames_data();
    void browsesForFileNames();
    void namesAudioOutputAfterItsType();
    void movesExtraRowsForEveryTickOrder_data();
    void movesExtraRowsForEveryTickOrder();
    void showsFreshOptionsWhileEditLineWaitsForRefresh();
    void savesAPictureOfTheWindow();

private:
    // Searches the whole window, not only its client area, so menu actions and Timer1 are found
    // too. qFatal stops the whole run on a missing name rather than failing one check, so a
    // misspelt name cannot pass unnoticed.
    template <typename T> T *control(const char *name)
    {
        T *w = m_ui->window->findChild<T *>(QString::fromLatin1(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }

    std::unique_ptr<TestWindow> m_ui;
};

void MainWindowTest::init()
{
    // A failed show fails the slot in init, before the test body runs.
    m_ui = std::make_unique<TestWindow>();
    QVERIFY(m_ui->show());
}

void MainWindowTest::cleanup()
{
    m_ui.reset();
}

void MainWindowTest::startsWithEveryControlInPlace_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("visible");

    // Each row gives a control's position and size in client-area coordinates and whether it is
    // visible at start. The two extra-option fields, the progress panel, ImagePlay, NxColorPicker1
    // and ComboBoxAT start hidden.
    const struct
    {
        const char *name;
        int x, y, w, h;
        bool visible;
    } rows[] = {
        {"Image1", 0, 0, 362, 167, true},           {"ImageBack", 416, 0, 302, 511, true},
        {"Edit1", 16, 208, 329, 26, true},          {"Button1", 352, 208, 49, 26, true},
        {"Edit2", 16, 272, 329, 26, true},          {"Button2", 352, 272, 49, 26, true},
        {"CheckBoxAdd", 32, 320, 97, 17, true},     {"EditAddOptions", 32, 336, 273, 21, false},
        {"CheckBoxEdit", 32, 344, 142, 17, true},   {"EditLine", 32, 360, 273, 21, false},
        {"Image2", 24, 408, 36, 40, true},          {"Label4", 19, 403, 150, 49, true},
        {"PanelProgress", 64, 450, 175, 15, false}, {"ImagePlay", 59, 464, 13, 18, false},
        {"Preset", 516, 11, 137, 21, true},         {"ImageSave", 660, 11, 22, 21, true},
        {"ImageOpen", 688, 11, 22, 21, true},       {"CheckVideo", 480, 48, 12, 12, true},
        {"ComboBoxVT", 624, 45, 83, 21, true},      {"CheckBoxHQ", 432, 80, 85, 17, true},
        {"CheckBoxDE", 528, 80, 81, 17, true},      {"CheckBoxMD", 624, 80, 73, 17, true},
        {"VideoSize", 432, 129, 81, 21, true},      {"VideoFramerate", 528, 129, 81, 21, true},
        {"VideoBitrate", 624, 129, 81, 21, true},   {"EditStartOffset", 432, 184, 57, 21, true},
        {"EditDuration", 528, 184, 57, 21, true},   {"CheckBoxSQ", 432, 224, 81, 17, true},
        {"PadTop", 488, 264, 25, 21, true},         {"PadLeft", 472, 288, 25, 21, true},
        {"PadRight", 504, 288, 25, 21, true},       {"PadBottom", 488, 312, 25, 21, true},
        {"CropTop", 568, 264, 25, 21, true},        {"CropLeft", 552, 288, 25, 21, true},
        {"CropRight", 584, 288, 25, 21, true},      {"CropBottom", 568, 312, 25, 21, true},
        {"PanelColor", 426, 288, 31, 21, true},     {"NxColorPicker1", 426, 300, 15, 9, false},
        {"ComboAspect", 624, 288, 81, 21, true},    {"CheckAudio", 480, 352, 12, 12, true},
        {"ComboBoxAT", 650, 349, 57, 21, false},    {"AudioBitrate", 432, 401, 81, 21, true},
        {"AudioSampling", 528, 401, 81, 21, true},  {"AudioChannel", 624, 401, 81, 21, true},
        {"TrackBar1", 432, 456, 150, 25, true},     {"EditVolume", 584, 458, 25, 17, true},
        {"PanelCV", 424, 72, 292, 89, true},        {"PanelCV2", 426, 224, 292, 113, true},
        {"PanelCA", 424, 376, 292, 129, true},
    };
    for (const auto &r : rows)
        QTest::newRow(r.name) << QString::fromLatin1(r.name) << QRect(r.x, r.y, r.w, r.h)
                              << r.visible;
}

void MainWindowTest::startsWithEveryControlInPlace()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(bool, visible);

    auto *w = m_ui->window->findChild<QWidget *>(name);
    QVERIFY(w);
    // The position must match exactly for every control; only the size rules below depend on the
    // kind of widget.
    QCOMPARE(w->pos(), geometry.topLeft());
    // Only a check box's caption may make it wider than its place, and a
    // switch without one grows to hold the style's whole indicator.
    if (auto *box = qobject_cast<QCheckBox *>(w); box && box->text().isEmpty()) {
        // initFrom gives the style the box's state, font and rectangle, so the indicator rectangle
        // is computed for this very box.
        QStyleOptionButton option;
        option.initFrom(box);
        const QRect indicator =
            box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        QVERIFY2(box->rect().contains(indicator), qPrintable(name));
        QVERIFY(box->width() >= geometry.width());
        QVERIFY(box->height() >= geometry.height());
    } else if (box) {
        QCOMPARE(w->height(), geometry.height());
        QVERIFY(w->width() >= geometry.width());
    } else {
        QCOMPARE(w->height(), geometry.height());
        QCOMPARE(w->width(), geometry.width());
    }
    // isVisible is true only if the widget and all of its ancestors are shown; the window itself
    // was shown in init.
    QCOMPARE(w->isVisible(), visible);
    // Cover panels lie beneath every control until a rule raises them.
    if (name.startsWith(QLatin1String("PanelC")) && name != QLatin1String("PanelColor")) {
        QWidget *client = m_ui->window->centralWidget();
        // Children are stacked in list order, with later ones on top, so an index before
        // ImageBack's puts the panel beneath it.
        QCOMPARE(client->children().indexOf(w) <
                     client->children().indexOf(
                         m_ui->window->findChild<QWidget *>(QStringLiteral("ImageBack"))),
                 true);
    }
}

void MainWindowTest::startsWithSettingsAndMenuAtStart()
{
    // A fresh window reports exactly the default record.
    QCOMPARE(m_ui->window->settings(), Settings());
    QCOMPARE(m_ui->window->sharedValues().PadColorHex, QStringLiteral("000000"));
    QCOMPARE(m_ui->window->sharedValues().OutputExt, QStringLiteral(".flv"));
    QCOMPARE(m_ui->window->windowTitle(), QStringLiteral("Vexo VOV Ozezeze 2.6"));
    // 718 × 511 matches the table: ImageBack starts at x 416 and is 302 wide and 511 high.
    QCOMPARE(m_ui->window->centralWidget()->size(), QSize(718, 511));
    QCOMPARE(control<QComboBox>("VideoSize")->count(), 13);
    QCOMPARE(control<QComboBox>("VideoFramerate")->itemText(4), QStringLiteral("12.5"));
    QCOMPARE(control<QSlider>("TrackBar1")->maximum(), 512);
    // Timer1 exists but is not running at start.
    QVERIFY(!control<QTimer>("Timer1")->isActive());
    QCOMPARE(control<QTimer>("Timer1")->interval(), 100);
    // Both player actions start disabled.
    QVERIFY(!control<QAction>("ForPlayer1")->isEnabled());
    QVERIFY(!control<QAction>("ForPlayer2")->isEnabled());

    // Menus and their actions are found by object name anywhere in the window, including the menu
    // bar.
    const QStringList menus{"File1", "Player", "HTMLPage1", "Language1", "Help1"};
    for (const QString &m : menus)
        QVERIFY2(m_ui->window->findChild<QMenu *>(m), qPrintable(m));
    const QStringList items{"Open1",
                            "Save1",
                            "Exit1",
                            "Exit2",
                            "Player1",
                            "Player2",
                            "HTMLCode1",
                            "ForPlayer1",
                            "ForPlayer2",
                            "Francais1",
                            "English1",
                            "HomePage1",
                            "FFmpegOptions1",
                            "FFmpegDocumentation1",
                            "N1",
                            "AboutVexoVOVOzezeze1"};
    for (const QString &i : items)
        QVERIFY2(m_ui->window->findChild<QAction *>(i), qPrintable(i));
}

void MainWindowTest::mirrorsSettingsBothWays()
{
    // Round trip: applySettings writes the fields to the controls, and settings() reads them back
    // from the controls. A field that either direction drops or alters makes the comparison fail.
    // The values include list texts, a slider position and a three-digit volume.
    Settings changed;
    changed.CheckBoxHQ = false;
    changed.VideoSize = "=Original";
    changed.VideoBitrate = "VBR";
    changed.PadBottom = "12";
    changed.CropRight = "4";
    changed.ComboAspect = "2.35";
    changed.ComboBoxAT = "wav";
    changed.AudioChannel = "2 (stereo)";
    changed.TrackBar1 = 100;
    changed.EditVolume = "999";
    changed.CheckBoxAdd = true;
    changed.EditAddOptions = "-g 300";
    changed.Preset = "DivX";
    m_ui->window->applySettings(changed);
    QCOMPARE(m_ui->window->settings(), changed);
}

void MainWindowTest::filtersTypedCharacters_data()
{
    // Each row gives the field, the keys to type, with control characters standing for editing
    // keys, and the text expected afterwards.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");

    QTest::newRow("dot refused in a list") << "VideoFramerate"
                                           << "12.5"
                                           << "125";
    QTest::newRow("minus refused") << "EditStartOffset"
                                   << "-5"
                                   << "5";
    QTest::newRow("fifth pad digit refused") << "PadTop"
                                             << "12345"
                                             << "1234";
    QTest::newRow("fifth crop digit refused") << "CropRight"
                                              << "98765"
                                              << "9876";
    QTest::newRow("fourth volume digit refused") << "EditVolume"
                                                 << "9999"
                                                 << "999";
    // "1234" fills the pad field's four digits. Shift+Left then selects the 4, and typing 5
    // replaces it, giving "1235": a digit over a selection is still accepted at the limit.
    QTest::newRow("a digit over a selection at the limit") << "PadBottom"
                                                           << "1234\x02"
                                                              "5"
                                                           << "1235";
    // Only the digits 2, 5 and 0 survive, in order.
    QTest::newRow("blank, colon and letters refused") << "VideoBitrate"
                                                      << "2 5:0k"
                                                      << "250";
    // "12", then Backspace leaves "1", then 3 gives "13".
    QTest::newRow("backspace passes") << "EditDuration"
                                      << "12\b3"
                                      << "13";
    // "45", then Home, then Delete removes the 4 and leaves "5".
    QTest::newRow("delete and home pass") << "PadLeft"
                                          << "45\x01\x7f"
                                          << "5";
    // "78", then Home, then Delete leaves "8", and 9 typed at the start gives "98".
    QTest::newRow("delete passes in a list") << "VideoBitrate"
                                             << "78\x01\x7f"
                                                "9"
                                             << "98";
    // VideoSize and Preset have no digit filter, so letters, blanks and dots pass.
    QTest::newRow("letters pass unfiltered fields") << "VideoSize"
                                                    << "abc x1"
                                                    << "abc x1";
    QTest::newRow("letters pass the preset") << "Preset"
                                             << "My.set"
                                             << "My.set";
}

void MainWindowTest::filtersTypedCharacters()
{
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(QString, expected);

    auto *w = m_ui->window->findChild<QWidget *>(name);
    QVERIFY(w);
    // A list's text lives in its line edit; keys are sent to the list itself, which passes them
    // on.
    auto *combo = qobject_cast<QComboBox *>(w);
    QLineEdit *edit = combo ? combo->lineEdit() : qobject_cast<QLineEdit *>(w);
    // Cleared before focusing, so the typed keys start from an empty field.
    edit->clear();
    w->setFocus();
    for (QChar c : typed) {
        if (c == u'\b')
            QTest::keyClick(w, Qt::Key_Backspace);
        else if (c == u'\x7f') // as the desktop sends it, with its DEL character
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_Delete, QString(c), Qt::NoModifier);
        else if (c == u'\x01')
            QTest::keyClick(w, Qt::Key_Home);
        else if (c == u'\x02') // selects the character before the cursor
            QTest::keyClick(w, Qt::Key_Left, Qt::ShiftModifier);
        else
            QTest::keyClicks(w, QString(c));
    }
    // The text is read from the line edit in both cases, since that is where a list's text is
    // typed.
    QCOMPARE(edit->text(), expected);

    // Typing that reaches a list's line edit directly meets the same filter.
    if (combo && !typed.contains(u'\x01')) {
        edit->clear();
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), expected);
    }
}

void MainWindowTest::filtersPastedText_data()
{
    QTest::addColumn<QString>("name");
    // Rows of this table give the field, the clipboard text and the expected result.
    QTest::addColumn<QString>("pasted"); // over the field's "12"
    QTest::addColumn<QString>("expected");

    // A paste is taken whole or not at all: one letter refuses all of it, unlike typing, where
    // each key is judged alone.
    QTest::newRow("letters into a pad field") << "PadTop"
                                              << "abcdefgh"
                                              << "12";
    // "345" after "12" would make five digits, so the whole paste is refused.
    QTest::newRow("digits past the limit") << "CropLeft"
                                           << "345"
                                           << "12";
    // "34" after "12" makes four digits, which is within the limit.
    QTest::newRow("digits up to the limit") << "PadBottom"
                                            << "34"
                                            << "1234";
    // The blank refuses the whole paste, even though the typed-key test keeps the digits of a
    // similar text.
    QTest::newRow("a blank into a list") << "VideoBitrate"
                                         << "5 0"
                                         << "12";
    // Preset has no filter, so the paste is appended.
    QTest::newRow("letters into the preset") << "Preset"
                                             << "xy"
                                             << "12xy";
}

// The edit menu's Paste sends no key through the digit filter; the same rules hold.
void MainWindowTest::filtersPastedText()
{
    QFETCH(QString, name);
    QFETCH(QString, pasted);
    QFETCH(QString, expected);

    auto *w = m_ui->window->findChild<QWidget *>(name);
    QVERIFY(w);
    auto *combo = qobject_cast<QComboBox *>(w);
    QLineEdit *edit = combo ? combo->lineEdit() : qobject_cast<QLineEdit *>(w);
    edit->setFocus();
    edit->clear();
    // "12" is typed through the filter first, so every row starts from the same text.
    QTest::keyClicks(w, QStringLiteral("12"));
    QGuiApplication::clipboard()->setText(pasted);
    bool chosen = false;
    // Runs once events are processed after the context menu has opened. The key picks the Paste
    // entry by its mnemonic, as a user would.
    QTimer::singleShot(0, edit, [&chosen] {
        // The edit menu's own mnemonic, "&Paste", as a user picks it.
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            QTest::keyClick(menu, Qt::Key_P);
            chosen = true;
        }
    });
    const QPoint at = edit->rect().center();
    // A keyboard-reason context-menu event at the field's centre opens the field's standard menu.
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, at, edit->mapToGlobal(at));
    QApplication::sendEvent(edit, &menuKey);
    // QTRY_VERIFY keeps processing events, which lets the single-shot run and press P.
    QTRY_VERIFY(chosen);
    QTRY_COMPARE(edit->text(), expected);
    // Events are processed once more, and the text is checked again, to catch a change that
    // arrives late.
    QCoreApplication::processEvents();
    QCOMPARE(edit->text(), expected);

    // What the options are made of follows the field, not the refused paste.
    control<QCheckBox>("CheckBoxEdit")->click();
    const QString options = control<QLineEdit>("EditLine")->text();
    // The check applies only to rows whose paste was refused; for a paste that was accepted, the
    // options may contain the pasted text.
    QVERIFY2(expected != QLatin1String("12") || !options.contains(pasted), qPrintable(options));
}

void MainWindowTest::takesTheLastOfDroppedFiles()
{
    // These stand in for an earlier result, so the test can show that a drop clears them.
    control<QWidget>("ImagePlay")->show();
    control<QAction>("ForPlayer1")->setEnabled(true);

    // Dropped over Edit1, through the window's own routing: the drop must
    // reach the window, not the field under the pointer.
    QMimeData mime;
    // Three files; the last has a blank in its folder name.
    mime.setUrls({QUrl::fromLocalFile("/data/one.avi"), QUrl::fromLocalFile("/data/two.mov"),
                  QUrl::fromLocalFile("/data/my clips/three.mpg")});
    auto *edit1 = control<QLineEdit>("Edit1");
    // Window coordinates. The events go to the window handle, so Qt delivers them as it would
    // deliver a real drag.
    const QPoint at = edit1->mapTo(m_ui->window, edit1->rect().center());
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_ui->window->windowHandle(), &enter);
    QVERIFY(enter.isAccepted());
    // Several files: the question that follows is answered "Only the last".
    QTimer answer;
    answer.setInterval(20);
    bool asked = false;
    // Clicks "Only the last" once; asked stops later ticks from clicking again.
    connect(&answer, &QTimer::timeout, this, [&asked] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || asked)
            return;
        for (QAbstractButton *button : box->buttons())
            if (button->text() == QLatin1String("Only the last")) {
                asked = true;
                QTest::mouseClick(button, Qt::LeftButton);
            }
    });
    answer.start();
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // The question appears while the drop is handled, and the timer answers it.
    QApplication::sendEvent(m_ui->window->windowHandle(), &drop);

    QTRY_VERIFY(asked);
    // Edit1 takes the last path, blank included. Edit2 gets the home folder, the base name and the
    // ".flv" output extension: "/data/my clips/three.mpg" becomes home + "/three.flv".
    QTRY_COMPARE(control<QLineEdit>("Edit1")->text(), QStringLiteral("/data/my clips/three.mpg"));
    QCOMPARE(control<QLineEdit>("Edit2")->text(), QDir::homePath() + "/three.flv");
    // The drop hides the earlier result and disables its player action.
    QVERIFY(!control<QWidget>("ImagePlay")->isVisible());
    QVERIFY(!control<QAction>("ForPlayer1")->isEnabled());
}

// Qt's file names are text: a name of other bytes is told as such, not taken.
void MainWindowTest::namesADroppedFileWhoseNameIsNoText()
{
    QMimeData mime;
    // The second URL's path bytes are not UTF-8, so Qt's decoded name holds U+FFFD where those
    // bytes were, as the expected message shows.
    mime.setUrls({QUrl::fromLocalFile("/data/one.avi"),
                  QUrl::fromEncoded("file:///data/bad%E9%FF.avi", QUrl::StrictMode)});
    const QPoint at = m_ui->window->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_ui->window->windowHandle(), &enter);
    MessageSeen seen;
    // Set up before the drop, because the message appears while the drop is handled.
    answerNextMessage(&seen);
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_ui->window->windowHandle(), &drop);

    QVERIFY(seen.seen);
    // The message starts with the decoded name up to its first replacement character.
    QVERIFY2(seen.text.startsWith(QStringLiteral("cannot open /data/bad") + QChar(0xFFFD)),
             qPrintable(seen.text));
    QVERIFY(seen.text.endsWith(
        QStringLiteral("its name is not UTF-8 text; rename the file to use it")));
    // Edit1 ends with the one name that is text.
    QCOMPARE(control<QLineEdit>("Edit1")->text(), QStringLiteral("/data/one.avi"));
}

// Qt's own dialog does not list such a file; the desktop's dialog does, and its
// name reaches us decoded as Qt decodes every name.
void MainWindowTest::namesABrowsedFileWhoseNameIsNoText()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The raw name is built from bytes, because a QString could not hold it.
    const QByteArray bytes = QFile::encodeName(dir.path()) + "/bad\xe9\xff.avi";
    // O_EXCL makes the call fail unless the file is new.
    const int fd = ::open(bytes.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    QVERIFY(fd >= 0);
    ::close(fd);
    // Qt cannot see the file, so the temporary folder cannot remove it.
    const auto removeFile = qScopeGuard([&bytes] { ::unlink(bytes.constData()); });
    // Queued as the chooser's next answer, decoded as Qt decodes every file name.
    m_ui->chooser->answers.push_back(QFile::decodeName(bytes));
    // Set beforehand, to show that the refused name leaves this text in place.
    control<QLineEdit>("Edit1")->setText("/data/one.avi");

    MessageSeen seen;
    answerNextMessage(&seen);
    // Button1 browses; the chooser hands back the queued name, and the window reports it.
    QTest::mouseClick(control<QPushButton>("Button1"), Qt::LeftButton);
    QVERIFY(seen.seen);
    QVERIFY2(
        seen.text.endsWith(QStringLiteral("its name is not UTF-8 text; rename the file to use it")),
        qPrintable(seen.text));
    QCOMPARE(control<QLineEdit>("Edit1")->text(), QStringLiteral("/data/one.avi"));
}

void MainWindowTest::browsesForFileNames_data()
{
    // Each row gives the button or menu action that browses, the extension the video type gives,
    // the chooser's answer, and the text expected in Edit1 and Edit2.
    QTest::addColumn<QString>("trigger"); // button or menu item
    QTest::addColumn<QString>("outputExt");
    QTest::addColumn<QString>("answer"); // empty: cancelled
    QTest::addColumn<QString>("edit1");
    QTest::addColumn<QString>("edit2");

    const QString home = QDir::homePath();
    // Choosing an input also names the output: home folder + base name + extension, "/v/in.avi"
    // giving home + "/in.flv".
    QTest::newRow("input chosen") << "Button1"
                                  << ".flv"
                                  << "/v/in.avi"
                                  << "/v/in.avi" << home + "/in.flv";
    QTest::newRow("input from the menu") << "Open1"
                                         << ".flv"
                                         << "/v/b.mov"
                                         << "/v/b.mov" << home + "/b.flv";
    // A cancelled browse leaves both fields as they were.
    QTest::newRow("input cancelled") << "Button1"
                                     << ".flv"
                                     << ""
                                     << "/old.avi"
                                     << "/old.flv";
    // An output name without an extension gets the current one appended: "/out/movie" becomes
    // "/out/movie.wmv".
    QTest::newRow("output gets the extension") << "Button2"
                                               << ".wmv"
                                               << "/out/movie"
                                               << "/old.avi"
                                               << "/out/movie.wmv";
    // A name already ending in the extension is not given it twice.
    QTest::newRow("typed extension kept once") << "Save1"
                                               << ".flv"
                                               << "/out/movie.flv"
                                               << "/old.avi"
                                               << "/out/movie.flv";
    QTest::newRow("output cancelled") << "Button2"
                                      << ".flv"
                                      << ""
                                      << "/old.avi"
                                      << "/old.flv";
}

void MainWindowTest::browsesForFileNames()
{
    QFETCH(QString, trigger);
    QFETCH(QString, outputExt);
    QFETCH(QString, answer);
    QFETCH(QString, edit1);
    QFETCH(QString, edit2);

    // The video type the output extension stands for.
    m_ui->window->model().chooseVideoType(outputExt == ".wmv" ? "wmv2" : "FLV");
    QCOMPARE(m_ui->window->sharedValues().OutputExt, outputExt);
    control<QLineEdit>("Edit1")->setText("/old.avi");
    control<QLineEdit>("Edit2")->setText("/old.flv");
    control<QWidget>("ImagePlay")->show();
    // An empty answer is queued as std::nullopt, which stands for a cancelled dialog.
    m_ui->chooser->answers.push_back(answer.isEmpty() ? std::nullopt : std::optional(answer));

    // A trigger naming a button is clicked; any other trigger names a menu action, run with both
    // buttons disabled.
    if (auto *button = m_ui->window->findChild<QPushButton *>(trigger)) {
        button->click();
    } else {
        // The menu still browses while a job has disabled the buttons.
        control<QPushButton>("Button1")->setEnabled(false);
        control<QPushButton>("Button2")->setEnabled(false);
        control<QAction>(qPrintable(trigger))->trigger();
    }

    // Exactly one request per browse, cancelled ones included.
    QCOMPARE(m_ui->chooser->requests.size(), 1);
    QCOMPARE(control<QLineEdit>("Edit1")->text(), edit1);
    QCOMPARE(control<QLineEdit>("Edit2")->text(), edit2);
    // Any browse ends the last result, a cancelled one too.
    QVERIFY(!control<QWidget>("ImagePlay")->isVisible());
    // Only output browses are checked for the save request's initial name and its filter.
    if (trigger == QLatin1String("Button2") || trigger == QLatin1String("Save1")) {
        QCOMPARE(m_ui->chooser->requests.front().initialName, QStringLiteral("video"));
        QVERIFY(m_ui->chooser->requests.front().filter.contains("*" + outputExt));
        // The dialog's overwrite question is about the name Edit2 gets.
        QCOMPARE(m_ui->chooser->requests.front().finalName(QStringLiteral("/out/movie")),
                 "/out/movie" + outputExt);
    }
}

void MainWindowTest::namesAudioOutputAfterItsType()
{
    // The click at (5, 5) falls inside the 12 × 12 CheckVideo switch and unticks it, leaving audio
    // only.
    QTest::mouseClick(control<QCheckBox>("CheckVideo"), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!control<QCheckBox>("CheckVideo")->isChecked());
    // Two answers are queued: the first without an extension, the second already ending in .mp3.
    for (const char *answer : {"/out/song", "/out/tune.mp3"})
        m_ui->chooser->answers.push_back(QString::fromLatin1(answer));

    QTest::mouseClick(control<QPushButton>("Button2"), Qt::LeftButton);
    // With video off, the appended extension is .mp3.
    QCOMPARE(control<QLineEdit>("Edit2")->text(), QStringLiteral("/out/song.mp3"));
    QCOMPARE(m_ui->chooser->saves.front().finalName(QStringLiteral("/out/a")),
             QStringLiteral("/out/a.mp3"));
    // The menu's Save1 uses the second answer, and its .mp3 is kept only once.
    control<QAction>("Save1")->trigger();
    QCOMPARE(control<QLineEdit>("Edit2")->text(), QStringLiteral("/out/tune.mp3"));
}

void MainWindowTest::movesExtraRowsForEveryTickOrder_data()
{
    // Each row gives the boxes and buttons clicked in order, the tops expected for CheckBoxEdit,
    // EditLine and the two buttons, and which extra rows are shown.
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<int>("checkBoxEditTop");
    QTest::addColumn<int>("editLineTop");
    QTest::addColumn<int>("buttonsTop");
    QTest::addColumn<bool>("addRowShown");
    QTest::addColumn<bool>("editRowShown");

    // With both rows open, the edit row sits 24 pixels lower than alone: CheckBoxEdit at 368
    // instead of 344, EditLine at 384 instead of 360.
    QTest::newRow("add, then edit")
        << QStringList{"CheckBoxAdd", "CheckBoxEdit"} << 368 << 384 << 367 << true << true;
    QTest::newRow("edit, then add")
        << QStringList{"CheckBoxEdit", "CheckBoxAdd"} << 368 << 384 << 367 << true << true;
    // Unticking add last brings the edit row back to its place when shown alone.
    QTest::newRow("add, edit, add off") << QStringList{"CheckBoxAdd", "CheckBoxEdit", "CheckBoxAdd"}
                                        << 344 << 360 << 343 << false << true;
    // The edit row is hidden, but CheckBoxEdit stays at 368, because the add row is still open
    // above it.
    QTest::newRow("edit, add, edit off")
        << QStringList{"CheckBoxEdit", "CheckBoxAdd", "CheckBoxEdit"} << 368 << 384 << 367 << true
        << false;
    // Ticking add on and off, and clicking Refresh, leave the same layout as ticking edit alone.
    QTest::newRow("add, add off, edit, refresh")
        << QStringList{"CheckBoxAdd", "CheckBoxAdd", "CheckBoxEdit", "ButtonRefresh"} << 344 << 360
        << 343 << false << true;
}

void MainWindowTest::movesExtraRowsForEveryTickOrder()
{
    QFETCH(QStringList, clicks);
    QFETCH(int, checkBoxEditTop);
    QFETCH(int, editLineTop);
    QFETCH(int, buttonsTop);
    QFETCH(bool, addRowShown);
    QFETCH(bool, editRowShown);

    for (const QString &name : clicks) {
        auto *button = m_ui->window->findChild<QAbstractButton *>(name);
        // Clicked 5 pixels from the left edge, halfway down, where a check box's indicator lies.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, button->height() / 2));
    }

    QCOMPARE(control<QWidget>("CheckBoxEdit")->y(), checkBoxEditTop);
    QCOMPARE(control<QWidget>("EditLine")->y(), editLineTop);
    QCOMPARE(control<QWidget>("ButtonShow")->y(), buttonsTop);
    QCOMPARE(control<QWidget>("ButtonRefresh")->y(), buttonsTop);
    // The add row never moves, whatever the order of the ticks.
    QCOMPARE(control<QWidget>("EditAddOptions")->y(), 336);
    for (const char *name : {"EditAddOptions", "ButtonOption", "ButtonHelp"})
        QCOMPARE(control<QWidget>(name)->isVisible(), addRowShown);
    for (const char *name : {"EditLine", "ButtonShow", "ButtonRefresh"})
        QCOMPARE(control<QWidget>(name)->isVisible(), editRowShown);
}

void MainWindowTest::showsFreshOptionsWhileEditLineWaitsForRefresh()
{
    // The options the default settings give, with a leading blank.
    const QString atStart = " -s 320x240 -r 30 -b 250 -hq -deinterlace -ab 64 -ar 22050 -ac 1";
    auto *editLine = control<QLineEdit>("EditLine");
    control<QCheckBox>("CheckBoxEdit")->click();
    QCOMPARE(editLine->text(), atStart);

    control<QComboBox>("VideoSize")->setCurrentText("640x480");
    // The hand-edited line differs from what the settings would build.
    editLine->setText(" -b 500");
    MessageSeen seen;
    answerNextMessage(&seen);
    // Show builds the options afresh from the current values, 640x480 included, and ignores
    // EditLine's text.
    control<QPushButton>("ButtonShow")->click();
    QVERIFY(seen.seen);
    QCOMPARE(seen.title, QStringLiteral("Vexo VOV Ozezeze 2.6"));
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    QCOMPARE(seen.text, QString(atStart).replace("320x240", "640x480"));
    // Show leaves the hand-edited line untouched.
    QCOMPARE(editLine->text(), QStringLiteral(" -b 500"));

    // Refresh overwrites EditLine with the freshly built options.
    control<QPushButton>("ButtonRefresh")->click();
    QCOMPARE(editLine->text(), QString(atStart).replace("320x240", "640x480"));

    // Unticking hides the line but keeps it.
    control<QCheckBox>("CheckBoxEdit")->click();
    QVERIFY(!editLine->isVisible());
    QCOMPARE(editLine->text(), QString(atStart).replace("320x240", "640x480"));
}

void MainWindowTest::savesAPictureOfTheWindow()
{
    const QImage picture = m_ui->window->grab().toImage();
    // The path is a compile-time definition.
    QVERIFY(picture.save(QStringLiteral(VEXO_SCREENSHOT_PATH)));
    // The grab covers the whole window, which may be larger than its 718 × 511 client area.
    QVERIFY(picture.width() >= 718 && picture.height() >= 511);

    // And one with both extra-options rows open.
    control<QCheckBox>("CheckBoxAdd")->click();
    control<QCheckBox>("CheckBoxEdit")->click();
    QString second = QStringLiteral(VEXO_SCREENSHOT_PATH);
    // The second picture is saved beside the first, under a name ending in "_extra_rows.png".
    second.replace(".png", "_extra_rows.png");
    const QImage open = m_ui->window->grab().toImage();
    QVERIFY(open.save(second));
    // The opened rows are painted where the window was blank before.
    const QRect rows = control<QWidget>("EditAddOptions")
                           ->geometry()
                           .united(control<QWidget>("EditLine")->geometry());
    // The row geometries are in client coordinates, and the picture is of the whole window, so
    // both rectangles are shifted by the client area's offset.
    const QPoint offset = m_ui->window->centralWidget()->mapTo(m_ui->window, QPoint(0, 0));
    // The same region is compared in both pictures; identical pixels would mean the rows were not
    // painted.
    QVERIFY(open.copy(rows.translated(offset)) != picture.copy(rows.translated(offset)));
}

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
