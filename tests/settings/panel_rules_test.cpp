// The settings panel rules without widgets: output types with their files and
// codec options, the switches, same quality, the volume text and the pad colour value.
#include "core/encoding/option_string.h"
#include "core/output/output_names.h"
#include "core/settings/panel_rules.h"
#include "core/settings/settings.h"

#include <QTest>

using namespace vexo;

class PanelRulesTest : public QObject
{
    Q_OBJECT
private slots:
    void choosesOutputExtFromVideoType_data();
    void choosesOutputExtFromVideoType();
    void listsTheOutputTypesInOrder();
    void givesEachVideoTypeItsFilterAndOptions_data();
    void givesEachVideoTypeItsFilterAndOptions();
    void changesOutputNameOnlyWhenFilled_data();
    void changesOutputNameOnlyWhenFilled();
    void namesTheOutputKindInBothLanguages_data();
    void namesTheOutputKindInBothLanguages();
    void showsAudioTypeOnlyForAudioOnlyOutput_data();
    void showsAudioTypeOnlyForAudioOnlyOutput();
    void coversEachGroupWithItsPanel();
    void keepsBitrateAsideForSameQuality();
    void writesVolumeAsPlainNumber_data();
    void writesVolumeAsPlainNumber();
    void writesColourAsRedGreenBlue_data();
    void writesColourAsRedGreenBlue();
    void readsColourFromHexDigits_data();
    void readsColourFromHexDigits();
    void limitsTypingOnly_data();
    void limitsTypingOnly();
};

void PanelRulesTest::choosesOutputExtFromVideoType_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("metaData");

    // Each row: the typed video type, the extension before, the extension after, and whether
    // metadata can be added. Metadata is on only for "FLV" and "h264".
    QTest::newRow("FLV") << "FLV"
                         << ".wmv"
                         << ".flv" << true;
    QTest::newRow("mpeg1video") << "mpeg1video"
                                << ".flv"
                                << ".mpg" << false;
    QTest::newRow("mpeg2video") << "mpeg2video"
                                << ".flv"
                                << ".mpg" << false;
    QTest::newRow("mpeg4") << "mpeg4"
                           << ".flv"
                           << ".avi" << false;
    QTest::newRow("msmpeg4v2") << "msmpeg4v2"
                               << ".flv"
                               << ".avi" << false;
    QTest::newRow("wmv2") << "wmv2"
                          << ".flv"
                          << ".wmv" << false;
    // Matching is case sensitive: "flv" is no row, so the old extension stays.
    QTest::newRow("lower case flv matches nothing") << "flv"
                                                    << ".avi"
                                                    << ".avi" << false;
    QTest::newRow("h264") << "h264"
                          << ".flv"
                          << ".mp4" << true;
    QTest::newRow("vp9") << "vp9"
                         << ".flv"
                         << ".webm" << false;
    QTest::newRow("unknown codec") << "hevc"
                                   << ".mpg"
                                   << ".mpg" << false;
    // The text is not trimmed: "FLV " is no row either.
    QTest::newRow("trailing blank") << "FLV "
                                    << ".wmv"
                                    << ".wmv" << false;
    QTest::newRow("empty") << ""
                           << ".wmv"
                           << ".wmv" << false;
}

void PanelRulesTest::choosesOutputExtFromVideoType()
{
    QFETCH(QString, type);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(bool, metaData);
    QCOMPARE(OutputExtForVideoType(type, before), after);
    QCOMPARE(MetaDataEnabled(type), metaData);
}

void PanelRulesTest::listsTheOutputTypesInOrder()
{
    // The lists' items in order; the output types follow the order of the table above.
    QCOMPARE(ListItems("ComboBoxVT"), QStringList({"FLV", "mpeg1video", "mpeg2video", "mpeg4",
                                                   "msmpeg4v2", "wmv2", "h264", "vp9"}));
    QCOMPARE(ListItems("ComboBoxAT"), QStringList({"mp2", "mp3", "wav"}));
}

void PanelRulesTest::givesEachVideoTypeItsFilterAndOptions_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("filter");
    // `sameQuality` is what the options say for quality when the bitrate is "VBR".
    QTest::addColumn<QString>("codec"); // what the options say between the flags and the audio
    QTest::addColumn<QString>("sameQuality");

    const QString flv = "Flash Video File (*.flv)";
    const QString mpg = "Mpeg Video File (*.mpg *.mpeg)";
    const QString avi = "Mpeg 4 (DivX) Video File (*.avi)";
    const QString sameq = " -sameq";
    // FLV is the engine's default here, so its options carry no -vcodec at all.
    QTest::newRow("FLV") << "FLV" << flv << "" << sameq;
    QTest::newRow("mpeg1video") << "mpeg1video" << mpg << " -vcodec mpeg1video" << sameq;
    QTest::newRow("mpeg2video") << "mpeg2video" << mpg << " -vcodec mpeg2video" << sameq;
    QTest::newRow("mpeg4") << "mpeg4" << avi << " -vcodec mpeg4" << sameq;
    QTest::newRow("msmpeg4v2") << "msmpeg4v2" << avi << " -vcodec msmpeg4v2" << sameq;
    QTest::newRow("wmv2") << "wmv2"
                          << "Wmv Video File (*.wmv)"
                          << " -vcodec wmv2" << sameq;
    // "MetaData" (ticked at start) puts the index first; quality is the codec's CRF.
    QTest::newRow("h264") << "h264"
                          << "Mp4 Video File (*.mp4)"
                          << " -vcodec h264 -movflags +faststart"
                          << " -crf 23";
    QTest::newRow("vp9") << "vp9"
                         << "WebM Video File (*.webm)"
                         << " -vcodec vp9"
                         << " -crf 32 -b:v 0";
    // A text of no row keeps the extension and goes to the engine as a codec name.
    QTest::newRow("lower case flv") << "flv" << flv << " -vcodec flv" << sameq;
    // An empty type still writes " -vcodec " with nothing after it.
    QTest::newRow("empty") << "" << flv << " -vcodec " << sameq;
}

void PanelRulesTest::givesEachVideoTypeItsFilterAndOptions()
{
    QFETCH(QString, type);
    QFETCH(QString, filter);
    QFETCH(QString, codec);
    QFETCH(QString, sameQuality);
    // The filter follows from the extension, with ".flv" as the one before, so types that are no
    // row get the FLV filter.
    QCOMPARE(SaveVideoFilter(OutputExtForVideoType(type, ".flv")), filter);
    Settings s;
    s.ComboBoxVT = type;
    s.VideoBitrate = "VBR";
    // With every other setting at its start value, only the codec part and the quality part differ
    // between rows.
    QCOMPARE(BuildOptions(s, "000000"), " -s 320x240 -r 30" + sameQuality + " -hq -deinterlace" +
                                            codec + " -ab 64 -ar 22050 -ac 1");
    // Unticked, "MetaData" asks nothing of the engine.
    s.CheckBoxMD = false;
    QVERIFY(!BuildOptions(s, "000000").contains("-movflags"));
}

void PanelRulesTest::changesOutputNameOnlyWhenFilled_data()
{
    QTest::addColumn<QString>("edit2");
    QTest::addColumn<bool>("videoOn");
    QTest::addColumn<QString>("audioType");
    QTest::addColumn<QString>("switched");
    QTest::addColumn<QString>("withAvi");

    // Each row: the output name, whether video is on, the audio type, the name after the video
    // switch, and the name with ".avi" put on.
    QTest::newRow("empty stays empty") << "" << false << "mp3"
                                       << ""
                                       << "";
    QTest::newRow("video off takes audio type") << "/clips/movie.flv" << false << "mp3"
                                                << "/clips/movie.mp3"
                                                << "/clips/movie.avi";
    // With video on the extension is always ".flv", whatever the audio type.
    QTest::newRow("video on is always flv") << "/clips/movie.wav" << true << "wav"
                                            << "/clips/movie.flv"
                                            << "/clips/movie.avi";
    // Only a dot in the file name counts as an extension; the dot in "my.dir" is kept and the
    // extension is added.
    QTest::newRow("dot in a folder only") << "/my.dir/movie" << false << "wav"
                                          << "/my.dir/movie.wav"
                                          << "/my.dir/movie.avi";
    // An empty audio type still replaces the extension, leaving "/a/b.".
    QTest::newRow("empty audio type leaves a lone dot") << "/a/b.mp3" << false << ""
                                                        << "/a/b."
                                                        << "/a/b.avi";
}

void PanelRulesTest::changesOutputNameOnlyWhenFilled()
{
    QFETCH(QString, edit2);
    QFETCH(bool, videoOn);
    QFETCH(QString, audioType);
    QFETCH(QString, switched);
    QFETCH(QString, withAvi);
    QCOMPARE(OutputNameForVideoSwitch(edit2, videoOn, audioType), switched);
    QCOMPARE(WithOutputExtension(edit2, ".avi"), withAvi);
}

void PanelRulesTest::namesTheOutputKindInBothLanguages_data()
{
    QTest::addColumn<bool>("videoOn");
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("heading");

    QTest::newRow("video, English") << true << Language::English << "Output Video :";
    QTest::newRow("video, French") << true << Language::French << "Enregistrer la vidéo sous :";
    QTest::newRow("audio, English") << false << Language::English << "Output Audio :";
    QTest::newRow("audio, French") << false << Language::French << "Sortie Audio :";
}

void PanelRulesTest::namesTheOutputKindInBothLanguages()
{
    QFETCH(bool, videoOn);
    QFETCH(Language, language);
    QFETCH(QString, heading);
    QCOMPARE(OutputHeading(videoOn, language), heading);
}

void PanelRulesTest::showsAudioTypeOnlyForAudioOnlyOutput_data()
{
    QTest::addColumn<bool>("videoOn");
    QTest::addColumn<bool>("audioOn");
    QTest::addColumn<bool>("videoType");
    QTest::addColumn<bool>("audioType");
    QTest::addColumn<bool>("videoPanels");
    QTest::addColumn<bool>("audioPanel");

    // Columns: the switches, then whether each type list shows and whether each cover panel shows.
    // A cover shows when its switch is off; the audio type list shows only with video off and
    // audio on.
    QTest::newRow("both on") << true << true << true << false << false << false;
    QTest::newRow("video only") << true << false << true << false << false << true;
    QTest::newRow("audio only") << false << true << false << true << true << false;
    QTest::newRow("both off") << false << false << false << false << true << true;
}

void PanelRulesTest::showsAudioTypeOnlyForAudioOnlyOutput()
{
    QFETCH(bool, videoOn);
    QFETCH(bool, audioOn);
    QFETCH(bool, videoType);
    QFETCH(bool, audioType);
    QFETCH(bool, videoPanels);
    QFETCH(bool, audioPanel);
    const SwitchView expected{videoType, audioType, videoPanels, audioPanel};
    QCOMPARE(ViewForSwitches(videoOn, audioOn), expected);
}

void PanelRulesTest::coversEachGroupWithItsPanel()
{
    const QStringList video = CoveredControls("PanelCV") + CoveredControls("PanelCV2");
    const QStringList audio = CoveredControls(kAudioCoverPanel);
    // Nine controls under PanelCV and fifteen under PanelCV2.
    QCOMPARE(video.size(), 9 + 15);
    QCOMPARE(audio.size(), 13);
    for (const char *name : {"VideoBitrate", "CheckBoxMD", "CheckBoxSQ", "PanelColor", "PadTop"})
        QVERIFY2(video.contains(name), name);
    for (const char *name : {"TrackBar1", "EditVolume", "AudioChannel", "StaticText16"})
        QVERIFY2(audio.contains(name), name);
    // Start offset and duration apply to audio-only output too; the type
    // lists are shown and hidden on their own.
    for (const char *name : {"EditStartOffset", "EditDuration", "StaticText8", "StaticText9",
                             "ComboBoxVT", "ComboBoxAT"})
        QVERIFY2(!video.contains(name) && !audio.contains(name), name);
    // PanelColor is covered itself but covers nothing, so its own controls are hidden with it.
    QVERIFY(CoveredControls("PanelColor").isEmpty());
}

void PanelRulesTest::keepsBitrateAsideForSameQuality()
{
    // Ticking same quality with bitrate "250" and nothing saved: the bitrate becomes "VBR", the
    // middle field turns false, and "250" is saved.
    const SameQualityState ticked = SameQualityChanged(true, "250", "");
    QCOMPARE(ticked, (SameQualityState{"VBR", false, "250"}));
    // A preset wrote over "VBR" meanwhile: unticking still brings back 250.
    QCOMPARE(SameQualityChanged(false, "528", ticked.SavedBitrate),
             (SameQualityState{"250", true, "250"}));
    // Unticking without an earlier tick restores the empty start value.
    QCOMPARE(SameQualityChanged(false, "250", ""), (SameQualityState{"", true, ""}));
}

void PanelRulesTest::writesVolumeAsPlainNumber_data()
{
    // Every position from 0 to 512 is written in decimal without padding.
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("text");
    QTest::newRow("min") << 0 << "0";
    QTest::newRow("no leading zero") << 7 << "7";
    QTest::newRow("normal") << 256 << "256";
    QTest::newRow("max") << 512 << "512";
}

void PanelRulesTest::writesVolumeAsPlainNumber()
{
    QFETCH(int, position);
    QFETCH(QString, text);
    QCOMPARE(VolumeText(position), text);
}

void PanelRulesTest::writesColourAsRedGreenBlue_data()
{
    // Colours keep red in the lowest byte: 0x05AB12 has red 12, green AB, blue 05, written
    // "12AB05". Only the low three bytes count: 0x80FF8000 reads as FF8000, red 00, green 80, blue
    // FF, so "0080FF".
    QTest::addColumn<quint32>("colour");
    QTest::addColumn<QString>("hex");
    QTest::newRow("black") << quint32(0) << "000000";
    QTest::newRow("pure red is the lowest byte") << quint32(0xFF) << "FF0000";
    QTest::newRow("leading zeros, upper case") << quint32(0x05AB12) << "12AB05";
    QTest::newRow("top byte ignored") << quint32(0x80FF8000) << "0080FF";
    QTest::newRow("no colour") << kNoColour << "FFFFFF";
}

void PanelRulesTest::writesColourAsRedGreenBlue()
{
    QFETCH(quint32, colour);
    QFETCH(QString, hex);
    QCOMPARE(ColorToHex(colour), hex);
    // Taking the colour apart and back gives it with the top byte cleared.
    QCOMPARE(ColourValue(RedOf(colour), GreenOf(colour), BlueOf(colour)), colour & 0xFFFFFF);
}

void PanelRulesTest::readsColourFromHexDigits_data()
{
    QTest::addColumn<QString>("hex");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<quint32>("colour");

    // Pairs read as red, green, blue into rising bytes: "FF8000" is red FF, green 80, blue 00, so
    // 0x0080FF.
    QTest::newRow("orange") << "FF8000" << true << quint32(0x0080FF);
    QTest::newRow("lower case") << "12ab05" << true << quint32(0x05AB12);
    // Characters after the sixth are not read, so "zz" is no error.
    QTest::newRow("only six characters count") << "0000FFzz" << true << quint32(0xFF0000);
    // Missing pairs stay zero: "FF80" gives red FF, green 80, so 0x80FF; in "FF8" the lone 8 is
    // green 08, so 0x08FF.
    QTest::newRow("short fills pair by pair") << "FF80" << true << quint32(0x80FF);
    QTest::newRow("lone last digit") << "FF8" << true << quint32(0x08FF);
    QTest::newRow("empty is black") << "" << true << quint32(0);
    // Any character that is no ASCII hex digit makes the whole text invalid, including a sign, a
    // blank, a "$" prefix and digits of other scripts.
    QTest::newRow("letter beyond F") << "FG0000" << false << quint32(0);
    QTest::newRow("sign") << "-10000" << false << quint32(0);
    QTest::newRow("blank") << "FF 000" << false << quint32(0);
    QTest::newRow("prefix") << "$FF000" << false << quint32(0);
    QTest::newRow("non-ASCII digit")
        << QString::fromUtf8("\u0661\u0662FFFF") << false << quint32(0);
}

void PanelRulesTest::readsColourFromHexDigits()
{
    QFETCH(QString, hex);
    QFETCH(bool, valid);
    QFETCH(quint32, colour);
    const std::optional<quint32> read = HexToColor(hex);
    QCOMPARE(read.has_value(), valid);
    if (!valid)
        return;
    QCOMPARE(*read, colour);
    // Six valid digits come back as they were, in upper case.
    if (hex.size() == 6)
        QCOMPARE(ColorToHex(*read), hex.toUpper());
}

void PanelRulesTest::limitsTypingOnly_data()
{
    // Rows: text length, selected characters, what the key types, and whether it is thrown away,
    // with a limit of 4.
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("discarded");
    QTest::newRow("below the limit") << 3 << 0 << "7" << false;
    // A key is refused when the length minus the selection reaches the limit: 4 - 0 = 4 refuses, 4
    // - 1 = 3 accepts.
    QTest::newRow("at the limit") << 4 << 0 << "7" << true;
    QTest::newRow("over a selection at the limit") << 4 << 1 << "7" << false;
    // A loaded text already over the limit is kept, but no more can be typed into it.
    QTest::newRow("a longer loaded text") << 6 << 0 << "7" << true;
    // Backspace, delete and a key that types nothing are never refused, so a too long text can
    // still be shortened.
    QTest::newRow("backspace at the limit") << 6 << 0 << "\b" << false;
    QTest::newRow("delete at the limit") << 6 << 0 << "\x7f" << false;
    QTest::newRow("a key typing nothing") << 6 << 0 << "" << false;
}

void PanelRulesTest::limitsTypingOnly()
{
    QFETCH(int, length);
    QFETCH(int, selected);
    QFETCH(QString, typed);
    QFETCH(bool, discarded);
    QCOMPARE(TypingLimitDiscards(length, selected, typed, 4), discarded);
}

// No QApplication is made: the rules are tested without any widget.
QTEST_APPLESS_MAIN(PanelRulesTest)
#include "panel_rules_test.moc"
