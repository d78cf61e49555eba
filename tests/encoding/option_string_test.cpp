// The option string built from the settings.
#include "core/encoding/option_string.h"

#include <QTest>
#include <functional>

using namespace vexo;

// Registers the setting-changing function type with Qt's meta-type system, which
// QTest::addColumn<Change> and QFETCH need in order to keep it as row data.
Q_DECLARE_METATYPE(std::function<void(Settings &)>)

class OptionStringTest : public QObject
{
    Q_OBJECT
private slots:
    void buildsOptionsFromSettings_data();
    void buildsOptionsFromSettings();
};

using Change = std::function<void(Settings &)>;

// Each row pairs a change to default settings with a pad colour and the exact string expected,
// leading blank included, so the rows fix both which options are dropped and the order of the
// rest.
void OptionStringTest::buildsOptionsFromSettings_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("padColour");
    QTest::addColumn<QString>("expected");

    // The defaults alone give 320x240 at 30 frames, bitrate 250, -hq and -deinterlace, and mono
    // audio at 22050.
    QTest::newRow("start values")
        << Change([](Settings &) {}) << "000000"
        << " -s 320x240 -r 30 -b 250 -hq -deinterlace -ab 64 -ar 22050 -ac 1";
    // With SQ ticked the row expects -sameq and no -b at all, "=Original" size drops -s, and
    // FF0000 is written after the crops because pads are set.
    QTest::newRow("everything changed")
        << Change([](Settings &s) {
               s.VideoSize = "=Original";
               s.VideoFramerate = "25";
               s.CheckBoxSQ = true;
               s.VideoBitrate = "VBR";
               s.CheckBoxHQ = false;
               s.CheckBoxDE = false;
               s.ComboBoxVT = "mpeg4";
               s.PadTop = "20";
               s.PadBottom = "20";
               s.CropLeft = "8";
               s.ComboAspect = "16:9";
               s.EditStartOffset = "10";
               s.EditDuration = "30";
               s.AudioBitrate = "128";
               s.AudioSampling = "44100";
               s.AudioChannel = "2 (stereo)";
               s.EditVolume = "300";
               s.CheckBoxAdd = true;
               s.EditAddOptions = "-g 300";
           })
        << "FF0000"
        << " -r 25 -sameq -vcodec mpeg4 -padtop 20 -padbottom 20 -cropleft 8 -padcolor FF0000"
           " -aspect 16:9 -ss 10 -t 30 -ab 128 -ar 44100 -ac 2 -vol 300 -g 300";
    // With video off, -vn is all that is left of the video options, and the audio values follow
    // it.
    QTest::newRow("audio only") << Change([](Settings &s) {
        s.CheckVideo = false;
        s.AudioBitrate = "192";
        s.AudioSampling = "44100";
        s.AudioChannel = "2 (stereo)";
    }) << "000000"
                                << " -vn -ab 192 -ar 44100 -ac 2";
    QTest::newRow("both switches off") << Change([](Settings &s) {
        s.CheckVideo = false;
        s.CheckAudio = false;
    }) << "000000"
                                       << " -vn -an";
    // An empty offset still writes -ss followed by two blanks, so the flag is kept with an empty
    // value rather than dropped.
    QTest::newRow("empty start offset keeps its blank") << Change([](Settings &s) {
        s.CheckVideo = false;
        s.EditStartOffset = "";
    }) << "000000"
                                                        << " -vn -ss  -ab 64 -ar 22050 -ac 1";
    // PadLeft "0" is still written, so a zero pad counts as set, and the colour comes after every
    // pad and crop.
    QTest::newRow("zero pad is passed, colour after the crops")
        << Change([](Settings &s) {
               s.PadLeft = "0";
               s.CropBottom = "4";
           })
        << "0000FF"
        << " -s 320x240 -r 30 -b 250 -hq -deinterlace -padleft 0 -cropbottom 4 -padcolor 0000FF"
           " -ab 64 -ar 22050 -ac 1";
    // The pads are set here in reverse, yet they come out top, bottom, left, right, and the colour
    // 000000 adds no -padcolor.
    QTest::newRow("pads in their order, black never passed")
        << Change([](Settings &s) {
               s.PadRight = "1";
               s.PadLeft = "2";
               s.PadBottom = "3";
               s.PadTop = "4";
           })
        << "000000"
        << " -s 320x240 -r 30 -b 250 -hq -deinterlace -padtop 4 -padbottom 3 -padleft 2"
           " -padright 1 -ab 64 -ar 22050 -ac 1";
    // Crops alone do not bring the colour in, even when it is not black.
    QTest::newRow("colour without pads")
        << Change([](Settings &s) { s.CropTop = "2"; }) << "FF0000"
        << " -s 320x240 -r 30 -b 250 -hq -deinterlace -croptop 2 -ab 64 -ar 22050 -ac 1";
    // Pads with video off write no colour, since no video option is written past -vn.
    QTest::newRow("colour with pads but video off") << Change([](Settings &s) {
        s.CheckVideo = false;
        s.PadTop = "8";
    }) << "FF0000"
                                                    << " -vn -ab 64 -ar 22050 -ac 1";
    // The lower-case "vbr" is written as a plain bitrate value, and "flv" is passed as the codec
    // unchanged.
    QTest::newRow("lower-case vbr and flv are passed through")
        << Change([](Settings &s) {
               s.VideoBitrate = "vbr";
               s.ComboBoxVT = "flv";
           })
        << "000000"
        << " -s 320x240 -r 30 -b vbr -hq -deinterlace -vcodec flv -ab 64 -ar 22050 -ac 1";
    // Only the first character of the channel text is taken, so "12" gives -ac 1, just as "2
    // (stereo)" gives -ac 2.
    QTest::newRow("typed channel text gives its first character") << Change([](Settings &s) {
        s.CheckVideo = false;
        s.AudioChannel = "12";
    }) << "000000"
                                                                  << " -vn -ab 64 -ar 22050 -ac 1";
    QTest::newRow("empty channel leaves an empty value") << Change([](Settings &s) {
        s.CheckVideo = false;
        s.AudioChannel = "";
    }) << "000000"
                                                         << " -vn -ab 64 -ar 22050 -ac ";
    // Emptying the volume writes -vol with nothing after it, whereas the defaults write no -vol.
    QTest::newRow("empty volume is passed") << Change([](Settings &s) {
        s.CheckVideo = false;
        s.EditVolume = "";
    }) << "000000"
                                            << " -vn -ab 64 -ar 22050 -ac 1 -vol ";
    // Ticked with empty text, the added options still leave their separating blank at the end.
    QTest::newRow("empty added options end in a blank") << Change([](Settings &s) {
        s.CheckVideo = false;
        s.CheckBoxAdd = true;
    }) << "000000"
                                                        << " -vn -ab 64 -ar 22050 -ac 1 ";
    // Option text without the tick adds nothing.
    QTest::newRow("added options count only while ticked") << Change([](Settings &s) {
        s.CheckVideo = false;
        s.EditAddOptions = "-g 300";
    }) << "000000"
                                                           << " -vn -ab 64 -ar 22050 -ac 1";
    // "=Original" for both size and rate removes -s and -r, and -t comes before -an.
    QTest::newRow("original size and rate skipped, audio off") << Change([](Settings &s) {
        s.VideoSize = "=Original";
        s.VideoFramerate = "=Original";
        s.CheckBoxHQ = false;
        s.CheckBoxDE = false;
        s.CheckAudio = false;
        s.EditDuration = "5";
    }) << "000000"
                                                               << " -b 250 -t 5 -an";
}

void OptionStringTest::buildsOptionsFromSettings()
{
    QFETCH(Change, change);
    QFETCH(QString, padColour);
    QFETCH(QString, expected);

    Settings settings;
    // The change runs on a freshly constructed Settings, so each row only lists its differences
    // from the start values.
    change(settings);
    QCOMPARE(BuildOptions(settings, padColour), expected);
}

// Runs the tests without creating a QApplication object.
QTEST_APPLESS_MAIN(OptionStringTest)
#include "option_string_test.moc"
