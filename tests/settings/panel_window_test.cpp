// The settings panel rules driven through the real main window, offscreen:
// the output name's extension, typed video types, the switches and their
// cover panels, same quality, the volume bar and the pad colour.
#include "core/encoding/option_string.h"
#include "core/settings/panel_rules.h"
#include "support/window_test_support.h"
#include "ui/main_window/main_window.h"
#include "ui/widgets/dialog_chooser.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <QTimer>

using namespace vexo;

namespace {

// Replaces the list's text by typing, one key at a time.
void typeInto(QComboBox *combo, const QString &text)
{
    // Selecting all and pressing Backspace empties the edit first, so the typed keys replace the
    // old text instead of adding to it; each key reaches the line edit as user input, unlike
    // setCurrentText.
    combo->lineEdit()->selectAll();
    QTest::keyClick(combo->lineEdit(), Qt::Key_Backspace);
    QTest::keyClicks(combo->lineEdit(), text);
    QCOMPARE(combo->currentText(), text);
}

} // namespace

// Every test function, and every data row, runs against its own freshly shown main window, which
// init builds and cleanup destroys.
class PanelWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void walksOutputExtensionWithTheSwitch_data();
    void walksOutputExtensionWithTheSwitch();
    void typedVideoTypesKeepOutputExtButDisableMetaData_data();
    void typedVideoTypesKeepOutputExtButDisableMetaData();
    void coversExactlyTheGroupsOfSwitchedOffOutput_data();
    void coversExactlyTheGroupsOfSwitchedOffOutput();
    void restoresBitrateAfterSameQuality();
    void writesTrackBarPositionIntoVolume();
    void takesPadColourFromTheChooser_data();
    void takesPadColourFromTheChooser();
    void escapeClosesTheWholeColourChooser();
    void savesAPictureOfAudioOnlyOutput();

private:
    // Searches the window's children recursively by object name; qFatal ends the whole run when a
    // name is absent, so a renamed control is reported by its name. T defaults to QWidget for
    // checks that need no specific widget type.
    template <typename T = QWidget> T *control(const QString &name)
    {
        T *w = m_ui->window->findChild<T *>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }
    void checkSwitchView(bool videoOn, bool audioOn);

    // Also exposes the window's chooser, which the pad colour tests script through colourReply and
    // colourRequests.
    std::unique_ptr<TestWindow> m_ui;
};

void PanelWindowTest::init()
{
    m_ui = std::make_unique<TestWindow>();
    // A window that fails to show stops the test here, before any control is touched.
    QVERIFY(m_ui->show());
}

void PanelWindowTest::cleanup()
{
    // Destroying the window here means no setting or choice carries over into the next row.
    m_ui.reset();
}

void PanelWindowTest::walksOutputExtensionWithTheSwitch_data()
{
    // Label2's heading depends on the language, so each row gives both expected headings.
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("audioHeading");
    QTest::addColumn<QString>("videoHeading");
    QTest::newRow("English") << Language::English << "Output Audio :"
                             << "Output Video :";
    QTest::newRow("French") << Language::French << "Sortie Audio :"
                            << "Enregistrer la vidéo sous :";
}

void PanelWindowTest::walksOutputExtensionWithTheSwitch()
{
    QFETCH(Language, language);
    QFETCH(QString, audioHeading);
    QFETCH(QString, videoHeading);
    // The language is set before any click, so Label2 is rewritten in that language when the
    // switch flips.
    m_ui->window->model().setLanguage(language);
    auto *edit2 = control<QLineEdit>("Edit2");
    auto *label2 = control<QLabel>("Label2");

    // Choosing wmv2 sets the shared extension to .wmv, but Edit2 is still empty, so there is no
    // name to rewrite yet.
    pickItem(control<QComboBox>("ComboBoxVT"), "wmv2");
    QCOMPARE(m_ui->window->sharedValues().OutputExt, QStringLiteral(".wmv"));
    // The name is typed after the type choice, so it keeps its own .flv ending.
    QTest::keyClicks(edit2, "/clips/movie.flv");

    // Switching video off gives the name the audio type's extension: /clips/movie.flv becomes
    // /clips/movie.mp3.
    control<QCheckBox>("CheckVideo")->click();
    QCOMPARE(edit2->text(), QStringLiteral("/clips/movie.mp3"));
    QCOMPARE(label2->text(), audioHeading);
    pickItem(control<QComboBox>("ComboBoxAT"), "wav");
    QCOMPARE(edit2->text(), QStringLiteral("/clips/movie.wav"));
    // A typed audio type renames the output just as a picked one does.
    typeInto(control<QComboBox>("ComboBoxAT"), "mp2");
    QCOMPARE(edit2->text(), QStringLiteral("/clips/movie.mp2"));
    control<QComboBox>("ComboBoxAT")->lineEdit()->selectAll();
    QTest::keyClick(control<QComboBox>("ComboBoxAT")->lineEdit(), Qt::Key_Backspace);
    // An empty audio type leaves only the dot: the extension is a dot followed by the type text.
    QCOMPARE(edit2->text(), QStringLiteral("/clips/movie."));

    // Back to video: always .flv, whatever the type list shows.
    control<QCheckBox>("CheckVideo")->click();
    // Switching video back on gives .flv even though the shared extension is .wmv.
    QCOMPARE(edit2->text(), QStringLiteral("/clips/movie.flv"));
    QCOMPARE(label2->text(), videoHeading);
    QCOMPARE(control<QComboBox>("ComboBoxVT")->currentText(), QStringLiteral("wmv2"));
    // The switch neither reads nor resets the shared extension, which still holds the wmv2 choice.
    QCOMPARE(m_ui->window->sharedValues().OutputExt, QStringLiteral(".wmv"));
}

void PanelWindowTest::typedVideoTypesKeepOutputExtButDisableMetaData_data()
{
    // The first row puts a dot in a folder name, so only the last path part may gain the
    // extension: /my.dir/movie becomes /my.dir/movie.avi. The second row checks that an empty name
    // stays empty.
    QTest::addColumn<QString>("edit2");
    QTest::addColumn<bool>("metaData");
    QTest::addColumn<QString>("renamed");
    QTest::newRow("dot in a folder, MetaData ticked")
        << "/my.dir/movie" << true << "/my.dir/movie.avi";
    QTest::newRow("empty output, MetaData unticked") << "" << false << "";
}

void PanelWindowTest::typedVideoTypesKeepOutputExtButDisableMetaData()
{
    QFETCH(QString, edit2);
    QFETCH(bool, metaData);
    QFETCH(QString, renamed);
    auto *type = control<QComboBox>("ComboBoxVT");
    auto *md = control<QCheckBox>("CheckBoxMD");
    auto *output = control<QLineEdit>("Edit2");
    // Both values are written by code before the first choice, so they stand for whatever the user
    // had.
    output->setText(edit2);
    md->setChecked(metaData);

    // Picking mpeg4 sets .avi, renames the output and disables MetaData.
    pickItem(type, "mpeg4");
    QCOMPARE(m_ui->window->sharedValues().OutputExt, QStringLiteral(".avi"));
    QCOMPARE(output->text(), renamed);
    QVERIFY(!md->isEnabled());

    for (const QString typed : {"flv", "hevc"}) {
        // A .tmp ending is put back before each typed type, so a rewrite to .avi can be seen;
        // /my.dir/movie.tmp must become /my.dir/movie.avi again.
        output->setText(edit2.isEmpty() ? QString() : edit2 + ".tmp");
        typeInto(type, typed);
        // Neither flv nor hevc, typed, changes the extension chosen last.
        QCOMPARE(m_ui->window->sharedValues().OutputExt, QStringLiteral(".avi"));
        // The unchanged extension is applied again.
        QCOMPARE(output->text(), renamed);
        QVERIFY(!md->isEnabled());
    }

    // Picking the upper-case FLV item sets .flv and enables MetaData again.
    pickItem(type, "FLV");
    QCOMPARE(m_ui->window->sharedValues().OutputExt, QStringLiteral(".flv"));
    QVERIFY(md->isEnabled());
    // Disabling MetaData earlier did not clear or set its check mark.
    QCOMPARE(md->isChecked(), metaData);

    // Text written by code (a preset, an option file) runs no rule.
    type->setCurrentText("wmv2");
    // The extension chosen last, .flv, is unaffected.
    QCOMPARE(m_ui->window->sharedValues().OutputExt, QStringLiteral(".flv"));
    QVERIFY(md->isEnabled());
}

// Checks the panel layout for one switch state: which cover panels sit in front, that they hide
// exactly the controls inside them, and that no front panel cuts across another control.
void PanelWindowTest::checkSwitchView(bool videoOn, bool audioOn)
{
    QWidget *client = m_ui->window->centralWidget();
    const QObjectList stack = client->children(); // back to front
    // ImageBack's place in the child list divides panels lying behind it from panels lying in
    // front of it.
    const qsizetype background = stack.indexOf(control("ImageBack"));

    // The video type list shows only while video is on, and the audio type list only while video
    // is off and audio is on.
    QCOMPARE(control("ComboBoxVT")->isVisible(), videoOn);
    QCOMPARE(control("ComboBoxAT")->isVisible(), !videoOn && audioOn);
    // Each panel is paired with whether it must be in front: the two video panels when video is
    // off, PanelCA when audio is off.
    const QList<std::pair<QString, bool>> panels{
        {"PanelCV", !videoOn}, {"PanelCV2", !videoOn}, {"PanelCA", !audioOn}};
    QSet<QString> covered;
    for (const auto &[name, inFront] : panels) {
        QWidget *panel = control(name);
        QCOMPARE(stack.indexOf(panel) > background, inFront);
        for (QObject *child : stack) {
            auto *w = qobject_cast<QWidget *>(child);
            // NxColorPicker1 is left out of the geometry checks and is tested only at the end,
            // where it must be hidden.
            if (!w || w == panel || w->objectName() == "NxColorPicker1")
                continue;
            // Inside means fully contained, overlaps means any shared area, so a control fully
            // inside is both.
            const bool inside = panel->geometry().contains(w->geometry());
            const bool overlaps = panel->geometry().intersects(w->geometry());
            // A control inside a panel counts as covered whether or not that panel is in front
            // right now.
            if (inside)
                covered << w->objectName();
            if (inside && inFront) {
                // Hidden, and behind the panel as well.
                QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
                QVERIFY2(stack.indexOf(w) < stack.indexOf(panel), qPrintable(w->objectName()));
            } else if (overlaps && inFront && w != control("ImageBack")) {
                // Reached only when a front panel partly overlaps a control; ImageBack is the one
                // control that is allowed to do so.
                QFAIL(qPrintable(name + " overlaps " + w->objectName()));
            }
        }
    }
    // The panels' rectangles hold exactly the controls each one covers.
    QSet<QString> listed;
    // The rule table's covered names must match the controls the geometry finds, minus
    // NxColorPicker1, which the loop above skipped.
    for (const auto &[name, inFront] : panels) {
        for (const QString &c : CoveredControls(name))
            listed << c;
    }
    listed.remove("NxColorPicker1");
    QCOMPARE(covered, listed);
    // Every control inside a panel's rectangle shows exactly while it is beneath.
    for (const QString &name : covered) {
        const bool hidden =
            (!videoOn && (control("PanelCV")->geometry().contains(control(name)->geometry()) ||
                          control("PanelCV2")->geometry().contains(control(name)->geometry()))) ||
            (!audioOn && control("PanelCA")->geometry().contains(control(name)->geometry()));
        QCOMPARE(control(name)->isVisible(), !hidden);
    }
    // These four controls are checked as visible in every switch state.
    for (const char *name : {"EditStartOffset", "EditDuration", "StaticText8", "StaticText9"})
        QVERIFY2(control(name)->isVisible(), name);
    // The colour picker stays hidden whatever the switches are.
    QVERIFY(!control("NxColorPicker1")->isVisible());
}

void PanelWindowTest::coversExactlyTheGroupsOfSwitchedOffOutput_data()
{
    // Each row ends in the state given by the number of clicks on each switch: VA leaves both off,
    // VAV leaves only audio off, and VVAA comes back to both on.
    QTest::addColumn<QString>("clicks"); // V: video switch, A: audio switch
    for (const char *order : {"V", "A", "VA", "AV", "VAV", "AVA", "VAVA", "AVAV", "VVAA"})
        QTest::newRow(order) << order;
}

void PanelWindowTest::coversExactlyTheGroupsOfSwitchedOffOutput()
{
    QFETCH(QString, clicks);
    auto *video = control<QCheckBox>("CheckVideo");
    auto *audio = control<QCheckBox>("CheckAudio");
    // Covered controls keep values, check marks and enabled state.
    control<QCheckBox>("CheckBoxHQ")->setChecked(false);
    control<QComboBox>("AudioSampling")->setCurrentText("44100");
    control<QCheckBox>("CheckBoxSQ")->setChecked(true);
    const Settings before = m_ui->window->settings();

    // Both switches start ticked, so nothing is covered before the first click.
    checkSwitchView(true, true);
    for (const QChar c : clicks) {
        (c == u'V' ? video : audio)->click();
        // The expected view is taken from the check boxes themselves, not worked out from the
        // click string.
        checkSwitchView(video->isChecked(), audio->isChecked());
    }
    Settings after = m_ui->window->settings();
    // Only the two switches may differ from the record taken before the clicks.
    after.CheckVideo = before.CheckVideo;
    after.CheckAudio = before.CheckAudio;
    QCOMPARE(after, before);
    // With CheckBoxSQ ticked, covering and uncovering do not enable the bit rate again.
    QVERIFY(!control("VideoBitrate")->isEnabled());
}

void PanelWindowTest::restoresBitrateAfterSameQuality()
{
    auto *same = control<QCheckBox>("CheckBoxSQ");
    auto *bitrate = control<QComboBox>("VideoBitrate");
    // The bit rate starts at 250, the value that unticking must bring back later.
    QCOMPARE(bitrate->currentText(), QStringLiteral("250"));

    // Ticking same quality shows VBR, disables the bit rate and adds -sameq to the built options;
    // 000000 is passed as the pad colour.
    same->click();
    QCOMPARE(bitrate->currentText(), QStringLiteral("VBR"));
    QVERIFY(!bitrate->isEnabled());
    QVERIFY(BuildOptions(m_ui->window->settings(), "000000").contains(" -sameq"));

    // A value written by code while same quality is ticked is not kept: unticking restores the 250
    // saved at the tick, not 528.
    bitrate->setCurrentText("528"); // as a preset writes it
    same->click();
    QCOMPARE(bitrate->currentText(), QStringLiteral("250"));
    QVERIFY(bitrate->isEnabled());
}

void PanelWindowTest::writesTrackBarPositionIntoVolume()
{
    auto *bar = control<QSlider>("TrackBar1");
    auto *volume = control<QLineEdit>("EditVolume");
    // End and Home move the bar to the ends of its range, which write 512 and 0 into the volume.
    QTest::keyClick(bar, Qt::Key_End);
    QCOMPARE(volume->text(), QStringLiteral("512"));
    QTest::keyClick(bar, Qt::Key_Home);
    QCOMPARE(volume->text(), QStringLiteral("0"));
    // One way only: typing a volume leaves the bar where it is.
    volume->clear();
    QTest::keyClicks(volume, "300");
    // The bar stays at 0.
    QCOMPARE(bar->value(), 0);
}

void PanelWindowTest::takesPadColourFromTheChooser_data()
{
    // Three click targets open the chooser. A reply of nullopt stands for cancel and an invalid
    // QColor for no colour: cancel keeps black 000000, while no colour gives white FFFFFF.
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<std::optional<QColor>>("reply");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QColor>("swatch");

    const QColor orange(255, 128, 0);
    // The hex is upper case with two digits per channel: (255, 128, 0) gives FF8000.
    QTest::newRow("frame") << "PanelColor" << std::optional<QColor>(orange) << "FF8000" << orange;
    QTest::newRow("colour") << "Panel2" << std::optional<QColor>(QColor(0x12, 0xAB, 0x05))
                            << "12AB05" << QColor(0x12, 0xAB, 0x05);
    QTest::newRow("arrow") << "Image4" << std::optional<QColor>(orange) << "FF8000" << orange;
    QTest::newRow("cancel") << "Panel2" << std::optional<QColor>() << "000000" << QColor(Qt::black);
    QTest::newRow("none") << "Image4" << std::optional<QColor>(QColor()) << "FFFFFF"
                          << QColor(Qt::white);
}

void PanelWindowTest::takesPadColourFromTheChooser()
{
    QFETCH(QString, clicked);
    QFETCH(std::optional<QColor>, reply);
    QFETCH(QString, hex);
    QFETCH(QColor, swatch);
    // The scripted chooser answers with this reply and counts how often it is asked.
    m_ui->chooser->colourReply = reply;

    QWidget *target = control(clicked);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    // Each click asks the chooser exactly once.
    QCOMPARE(m_ui->chooser->colourRequests, 1);
    QCOMPARE(m_ui->window->sharedValues().PadColorHex, hex);
    // Panel2 serves as the swatch, and its window colour follows the hex.
    QCOMPARE(control("Panel2")->palette().color(QPalette::Window), swatch);

    // With a pad size set, -padcolor appears only for a colour other than black 000000.
    control<QLineEdit>("PadTop")->setText("16");
    const QString options =
        BuildOptions(m_ui->window->settings(), m_ui->window->sharedValues().PadColorHex);
    QCOMPARE(options.contains(" -padcolor " + hex), hex != "000000");
}

void PanelWindowTest::escapeClosesTheWholeColourChooser()
{
    // The real chooser, driven by the keys a user presses.
    m_ui->window->setDialogChooser(std::make_unique<QtDialogChooser>());
    // The scripted chooser pointer is cleared, since the window now asks the real one.
    m_ui->chooser = nullptr;
    // The mouse click below blocks inside the modal dialog's event loop, so this timer is what
    // acts on the dialog from within that loop.
    QTimer poll;
    int escapes = 0;
    bool focusInPicker = false;
    bool leftOpen = false;
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        QWidget *focus = QApplication::focusWidget();
        // The lambda acts only once keyboard focus has arrived inside the modal dialog.
        if (!focus || focus->window() != dialog)
            return;
        if (escapes == 0) {
            // Records whether focus is within the QColorDialog held inside the dialog, where a
            // user's Escape would land.
            focusInPicker = dialog->findChild<QColorDialog *>()->isAncestorOf(focus);
            ++escapes;
            QTest::keyClick(focus, Qt::Key_Escape);
            return;
        }
        // Still open: the natural Return a user tries next, then give up.
        leftOpen = true;
        QTest::keyClick(focus, Qt::Key_Return);
        if (QApplication::activeModalWidget() == dialog)
            dialog->reject();
    });
    // Every 20 ms the lambda checks for the modal dialog again.
    poll.start(20);
    QTest::mouseClick(control("PanelColor"), Qt::LeftButton, {}, QPoint(5, 5));
    // The click has returned, so the dialog is closed and the timer stops.
    poll.stop();

    // A single Escape closed the whole dialog, and no colour was taken, so the default black
    // remains.
    QCOMPARE(escapes, 1);
    QVERIFY(focusInPicker);
    QVERIFY(!leftOpen);
    QCOMPARE(m_ui->window->sharedValues().PadColorHex, QStringLiteral("000000"));
    QCOMPARE(control("Panel2")->palette().color(QPalette::Window), QColor(Qt::black));
}

void PanelWindowTest::savesAPictureOfAudioOnlyOutput()
{
    // An input name is given before video is switched off, so the picture shows a filled-in panel.
    QTest::keyClicks(control<QLineEdit>("Edit1"), "/clips/holiday.avi");
    control<QCheckBox>("CheckVideo")->click();
    QVERIFY(control("ComboBoxAT")->isVisible());
    const QImage picture = m_ui->window->grab().toImage();
    // VEXO_PANEL_PICTURE_PATH is a build-time macro naming where the picture is stored.
    QVERIFY(picture.save(QStringLiteral(VEXO_PANEL_PICTURE_PATH)));
    // What is painted: the video options lie under their plain cover panels.
    const QImage client = m_ui->window->centralWidget()->grab().toImage();
    for (const char *name : {"PanelCV", "PanelCV2"}) {
        // Clipping to the image keeps the pixel reads within bounds.
        const QRect covered = control(name)->geometry() & client.rect();
        int plain = 0;
        // Every pixel in the covered area must be the plain panel colour (252, 252, 255), so no
        // part of a hidden control can show through.
        for (int y = covered.top(); y <= covered.bottom(); ++y)
            for (int x = covered.left(); x <= covered.right(); ++x)
                plain += client.pixelColor(x, y) == QColor(252, 252, 255);
        QVERIFY2(plain == covered.width() * covered.height(), name);
    }
}

QTEST_MAIN(PanelWindowTest)
#include "panel_window_test.moc"
