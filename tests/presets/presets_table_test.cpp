// The preset table applied to a settings record: each row writes its seven
// values (and the web presets their video type) and nothing else; a name that
// matches no row changes nothing.
#include "core/settings/presets.h"
#include "core/settings/settings.h"

#include <QTest>

using namespace vexo;

namespace {

// A record whose other settings differ from the start values, so that a
// preset touching them would show.
Settings handEditedRecord()
{
    // Ten fields are moved off their start values. VideoSize, VideoBitrate, AudioChannel and
    // CheckBoxMD are preset fields, so a row that did not overwrite them would fail. CheckVideo,
    // CheckBoxSQ, PadTop, EditVolume and Preset must come through unchanged. ComboBoxVT must too,
    // except where an HTML5 row writes its type.
    Settings s;
    s.CheckVideo = false;
    s.ComboBoxVT = QStringLiteral("mpeg4");
    s.CheckBoxSQ = true;
    s.VideoBitrate = QStringLiteral("VBR");
    s.VideoSize = QStringLiteral("=Original");
    s.AudioChannel = QStringLiteral("3");
    s.CheckBoxMD = false;
    s.PadTop = QStringLiteral("8");
    s.EditVolume = QStringLiteral("300");
    // The expected record keeps "typed" after ApplyPreset. A preset that wrote its own name into
    // Preset would therefore fail the equality check.
    s.Preset = QStringLiteral("typed");
    return s;
}

} // namespace

// Each test function reads one fixed record from handEditedRecord, so a row's failure cannot come
// from edits left by an earlier row.
class PresetsTableTest : public QObject
{
    Q_OBJECT
private slots:
    void appliesExactlyTheSevenValues_data();
    void appliesExactlyTheSevenValues();
    void ignoresNamesOfNoPreset_data();
    void ignoresNamesOfNoPreset();
    void listsThePresetsInOrder();
};

void PresetsTableTest::appliesExactlyTheSevenValues_data()
{
    QTest::addColumn<QString>("name");
    // The order of the texts is the order of the assignments in appliesExactlyTheSevenValues. The
    // second text is the frame rate, even though the column note leaves it out.
    QTest::addColumn<QStringList>(
        "texts"); // size, rate, bit rate, audio bit rate, sampling, channel
    QTest::addColumn<bool>("metaData");
    QTest::addColumn<QString>("type"); // empty: the type stays

    QTest::newRow("Dial-up 56k") << "Dial-up 56k"
                                 << QStringList{"240x180", "15", "96", "56", "22050", "1 (mono)"}
                                 << true << "";
    QTest::newRow("Youtube") << "Youtube"
                             << QStringList{"320x240", "30", "250", "64", "22050", "1 (mono)"}
                             << true << "";
    QTest::newRow("Youtube HQ Audio")
        << "Youtube HQ Audio" << QStringList{"320x240", "30", "160", "192", "44100", "2 (stereo)"}
        << false << "";
    QTest::newRow("Broadband") << "Broadband"
                               << QStringList{"400x300", "25", "360", "96", "22050", "1 (mono)"}
                               << true << "";
    QTest::newRow("Broadband II") << "Broadband II" << QStringList{"425x355", "30",    "600",
                                                                   "128",     "44100", "2 (stereo)"}
                                  << true << "";
    QTest::newRow("DivX") << "DivX"
                          << QStringList{"640x480", "30", "1000", "128", "44100", "2 (stereo)"}
                          << true << "";
    // The HTML5 rows take the source frame rate ("=Original") and are the only rows with a type.
    // Here the type "h264" must replace the record's "mpeg4".
    QTest::newRow("HTML5 MP4 720p")
        << "HTML5 MP4 720p"
        << QStringList{"1280x720", "=Original", "3000", "128", "44100", "2 (stereo)"} << true
        << "h264";
    QTest::newRow("HTML5 WebM 720p")
        << "HTML5 WebM 720p"
        << QStringList{"1280x720", "=Original", "1024", "128", "48000", "2 (stereo)"} << true
        << "vp9";
}

void PresetsTableTest::appliesExactlyTheSevenValues()
{
    QFETCH(QString, name);
    QFETCH(QStringList, texts);
    QFETCH(bool, metaData);
    QFETCH(QString, type);
    Settings record = handEditedRecord();
    // expected starts as a full copy, so record == expected also checks every field no preset
    // should touch. Only the six texts, the mark and an optional type are changed below.
    Settings expected = record;
    expected.VideoSize = texts[0];
    expected.VideoFramerate = texts[1];
    expected.VideoBitrate = texts[2];
    expected.AudioBitrate = texts[3];
    expected.AudioSampling = texts[4];
    expected.AudioChannel = texts[5];
    expected.CheckBoxMD = metaData;
    // The six older rows leave ComboBoxVT at "mpeg4".
    if (!type.isEmpty())
        expected.ComboBoxVT = type;
    // A matching name makes ApplyPreset return true; ignoresNamesOfNoPreset checks the false case.
    QVERIFY(ApplyPreset(name, record));
    QVERIFY(record == expected);
}

void PresetsTableTest::ignoresNamesOfNoPreset_data()
{
    QTest::addColumn<QString>("name");
    // Names must match exactly. These rows miss a real name by case ("youtube"), by a missing end
    // ("Div"), by a trailing blank, or by being empty.
    QTest::newRow("lower case") << "youtube";
    QTest::newRow("partly typed") << "Div";
    QTest::newRow("trailing blank") << "DivX ";
    QTest::newRow("empty") << "";
}

void PresetsTableTest::ignoresNamesOfNoPreset()
{
    QFETCH(QString, name);
    Settings record = handEditedRecord();
    QVERIFY(!ApplyPreset(name, record));
    // A second call to handEditedRecord gives the same ten values, so this checks that nothing at
    // all was written.
    QVERIFY(record == handEditedRecord());
}

void PresetsTableTest::listsThePresetsInOrder()
{
    // ListItems gives the combo's items in table order; the window test's Down key relies on this
    // order.
    QCOMPARE(ListItems(QStringLiteral("Preset")),
             QStringList({"Dial-up 56k", "Youtube", "Youtube HQ Audio", "Broadband", "Broadband II",
                          "DivX", "HTML5 MP4 720p", "HTML5 WebM 720p"}));
    // The window starts on "Youtube" with exactly that row's values.
    Settings start;
    // The default record names "Youtube" and already holds that row's values, e.g. bit rate "250"
    // and sampling "22050". Applying it must therefore leave the record equal to Settings().
    QVERIFY(ApplyPreset(start.Preset, start));
    QVERIFY(start == Settings());
}

QTEST_GUILESS_MAIN(PresetsTableTest)
#include "presets_table_test.moc"
