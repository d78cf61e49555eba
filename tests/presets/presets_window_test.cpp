// Presets through the real main window, offscreen: typed letter by letter or
// picked from the list, a preset writes its seven settings and nothing else.
#include "core/settings/settings.h"
#include "support/window_test_support.h"
#include "ui/main_window/main_window.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace vexo;

namespace {

// Selecting all and pressing Backspace is a real edit through the line edit, as a user makes it.
// setCurrentText, by contrast, applies no preset, as typedNameAppliesOnlyAtItsLastLetter shows.
void clearByTyping(QComboBox *combo)
{
    combo->lineEdit()->selectAll();
    QTest::keyClick(combo->lineEdit(), Qt::Key_Backspace);
}

} // namespace

class PresetsWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void typedNameAppliesOnlyAtItsLastLetter();
    void typedNameInOtherCaseChangesNothing();
    void metaDataMarkFollowsPresetButNotItsEnabledState();
    void writesOverSameQualityWhichStaysTicked();
    void listsOpenOnTheItemTheyShow_data();
    void listsOpenOnTheItemTheyShow();
    void listsFollowPresetsAndTyping();

private:
    // Looks up a named control of type T inside m_ui's window through clientControl.
    template <typename T = QWidget> T *control(const char *name)
    {
        return clientControl<T>(m_ui->window, name);
    }

    // init makes and shows a new window for each test function, and cleanup destroys it, so no
    // test sees another's changes.
    std::unique_ptr<TestWindow> m_ui;
};

void PresetsWindowTest::init()
{
    m_ui = std::make_unique<TestWindow>();
    // A window that cannot be shown fails the test here, before any control is looked up.
    QVERIFY(m_ui->show());
}

void PresetsWindowTest::cleanup()
{
    m_ui.reset();
}

void PresetsWindowTest::typedNameAppliesOnlyAtItsLastLetter()
{
    auto *preset = control<QComboBox>("Preset");
    // These two fields are moved off the DivX values first, so the final check proves the preset
    // overwrote them. For example, AudioChannel goes from "3" to "2 (stereo)".
    control<QComboBox>("VideoSize")->setCurrentText(QStringLiteral("=Original"));
    control<QComboBox>("AudioChannel")->setCurrentText(QStringLiteral("3"));
    Settings before = m_ui->window->settings();
    // Setting the text from code, as loading an option file does, applies nothing.
    preset->setCurrentText(QStringLiteral("DivX"));
    // Only Preset follows the text set from code; the seven preset fields keep their values.
    before.Preset = QStringLiteral("DivX");
    QVERIFY(m_ui->window->settings() == before);
    clearByTyping(preset);

    // The prefixes "D", "Di" and "Div" match no row. After each letter only Preset differs from
    // before, and the prefix doubles as the failure message.
    for (const char *letter : {"D", "i", "v"}) {
        QTest::keyClicks(preset->lineEdit(), letter);
        before.Preset = preset->currentText();
        QVERIFY2(m_ui->window->settings() == before, qPrintable(before.Preset));
    }
    // The fourth letter completes "DivX" exactly, so the DivX row applies with the same values as
    // the table test's DivX row.
    QTest::keyClicks(preset->lineEdit(), QStringLiteral("X"));
    Settings expected = before;
    expected.Preset = QStringLiteral("DivX");
    expected.VideoSize = QStringLiteral("640x480");
    expected.VideoFramerate = QStringLiteral("30");
    expected.VideoBitrate = QStringLiteral("1000");
    expected.AudioBitrate = QStringLiteral("128");
    expected.AudioSampling = QStringLiteral("44100");
    expected.AudioChannel = QStringLiteral("2 (stereo)");
    expected.CheckBoxMD = true;
    QVERIFY(m_ui->window->settings() == expected);
}

void PresetsWindowTest::typedNameInOtherCaseChangesNothing()
{
    auto *preset = control<QComboBox>("Preset");
    control<QComboBox>("VideoBitrate")->setCurrentText(QStringLiteral("900"));
    clearByTyping(preset);
    // The lower-case "youtube" matches no row, so the "900" set by code survives.
    QTest::keyClicks(preset->lineEdit(), QStringLiteral("youtube"));
    QCOMPARE(control<QComboBox>("VideoBitrate")->currentText(), QStringLiteral("900"));

    // Picking the preset already shown applies it again over the hand-made change.
    pickItem(preset, QStringLiteral("Youtube"));
    // "250" is the Youtube row's bit rate.
    QCOMPARE(control<QComboBox>("VideoBitrate")->currentText(), QStringLiteral("250"));
}

void PresetsWindowTest::metaDataMarkFollowsPresetButNotItsEnabledState()
{
    auto *preset = control<QComboBox>("Preset");
    auto *metaData = control<QCheckBox>("CheckBoxMD");
    // Youtube HQ Audio is the only row whose metadata mark is off; its audio bit rate is "192".
    pickItem(preset, QStringLiteral("Youtube HQ Audio"));
    QVERIFY(!metaData->isChecked());
    QCOMPARE(control<QComboBox>("AudioBitrate")->currentText(), QStringLiteral("192"));

    // With a type other than FLV the mark is unusable; a preset only sets it.
    pickItem(control<QComboBox>("ComboBoxVT"), QStringLiteral("mpeg4"));
    QVERIFY(!metaData->isEnabled());
    // Broadband II ticks the disabled mark. The type stays "mpeg4" because only the HTML5 rows
    // carry a type.
    pickItem(preset, QStringLiteral("Broadband II"));
    QVERIFY(metaData->isChecked());
    QVERIFY(!metaData->isEnabled());
    QCOMPARE(control<QComboBox>("VideoBitrate")->currentText(), QStringLiteral("600"));
    QCOMPARE(control<QComboBox>("ComboBoxVT")->currentText(), QStringLiteral("mpeg4"));
}

void PresetsWindowTest::writesOverSameQualityWhichStaysTicked()
{
    auto *bitrate = control<QComboBox>("VideoBitrate");
    auto *same = control<QCheckBox>("CheckBoxSQ");
    // Ticking Same Quality puts "VBR" in the bit rate box.
    same->click();
    QCOMPARE(bitrate->currentText(), QStringLiteral("VBR"));

    // The preset still writes "1000" into the bit rate box and leaves Same Quality ticked. The box
    // therefore stays disabled.
    pickItem(control<QComboBox>("Preset"), QStringLiteral("DivX"));
    QCOMPARE(bitrate->currentText(), QStringLiteral("1000"));
    QVERIFY(same->isChecked());
    QVERIFY(!bitrate->isEnabled());

    // Unticking restores the rate saved when Same Quality was ticked.
    same->click();
    // "250" is the Youtube start rate that was saved at the first tick, not the "1000" the preset
    // wrote later.
    QCOMPARE(bitrate->currentText(), QStringLiteral("250"));
    QVERIFY(bitrate->isEnabled());
}

void PresetsWindowTest::listsOpenOnTheItemTheyShow_data()
{
    QTest::addColumn<QString>("list");
    // Each list's start item is shown, and next is the item one place below it.
    QTest::addColumn<QString>("next"); // the item Down gives
    // Preset starts on "Youtube", and Down gives the following row, "Youtube HQ Audio", in the
    // order listsThePresetsInOrder checks.
    QTest::newRow("Preset") << "Preset"
                            << "Youtube HQ Audio";
    QTest::newRow("VideoSize") << "VideoSize"
                               << "400x300";
    QTest::newRow("VideoFramerate") << "VideoFramerate"
                                    << "50";
    QTest::newRow("VideoBitrate") << "VideoBitrate"
                                  << "360";
    QTest::newRow("AudioBitrate") << "AudioBitrate"
                                  << "80";
    QTest::newRow("AudioSampling") << "AudioSampling"
                                   << "44100";
    QTest::newRow("ComboBoxAT") << "ComboBoxAT"
                                << "wav";
}

void PresetsWindowTest::listsOpenOnTheItemTheyShow()
{
    QFETCH(QString, list);
    QFETCH(QString, next);
    // Only the audio type list needs CheckVideo clicked before it is tested.
    if (list == QLatin1String("ComboBoxAT"))
        QTest::mouseClick(control<QCheckBox>("CheckVideo"), Qt::LeftButton, {}, QPoint(5, 5));
    auto *combo = control<QComboBox>(qPrintable(list));
    const QString shown = combo->currentText();
    // Saved before the list opens, so taking the shown item again can be shown to change no
    // setting. In the Preset list, for instance, Youtube is not applied over anything.
    const Settings before = m_ui->window->settings();

    // F4 then Return takes the item the list opens on: the one shown.
    QTest::keyClick(combo, Qt::Key_F4);
    QVERIFY(combo->view()->isVisible());
    QTest::keyClick(combo->view(), Qt::Key_Return);
    QVERIFY(!combo->view()->isVisible());
    QCOMPARE(combo->currentText(), shown);
    QVERIFY(m_ui->window->settings() == before);

    // Down on the closed combo moves one item below the shown one.
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentText(), next);
}

void PresetsWindowTest::listsFollowPresetsAndTyping()
{
    auto *preset = control<QComboBox>("Preset");
    auto *bitrate = control<QComboBox>("VideoBitrate");
    clearByTyping(preset);
    // Typed letter by letter, the text passes through "Broadband", which is itself a row, before
    // "Broadband II" applies. The final check sees the last row's values.
    QTest::keyClicks(preset, QStringLiteral("Broadband II"));
    // "600" is not one of the bit rate items, so the text stands with no current item.
    QCOMPARE(bitrate->currentText(), QStringLiteral("600"));
    // Not in the list: no item is current, and Down starts from the top.
    QCOMPARE(bitrate->currentIndex(), -1);
    QTest::keyClick(bitrate, Qt::Key_Down);
    // From index -1, Down goes to the first item, "48".
    QCOMPARE(bitrate->currentText(), QStringLiteral("48"));

    auto *size = control<QComboBox>("VideoSize");
    // Broadband II wrote the size as well.
    QCOMPARE(size->currentText(), QStringLiteral("425x355"));
    QTest::keyClick(size, Qt::Key_Up);
    QCOMPARE(size->currentText(), QStringLiteral("400x300"));

    // Typed texts: the current item follows, and the text stays as typed.
    clearByTyping(bitrate);
    // "1000" is an item, so the current index follows the typed text.
    QTest::keyClicks(bitrate, QStringLiteral("1000"));
    QCOMPARE(bitrate->currentIndex(), bitrate->findText(QStringLiteral("1000")));
    // Appending "0" gives "10000", which is also an item.
    QTest::keyClicks(bitrate, QStringLiteral("0"));
    QCOMPARE(bitrate->currentText(), QStringLiteral("10000"));
    QCOMPARE(bitrate->currentIndex(), bitrate->findText(QStringLiteral("10000")));
    QTest::keyClick(bitrate, Qt::Key_Backspace);
    // Backspace and "1" give "10001", which matches no item, so the index goes back to -1.
    QTest::keyClicks(bitrate, QStringLiteral("1"));
    QCOMPARE(bitrate->currentText(), QStringLiteral("10001"));
    QCOMPARE(bitrate->currentIndex(), -1);
    // The open list has no item picked for it: Return takes nothing.
    QTest::keyClick(bitrate, Qt::Key_F4);
    // The list opens with no current row, to match index -1.
    QVERIFY(!bitrate->view()->currentIndex().isValid());
    QTest::keyClick(bitrate->view(), Qt::Key_Return);
    // Escape closes the list. The typed "10001" must outlast both Return and Escape.
    QTest::keyClick(bitrate->view(), Qt::Key_Escape);
    QCOMPARE(bitrate->currentText(), QStringLiteral("10001"));
}

QTEST_MAIN(PresetsWindowTest)
#include "presets_window_test.moc"
