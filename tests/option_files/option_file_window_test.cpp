// Option files through the real main window, offscreen: the two picture
// buttons with their dialogs answered by the test, the file saved at
// start-up, a save-and-load round trip, and what loading a file sets off
// (the switch rules, the language, the pad colour and its failure).
#include "core/lang/app_title.h"
#include "core/settings/panel_rules.h"
#include "core/settings/settings.h"
#include "start_up_file.h"
#include "support/window_test_support.h"
#include "ui/main_window/main_window.h"
#include "ui/widgets/click_label.h"
#include "ui/widgets/dialog_chooser.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>

using namespace vexo;

namespace {

// Returns the marker "<unreadable>" when the file cannot be opened, so a QCOMPARE against expected
// bytes fails and prints that marker.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return file.readAll();
}

// True only when the file opens and every byte is written; a short write counts as failure, so
// QVERIFY stops on a partial file.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// QtTest calls init before each test function and cleanup after it, so every slot gets its own
// freshly shown TestWindow and its own empty temporary folder.
class OptionFileWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void savesStartUpSettingsAsExampleFile();
    void roundTripRestoresKeptValuesOnly();
    void cancelledDialogsDoNothing();
    void dialogsProposeTheNameLastChosen();
    void fileWithoutSettingsChangesNothing_data();
    void fileWithoutSettingsChangesNothing();
    void videoSwitchFromFileRunsItsRule_data();
    void videoSwitchFromFileRunsItsRule();
    void languageFromFileSwitchesOnlyToFrench_data();
    void languageFromFileSwitchesOnlyToFrench();
    void padColourFromFileOrStopsAtInvalidOne_data();
    void padColourFromFileOrStopsAtInvalidOne();
    void sameQualityTextLoadsWithoutTicking();
    void loadedTextsArriveWholeButTypingStaysLimited();
    void loadedListsOpenOnTheirText();
    void failedSaveNamesFile();

private:
    // Looks a control up by object name through clientControl on the test window. T defaults to
    // QWidget, for checks that need only visibility, position or palette.
    template <typename T = QWidget> T *control(const char *name)
    {
        return clientControl<T>(m_ui->window, name);
    }
    // The answer is queued before the click because the dialog runs inside the synchronous
    // mouseClick. std::nullopt plays a cancelled dialog, as cancelledDialogsDoNothing relies on.
    void click(const char *picture, const std::optional<QString> &answer)
    {
        m_ui->chooser->answers.push_back(answer);
        QTest::mouseClick(control<ClickLabel>(picture), Qt::LeftButton);
    }
    // ImageSave and ImageOpen are the two picture labels that open the save and open dialogs; the
    // path given is what the dialog answers.
    void save(const QString &path) { click("ImageSave", path); }
    void load(const QString &path) { click("ImageOpen", path); }
    // Loads a file holding the section with these lines.
    void loadLines(const QByteArray &lines)
    {
        // Every call writes to the same load.ini, and WriteOnly truncates it, so each call loads
        // only the lines passed in.
        const QString path = m_dir->filePath(QStringLiteral("load.ini"));
        // The caller's lines must end in "\r\n" themselves; only the section header is added here.
        QVERIFY(writeAll(path, "[Vexo]\r\n" + lines));
        load(path);
    }
    // Panel2's window colour is where the pad colour shows, so this reads the colour as displayed
    // rather than the stored hex text.
    QColor swatch() { return control("Panel2")->palette().color(QPalette::Window); }

    // Owns the shown window; it is reset first in cleanup.
    std::unique_ptr<TestWindow> m_ui;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// The folder is made before the window so every test can write files before its first click.
void OptionFileWindowTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_ui = std::make_unique<TestWindow>();
    // A QVERIFY failing in init skips that test function, so no test runs against a window that
    // did not show.
    QVERIFY(m_ui->show());
}

void OptionFileWindowTest::cleanup()
{
    // The window goes first; destroying the QTemporaryDir then removes the folder and everything
    // written into it.
    m_ui.reset();
    m_dir.reset();
}

// Saving straight after start-up must give kStartUpFile byte for byte. Loading it back records one
// open request, so both dialog requests can be compared. Both share the filter, home folder and
// "ini" suffix, but only the save proposes "MyOptions"; the first open proposes nothing.
void OptionFileWindowTest::savesStartUpSettingsAsExampleFile()
{
    const QString path = m_dir->filePath(QStringLiteral("MyOptions.ini"));
    save(path);
    QCOMPARE(readAll(path), kStartUpFile);

    // This load mainly records the open request; the file matches the settings already shown.
    load(path);
    QCOMPARE(m_ui->chooser->saves.size(), 1);
    QCOMPARE(m_ui->chooser->opens.size(), 1);
    const FileRequest &s = m_ui->chooser->saves.front();
    const FileRequest &o = m_ui->chooser->opens.front();
    const QString filter = QStringLiteral("VOV Ozezeze Option File (*.INI *.ini)");
    QCOMPARE(s.filter, filter);
    QCOMPARE(o.filter, filter);
    QCOMPARE(s.initialName, QStringLiteral("MyOptions"));
    QCOMPARE(o.initialName, QString());
    QCOMPARE(s.startFolder, QDir::homePath());
    QCOMPARE(o.startFolder, QDir::homePath());
    QCOMPARE(s.defaultSuffix, QStringLiteral("ini"));
    QCOMPARE(o.defaultSuffix, QStringLiteral("ini"));
}

void OptionFileWindowTest::roundTripRestoresKeptValuesOnly()
{
    // Every kept value differs from start-up; video stays on in both states,
    // so that the switch rule leaves Edit2 alone.
    Settings kept;
    kept.Preset = QStringLiteral("Own mix");
    kept.CheckBoxHQ = false;
    kept.CheckBoxDE = false;
    kept.CheckBoxMD = false;
    kept.VideoSize = QStringLiteral("640x480");
    kept.VideoFramerate = QStringLiteral("25");
    kept.VideoBitrate = QStringLiteral("800");
    kept.EditStartOffset = QStringLiteral("12");
    kept.EditDuration = QStringLiteral("34");
    kept.PadTop = QStringLiteral("1");
    kept.PadBottom = QStringLiteral("2");
    kept.PadLeft = QStringLiteral("3");
    kept.PadRight = QStringLiteral("4");
    kept.CropTop = QStringLiteral("5");
    kept.CropBottom = QStringLiteral("6");
    kept.CropLeft = QStringLiteral("7");
    kept.CropRight = QStringLiteral("8");
    kept.ComboAspect = QStringLiteral("16:9");
    kept.CheckAudio = false;
    kept.AudioBitrate = QStringLiteral("128");
    kept.AudioSampling = QStringLiteral("44100");
    kept.AudioChannel = QStringLiteral("2 (stereo)");
    kept.EditVolume = QStringLiteral("300");
    // applySettings puts the kept values into the controls, so the save below writes them rather
    // than the start-up values.
    m_ui->window->applySettings(kept);
    m_ui->window->model().choosePadColour(ColourValue(0x12, 0xAB, 0x05));
    // The language is switched to French before saving, so the file carries French on and the load
    // must switch back from English.
    m_ui->window->findChild<QAction *>(QStringLiteral("Francais1"))->trigger();
    const QString path = m_dir->filePath(QStringLiteral("round trip.ini"));
    save(path);

    // Then everything changes, the values no file keeps included.
    Settings other;
    // ComboBoxVT, ComboBoxAT, CheckBoxSQ, TrackBar1, CheckBoxAdd, EditAddOptions and EditLine have
    // no key in the file, so their changed values must survive the load untouched.
    other.Preset = QStringLiteral("DivX");
    other.ComboBoxVT = QStringLiteral("wmv2");
    other.ComboBoxAT = QStringLiteral("wav");
    other.CheckBoxSQ = true;
    other.TrackBar1 = 100;
    other.CheckBoxAdd = true;
    other.EditAddOptions = QStringLiteral("-y");
    other.EditLine = QStringLiteral("-typed");
    other.CheckAudio = true;
    other.EditStartOffset = QStringLiteral("99");
    m_ui->window->applySettings(other);
    m_ui->window->model().choosePadColour(ColourValue(0xFF, 0xFF, 0xFF));
    m_ui->window->model().chooseVideoType(QStringLiteral("wmv2"));
    control<QLineEdit>("Edit1")->setText(QStringLiteral("/clips/in.avi"));
    control<QLineEdit>("Edit2")->setText(QStringLiteral("/clips/out.wmv"));
    m_ui->window->findChild<QAction *>(QStringLiteral("English1"))->trigger();
    // Snapshot after every change; the load below must overwrite only the fields the file keeps,
    // which are copied in next.
    Settings expected = m_ui->window->settings();
    // Guards the setup. With CheckBoxSQ ticked the bitrate reads "VBR", so the kept "800" truly
    // differs and its return proves the load.
    QVERIFY(expected.CheckBoxSQ && expected.VideoBitrate == QStringLiteral("VBR"));

    load(path);
    // These are exactly the keys of kStartUpFile, apart from ccolor and french, which are checked
    // on their own below.
    expected.Preset = kept.Preset;
    expected.CheckVideo = kept.CheckVideo;
    expected.CheckBoxHQ = kept.CheckBoxHQ;
    expected.CheckBoxDE = kept.CheckBoxDE;
    expected.CheckBoxMD = kept.CheckBoxMD;
    expected.VideoSize = kept.VideoSize;
    expected.VideoFramerate = kept.VideoFramerate;
    expected.VideoBitrate = kept.VideoBitrate;
    expected.EditStartOffset = kept.EditStartOffset;
    expected.EditDuration = kept.EditDuration;
    expected.PadTop = kept.PadTop;
    expected.PadBottom = kept.PadBottom;
    expected.PadLeft = kept.PadLeft;
    expected.PadRight = kept.PadRight;
    expected.CropTop = kept.CropTop;
    expected.CropBottom = kept.CropBottom;
    expected.CropLeft = kept.CropLeft;
    expected.CropRight = kept.CropRight;
    expected.ComboAspect = kept.ComboAspect;
    expected.CheckAudio = kept.CheckAudio;
    expected.AudioBitrate = kept.AudioBitrate;
    expected.AudioSampling = kept.AudioSampling;
    expected.AudioChannel = kept.AudioChannel;
    expected.EditVolume = kept.EditVolume;
    const Settings after = m_ui->window->settings();
    QCOMPARE(after.Preset, expected.Preset); // the clearest failure first
    QVERIFY(after == expected);
    QCOMPARE(m_ui->window->sharedValues().PadColorHex, QStringLiteral("12AB05"));
    QCOMPARE(swatch(), QColor(0x12, 0xAB, 0x05));
    QCOMPARE(m_ui->window->sharedValues().OutputExt, QStringLiteral(".wmv"));
    QCOMPARE(m_ui->window->model().language(), Language::French);
    QCOMPARE(control<QLineEdit>("Edit1")->text(), QStringLiteral("/clips/in.avi"));
    QCOMPARE(control<QLineEdit>("Edit2")->text(), QStringLiteral("/clips/out.wmv"));
    // Audio went off with the file: its group is covered.
    QVERIFY(!control("AudioBitrate")->isVisible());
}

// Both dialogs are cancelled. Settings must stay as they were, each dialog must still be asked
// exactly once, and the folder must stay empty.
void OptionFileWindowTest::cancelledDialogsDoNothing()
{
    // A value away from start-up, so any change made by the cancelled open would show in the
    // comparison.
    control<QComboBox>("VideoSize")->setCurrentText(QStringLiteral("=Original"));
    const Settings before = m_ui->window->settings();
    click("ImageSave", std::nullopt);
    click("ImageOpen", std::nullopt);
    QVERIFY(m_ui->window->settings() == before);
    QCOMPARE(m_ui->chooser->saves.size(), 1);
    QCOMPARE(m_ui->chooser->opens.size(), 1);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// Save and open remember their last names separately. A load between saves does not change the
// save's proposal, and the last save request repeats the chosen path.
void OptionFileWindowTest::dialogsProposeTheNameLastChosen()
{
    const QString saved = m_dir->filePath(QStringLiteral("mine/film.ini"));
    const QString loaded = m_dir->filePath(QStringLiteral("other.ini"));
    // The subfolder must exist before saving into it; QFile does not create missing folders, so
    // the save would fail.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("mine")));
    save(saved);
    // One real setting keeps this load from being refused with the "No settings found" message,
    // which nothing here answers.
    QVERIFY(writeAll(loaded, "[Vexo]\r\nCheckVideo=1\r\n"));
    load(loaded);
    click("ImageSave", std::nullopt);
    click("ImageOpen", std::nullopt);
    // A cancel keeps the name proposed.
    click("ImageSave", std::nullopt);

    QCOMPARE(m_ui->chooser->saves.size(), 3);
    QCOMPARE(m_ui->chooser->opens.size(), 2);
    QCOMPARE(m_ui->chooser->saves[0].initialName, QStringLiteral("MyOptions"));
    QCOMPARE(m_ui->chooser->saves[1].initialName, saved);
    QCOMPARE(m_ui->chooser->saves[2].initialName, saved);
    QCOMPARE(m_ui->chooser->opens[0].initialName, QString());
    QCOMPARE(m_ui->chooser->opens[1].initialName, loaded);
}

// A file with nothing to load would blank every field: it changes nothing and says so.
void OptionFileWindowTest::fileWithoutSettingsChangesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // null: no file
    QTest::addColumn<QString>("message");  // %1: the file
    QTest::newRow("missing") << "not there.ini" << QByteArray()
                             << "The file %1 does not exist (No such file or directory)";
    // The header and key are written as raw UTF-16 with no byte-order mark, under another section,
    // so no usable key is found.
    const QString utf16 = QStringLiteral("[Other]\r\nPreset=DivX\r\n");
    QTest::newRow("UTF-16 without a mark, another section")
        << "other.ini"
        << QByteArray(reinterpret_cast<const char *>(utf16.utf16()), utf16.size() * 2)
        << "No settings found in %1: nothing was changed";
}

void OptionFileWindowTest::fileWithoutSettingsChangesNothing()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    // Three values away from start-up. If the load blanked every field, these would show it, since
    // start-up leaves some of them filled.
    Settings before;
    before.CheckBoxHQ = false;
    before.EditStartOffset = QStringLiteral("8");
    before.PadLeft = QStringLiteral("4");
    m_ui->window->applySettings(before);
    // The expected state is read back from the window rather than taken from before, since the
    // window may present values differently.
    const Settings expected = m_ui->window->settings();
    const QString path = m_dir->filePath(name);
    // isNull, not isEmpty, picks the rows that must have no file at all.
    if (!bytes.isNull())
        QVERIFY(writeAll(path, bytes));

    MessageSeen seen;
    // The message is armed before the load because it appears while the load runs.
    answerNextMessage(&seen);
    load(path);
    QVERIFY(seen.seen);
    // arg puts the full path in place of %1, as the window names the file.
    QCOMPARE(seen.text, message.arg(path));
    QVERIFY(m_ui->window->settings() == expected);
}

// Loading CheckVideo runs the same rule as ticking it. Turning video off swaps Edit2's extension
// to ".mp3" and covers the video group. Turning it on keeps ".flv". The lower-case keys in the
// third row show that key names match regardless of case; audio off there also covers the audio
// type list.
void OptionFileWindowTest::videoSwitchFromFileRunsItsRule_data()
{
    QTest::addColumn<bool>("videoBefore");
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QString>("edit2");
    QTest::addColumn<bool>("videoGroupShown");
    QTest::addColumn<bool>("audioTypeShown");

    QTest::newRow("video off while on")
        << true << QByteArray("CheckVideo=0\r\n") << "/clips/movie.mp3" << false << true;
    QTest::newRow("video on while off")
        << false << QByteArray("CheckVideo=1\r\n") << "/clips/movie.flv" << true << false;
    QTest::newRow("video and audio off") << true << QByteArray("checkvideo=0\r\ncheckaudio=0\r\n")
                                         << "/clips/movie.mp3" << false << false;
}

void OptionFileWindowTest::videoSwitchFromFileRunsItsRule()
{
    QFETCH(bool, videoBefore);
    QFETCH(QByteArray, lines);
    QFETCH(QString, edit2);
    QFETCH(bool, videoGroupShown);
    QFETCH(bool, audioTypeShown);
    // Edit2 starts as ".flv" in every row, so the extension after the load shows what the rule
    // did.
    control<QLineEdit>("Edit2")->setText(QStringLiteral("/clips/movie.flv"));
    control<QCheckBox>("CheckVideo")->setChecked(videoBefore);

    loadLines(lines);
    QCOMPARE(control<QLineEdit>("Edit2")->text(), edit2);
    // QVERIFY2 prints the control's name, so a failing row shows which control had the wrong
    // visibility.
    for (const char *name : {"CheckBoxHQ", "VideoSize", "PadTop", "ComboAspect"})
        QVERIFY2(control(name)->isVisible() == videoGroupShown, name);
    QCOMPARE(control("ComboBoxVT")->isVisible(), videoGroupShown);
    QCOMPARE(control("ComboBoxAT")->isVisible(), audioTypeShown);
}

// The french key can only switch French on. A number that is not zero, including hex such as 0x10,
// turns it on. A 0 or a missing key never turns it back off, and a non-number such as "yes" counts
// as off. The "missing" row still holds one key, Preset, so the file is not refused as empty.
void OptionFileWindowTest::languageFromFileSwitchesOnlyToFrench_data()
{
    QTest::addColumn<bool>("frenchBefore");
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<bool>("frenchAfter");

    QTest::newRow("1 in English") << false << QByteArray("french=1\r\n") << true;
    QTest::newRow("0x10 in English") << false << QByteArray("FRENCH=0x10\r\n") << true;
    QTest::newRow("1 in French") << true << QByteArray("french=1\r\n") << true;
    QTest::newRow("0 in French") << true << QByteArray("french=0\r\n") << true;
    QTest::newRow("missing in French") << true << QByteArray("Preset=\r\n") << true;
    QTest::newRow("0 in English") << false << QByteArray("french=0\r\n") << false;
    QTest::newRow("yes in English") << false << QByteArray("french=yes\r\n") << false;
}

void OptionFileWindowTest::languageFromFileSwitchesOnlyToFrench()
{
    QFETCH(bool, frenchBefore);
    QFETCH(QByteArray, lines);
    QFETCH(bool, frenchAfter);
    if (frenchBefore)
        m_ui->window->findChild<QAction *>(QStringLiteral("Francais1"))->trigger();
    // Confirms the starting language before the load, so a wrong start cannot pass as a switch.
    QCOMPARE(m_ui->window->model().language() == Language::French, frenchBefore);

    loadLines(lines);
    QCOMPARE(m_ui->window->model().language() == Language::French, frenchAfter);
    // Label3's caption shows that the load changed the shown language, not only the model's value.
    QCOMPARE(control<QLabel>("Label3")->text(),
             frenchAfter ? QStringLiteral("Encoder Maintenant !") : QStringLiteral("Encode Now !"));
    // The headings never drift, however often the switch is asked.
    QCOMPARE(control("StaticText17")->x(), frenchAfter ? 483 : 480);
}

// A valid ccolor sets the swatch from its first six characters and keeps the text as read. An
// invalid one leaves the swatch blue and stops the load at that key.
void OptionFileWindowTest::padColourFromFileOrStopsAtInvalidOne_data()
{
    QTest::addColumn<QString>("ccolor");
    QTest::addColumn<QColor>("swatch");
    QTest::addColumn<bool>("stops");

    const QColor blue(0, 0, 255); // shown before each load
    QTest::newRow("orange") << "FF8000" << QColor(255, 128, 0) << false;
    QTest::newRow("lower case kept as read") << "ff8000" << QColor(255, 128, 0) << false;
    // "0080FFzz" is read as "0080FF", which is red 0, green 128 and blue 255; the trailing "zz" is
    // ignored.
    QTest::newRow("longer text: first six count") << "0080FFzz" << QColor(0, 128, 255) << false;
    QTest::newRow("not hex") << "12XZ00" << blue << true;
    // The blank makes the six characters "FF 800", which is not hex, so the load stops here.
    QTest::newRow("blank inside") << "FF 800" << blue << true;
}

void OptionFileWindowTest::padColourFromFileOrStopsAtInvalidOne()
{
    QFETCH(QString, ccolor);
    QFETCH(QColor, swatch);
    QFETCH(bool, stops);
    // A first load sets blue, so a colour that fails leaves a known swatch to compare against.
    loadLines("ccolor=0000FF\r\n");
    QCOMPARE(this->swatch(), QColor(0, 0, 255));
    // 32 differs both from the file's 96 and from the preset's own audio values, so the combo
    // shows whether the later keys were applied at all.
    control<QComboBox>("AudioBitrate")->setCurrentText(QStringLiteral("32"));

    MessageSeen message;
    if (stops)
        answerNextMessage(&message);
    // Keys on both sides of the colour: the preset's own audio values come
    // after it, so they also show that loading never applies the preset.
    loadLines("Preset=DivX\r\nVideoSize=640x480\r\nccolor=" + ccolor.toLatin1() +
              "\r\nPadTop=7\r\nAudioBitrate=96\r\nfrench=1\r\n");
    // The hex text is stored as read even when it is invalid; only the swatch and the later keys
    // depend on it being valid.
    QCOMPARE(m_ui->window->sharedValues().PadColorHex, ccolor);
    QCOMPARE(this->swatch(), swatch);
    // Preset and VideoSize come before ccolor in the file, so they load in every row, stop or not.
    QCOMPARE(control<QComboBox>("Preset")->currentText(), QStringLiteral("DivX"));
    QCOMPARE(control<QComboBox>("VideoSize")->currentText(), QStringLiteral("640x480"));
    // When the load stops, PadTop stays as it was after the first load, empty, and AudioBitrate
    // stays at 32.
    QCOMPARE(control<QLineEdit>("PadTop")->text(), stops ? QString() : QStringLiteral("7"));
    QCOMPARE(control<QComboBox>("AudioBitrate")->currentText(),
             stops ? QStringLiteral("32") : QStringLiteral("96"));
    QCOMPARE(m_ui->window->model().language() == Language::French, !stops);
    QCOMPARE(message.seen, stops);
    if (stops) {
        QCOMPARE(message.title, AppTitle());
        QCOMPARE(message.icon, QMessageBox::NoIcon);
        QVERIFY2(message.text.contains(ccolor) && message.text.contains("not a valid number"),
                 qPrintable(message.text));
    }
}

// With Same Quality ticked, the bitrate is saved as the text "VBR". Loading that text sets only
// the bitrate combo: the box stays unticked and the combo stays enabled.
void OptionFileWindowTest::sameQualityTextLoadsWithoutTicking()
{
    auto *sameQuality = control<QCheckBox>("CheckBoxSQ");
    sameQuality->setChecked(true);
    const QString path = m_dir->filePath(QStringLiteral("vbr.ini"));
    save(path);
    // The line breaks on both sides make the search match the whole VideoBitrate line.
    QVERIFY(readAll(path).contains("\r\nVideoBitrate=VBR\r\n"));
    sameQuality->setChecked(false);
    // Unticking brings back "250", so the later "VBR" can only come from the file.
    QCOMPARE(control<QComboBox>("VideoBitrate")->currentText(), QStringLiteral("250"));

    load(path);
    QCOMPARE(control<QComboBox>("VideoBitrate")->currentText(), QStringLiteral("VBR"));
    QVERIFY(!sameQuality->isChecked());
    QVERIFY(control("VideoBitrate")->isEnabled());
}

// Loaded texts are taken whole, longer than typing allows: six digits in PadTop and 1000 in
// EditVolume. Typing is then still held to four characters.
void OptionFileWindowTest::loadedTextsArriveWholeButTypingStaysLimited()
{
    loadLines("EditVolume=1000\r\nPadTop=123456\r\nCropLeft=98765\r\n");
    QCOMPARE(control<QLineEdit>("EditVolume")->text(), QStringLiteral("1000"));
    QCOMPARE(control<QLineEdit>("PadTop")->text(), QStringLiteral("123456"));
    QCOMPARE(control<QLineEdit>("CropLeft")->text(), QStringLiteral("98765"));
    QVERIFY(m_ui->window->settings().EditVolume == QStringLiteral("1000"));

    // Typing still meets the limit: nothing more goes in; deleting works.
    auto *pad = control<QLineEdit>("PadTop");
    pad->setFocus();
    // Moves the cursor to the end without selecting, so the typed keys append instead of replacing
    // the text.
    pad->end(false);
    QTest::keyClicks(pad, QStringLiteral("7"));
    QCOMPARE(pad->text(), QStringLiteral("123456"));
    QTest::keyClick(pad, Qt::Key_Backspace);
    QTest::keyClick(pad, Qt::Key_Backspace);
    QTest::keyClick(pad, Qt::Key_Backspace);
    // Three backspaces take "123456" down to "123"; then "45" gives only "1234", because the fifth
    // character is refused.
    QCOMPARE(pad->text(), QStringLiteral("123"));
    QTest::keyClicks(pad, QStringLiteral("45"));
    QCOMPARE(pad->text(), QStringLiteral("1234"));
}

// A loaded list text selects its matching item. "128" is an AudioBitrate item, so Down moves to
// the next one, "160". "600" has no item, so the index is -1 and Down goes to the first item,
// "48".
void OptionFileWindowTest::loadedListsOpenOnTheirText()
{
    loadLines("VideoBitrate=600\r\nAudioBitrate=128\r\nPreset=DivX\r\n");
    auto *audio = control<QComboBox>("AudioBitrate");
    // F4 opens the combo's popup; Return in its view accepts the item under the cursor, which
    // should be the loaded one.
    QTest::keyClick(audio, Qt::Key_F4);
    QTest::keyClick(audio->view(), Qt::Key_Return);
    QCOMPARE(audio->currentText(), QStringLiteral("128"));
    QTest::keyClick(audio, Qt::Key_Down);
    QCOMPARE(audio->currentText(), QStringLiteral("160"));

    // A text not in the list has no item: Down starts from the top.
    auto *video = control<QComboBox>("VideoBitrate");
    QCOMPARE(video->currentIndex(), -1);
    QTest::keyClick(video, Qt::Key_Down);
    QCOMPARE(video->currentText(), QStringLiteral("48"));

    // The preset's name alone was loaded; taking it from the list applies it.
    auto *preset = control<QComboBox>("Preset");
    // Picking the loaded preset from the list applies it. The VideoBitrate moving to "1000" shows
    // that the load itself never applied it.
    QTest::keyClick(preset, Qt::Key_F4);
    QTest::keyClick(preset->view(), Qt::Key_Return);
    QCOMPARE(preset->currentText(), QStringLiteral("DivX"));
    QCOMPARE(video->currentText(), QStringLiteral("1000"));
}

void OptionFileWindowTest::failedSaveNamesFile()
{
    // An ordinary file used as a folder name makes the save path impossible to create. The message
    // must name that path, and the blocker must keep its single "x".
    const QString blocker = m_dir->filePath(QStringLiteral("plain file"));
    QVERIFY(writeAll(blocker, "x"));
    const QString path = blocker + QStringLiteral("/MyOptions.ini");
    MessageSeen message;
    answerNextMessage(&message);
    save(path);
    QVERIFY(message.seen);
    QCOMPARE(message.title, AppTitle());
    QVERIFY2(message.text.contains(path), qPrintable(message.text));
    QCOMPARE(readAll(blocker), QByteArray("x"));
}

// QTEST_MAIN creates the QApplication these widget tests need.
QTEST_MAIN(OptionFileWindowTest)
#include "option_file_window_test.moc"
