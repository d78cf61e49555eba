// The settings model without widgets: the rules it runs on a change, what it
// announces, and option files loaded and saved through it.
#include "core/encoding/encoding_job.h"
#include "core/settings/panel_rules.h"
#include "core/settings/presets.h"
#include "core/settings/settings_model.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace vexo;

namespace {

// Returns the control table entry with the given name; the name must be present in the table.
const SettingsControl &row(const char *name)
{
    const SettingsControl *c = FindSettingsControl(name);
    Q_ASSERT(c);
    return *c;
}

// The names of the controls announced as changed, in order.
QStringList changedNames(const QSignalSpy &spy)
{
    // The first argument of each controlChanged emission is the announced SettingsControl, and its
    // name is a Latin-1 C string.
    QStringList names;
    for (const QList<QVariant> &call : spy)
        names << QString::fromLatin1(call.at(0).value<SettingsControl>().name);
    return names;
}

// Writes the exact bytes, CRLF line ends included, so a test fixes the file's contents and key
// order.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

// Each test starts from a new model whose controlChanged announcements are recorded from its first
// call.
class SettingsModelTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void keepsBitrateAsideForSameQuality();
    void barWritesVolumeBeforeARecordsOwnText();
    void announcesOnlyRealChanges();
    void presetWritesItsSevenValues_data();
    void presetWritesItsSevenValues();
    void videoTypeChoiceSetsExtensionAndMetaData();
    void jobRequestTakesMetaDataFromTheChoiceNotTheText();
    void optionFileRoundTrip();
    void badColourStopsLoadingThere();
    void refusedFileChangesNothing();

private:
    std::unique_ptr<SettingsModel> m_model;
    std::unique_ptr<QSignalSpy> m_changed;
};

void SettingsModelTest::init()
{
    m_model = std::make_unique<SettingsModel>();
    // The spy exists before any test call, so it records every announcement.
    m_changed = std::make_unique<QSignalSpy>(m_model.get(), &SettingsModel::controlChanged);
}

void SettingsModelTest::keepsBitrateAsideForSameQuality()
{
    QSignalSpy enabled(m_model.get(), &SettingsModel::videoBitrateEnabledChanged);
    // 777 is written before the tick, so it is the value same quality must set aside.
    m_model->setText(row("VideoBitrate"), QStringLiteral("777"));
    m_model->setFlag(row("CheckBoxSQ"), true);
    QCOMPARE(m_model->settings().VideoBitrate, QStringLiteral("VBR"));
    QCOMPARE(m_model->savedBitrate(), QStringLiteral("777"));
    QVERIFY(!m_model->videoBitrateEnabled());
    // The bit rate is written before the box announces itself, as its handler did.
    QCOMPARE(changedNames(*m_changed), QStringList({"VideoBitrate", "VideoBitrate", "CheckBoxSQ"}));

    // Unticking writes back the 777 set aside at the tick.
    m_model->setFlag(row("CheckBoxSQ"), false);
    QCOMPARE(m_model->settings().VideoBitrate, QStringLiteral("777"));
    QVERIFY(m_model->videoBitrateEnabled());
    // videoBitrateEnabledChanged fired once per tick state: false on ticking, then true on
    // unticking.
    QCOMPARE(enabled.size(), 2);
    QCOMPARE(enabled.at(0).at(0).toBool(), false);
    QCOMPARE(enabled.at(1).at(0).toBool(), true);
}

void SettingsModelTest::barWritesVolumeBeforeARecordsOwnText()
{
    // Moving the bar writes its position as text into EditVolume, announced before the bar itself.
    m_model->setPosition(row("TrackBar1"), 100);
    QCOMPARE(m_model->settings().EditVolume, QStringLiteral("100"));
    QCOMPARE(changedNames(*m_changed), QStringList({"EditVolume", "TrackBar1"}));

    Settings record;
    record.TrackBar1 = 400;
    record.EditVolume = QStringLiteral("300");
    // A whole record runs no bar rule, so the volume stays 300 rather than following the bar's
    // 400.
    m_model->setSettings(record);
    QCOMPARE(m_model->settings(), record);
}

void SettingsModelTest::announcesOnlyRealChanges()
{
    QSignalSpy language(m_model.get(), &SettingsModel::languageChanged);
    // Applying the default record to a new model, and then English, changes nothing, so nothing is
    // announced.
    m_model->setSettings(Settings());
    m_model->setLanguage(Language::English);
    QCOMPARE(m_changed->size(), 0);
    QCOMPARE(language.size(), 0);
    m_model->setLanguage(Language::French);
    // Choosing French a second time is not announced.
    m_model->setLanguage(Language::French);
    QCOMPARE(language.size(), 1);
}

void SettingsModelTest::presetWritesItsSevenValues_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<bool>("known");
    QTest::newRow("Youtube HQ Audio") << "Youtube HQ Audio" << true;
    QTest::newRow("DivX") << "DivX" << true;
    QTest::newRow("HTML5 WebM 720p") << "HTML5 WebM 720p" << true;
    // Preset names must match letter case exactly, so divx finds no row and only Preset changes.
    QTest::newRow("letter case differs") << "divx" << false;
}

void SettingsModelTest::presetWritesItsSevenValues()
{
    QFETCH(QString, preset);
    QFETCH(bool, known);
    // Non-default PadTop and ComboBoxVT show that a preset leaves other fields alone.
    Settings before;
    before.PadTop = QStringLiteral("8");
    before.ComboBoxVT = QStringLiteral("mpeg4");
    m_model->setSettings(before);
    QSignalSpy ext(m_model.get(), &SettingsModel::outputExtChosen);

    m_model->choosePreset(preset);
    Settings expected = before;
    expected.Preset = preset;
    // A known preset writes its seven values, plus the video type when its row has one.
    if (known) {
        const PresetRow &r = *FindPreset(preset);
        expected.VideoSize = QString::fromLatin1(r.VideoSize);
        expected.VideoFramerate = QString::fromLatin1(r.VideoFramerate);
        expected.VideoBitrate = QString::fromLatin1(r.VideoBitrate);
        expected.AudioBitrate = QString::fromLatin1(r.AudioBitrate);
        expected.AudioSampling = QString::fromLatin1(r.AudioSampling);
        expected.AudioChannel = QString::fromLatin1(r.AudioChannel);
        expected.CheckBoxMD = r.CheckBoxMD;
        if (r.ComboBoxVT)
            expected.ComboBoxVT = QString::fromLatin1(r.ComboBoxVT);
    }
    QCOMPARE(m_model->settings(), expected);
    // A preset with a type chooses it as the user would: the extension and "MetaData" follow.
    const bool typed = known && FindPreset(preset)->ComboBoxVT;
    QCOMPARE(ext.size(), typed ? 1 : 0);
    QCOMPARE(m_model->sharedValues().OutputExt,
             typed ? OutputExtForVideoType(expected.ComboBoxVT, {}) : QStringLiteral(".flv"));
    QCOMPARE(m_model->metaDataEnabled(), !typed || MetaDataEnabled(expected.ComboBoxVT));
}

void SettingsModelTest::videoTypeChoiceSetsExtensionAndMetaData()
{
    QSignalSpy ext(m_model.get(), &SettingsModel::outputExtChosen);
    QSignalSpy metaData(m_model.get(), &SettingsModel::metaDataEnabledChanged);
    // wmv2 sets .wmv and disables MetaData.
    m_model->chooseVideoType(QStringLiteral("wmv2"));
    m_model->chooseVideoType(QStringLiteral("hevc")); // no row: the extension stays
    QCOMPARE(m_model->settings().ComboBoxVT, QStringLiteral("hevc"));
    QCOMPARE(m_model->sharedValues().OutputExt, QStringLiteral(".wmv"));
    QVERIFY(!m_model->metaDataEnabled());
    // Each choice rewrites the output name, even one that keeps its extension.
    QCOMPARE(ext.size(), 2);
    QCOMPARE(metaData.size(), 1);
    // FLV enables MetaData again and sets .flv.
    m_model->chooseVideoType(QStringLiteral("FLV"));
    QVERIFY(m_model->metaDataEnabled());
    QCOMPARE(m_model->sharedValues().OutputExt, QStringLiteral(".flv"));
}

void SettingsModelTest::jobRequestTakesMetaDataFromTheChoiceNotTheText()
{
    // A type written by code (an option file, applied settings) is no choice.
    Settings written;
    // mpeg4 written through setSettings leaves MetaData enabled, whereas choosing mpeg4 disables
    // it.
    written.ComboBoxVT = QStringLiteral("mpeg4");
    m_model->setSettings(written);
    m_model->choosePadColour(ColourValue(0x12, 0xAB, 0x05));
    const QString in = QStringLiteral("/in.avi");
    const QString out = QStringLiteral("/out.flv");
    const EncodingJobRequest r =
        MakeJobRequest(m_model->settings(), m_model->sharedValues(), in, out);
    QCOMPARE(r.input, in);
    QCOMPARE(r.output, out);
    QCOMPARE(r.settings, written);
    // The chosen colour (0x12, 0xAB, 0x05) reaches the request as the hex 12AB05.
    QCOMPARE(r.padColorHex, QStringLiteral("12AB05"));
    QVERIFY(r.metaDataEnabled);

    // Choosing the same type that was already written is what turns MetaData off in the request.
    m_model->chooseVideoType(QStringLiteral("mpeg4"));
    QVERIFY(!MakeJobRequest(m_model->settings(), m_model->sharedValues(), in, out).metaDataEnabled);
}

void SettingsModelTest::optionFileRoundTrip()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("options.ini"));
    Settings kept;
    kept.ComboBoxVT = QStringLiteral("mpeg4");
    kept.CheckAudio = false;
    kept.PadTop = QStringLiteral("16");
    kept.EditVolume = QStringLiteral("300");
    m_model->setSettings(kept);
    m_model->choosePadColour(ColourValue(0x12, 0xAB, 0x05));
    m_model->setLanguage(Language::French);
    QVERIFY(m_model->saveOptionFile(path));

    SettingsModel loaded;
    QSignalSpy language(&loaded, &SettingsModel::languageChanged);
    QSignalSpy colour(&loaded, &SettingsModel::padColourChanged);
    QVERIFY(loaded.loadOptionFile(path));
    QCOMPARE(loaded.settings().CheckAudio, false);
    QCOMPARE(loaded.settings().PadTop, QStringLiteral("16"));
    QCOMPARE(loaded.settings().EditVolume, QStringLiteral("300"));
    // The video type is no option-file key.
    QCOMPARE(loaded.settings().ComboBoxVT, Settings().ComboBoxVT);
    QCOMPARE(loaded.sharedValues().PadColorHex, QStringLiteral("12AB05"));
    QCOMPARE(loaded.padColour(), ColourValue(0x12, 0xAB, 0x05));
    QCOMPARE(loaded.language(), Language::French);
    // Loading announces the language and the pad colour once each.
    QCOMPARE(language.size(), 1);
    QCOMPARE(colour.size(), 1);
}

void SettingsModelTest::badColourStopsLoadingThere()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.ini"));
    // VideoBitrate comes before ccolor in the file's order, PadTop after it.
    writeFile(path, "[Vexo]\r\nVideoBitrate=999\r\nccolor=zz\r\nPadTop=4\r\nfrench=1\r\n");
    // The parse error reports the colour text exactly as it appears in the file.
    QCOMPARE(m_model->loadOptionFile(path).error().text(Language::English),
             QStringLiteral("'zz' is not a valid number"));
    // Loading stops at the bad colour without undoing earlier lines: VideoBitrate is 999 and
    // PadColorHex keeps the raw text zz, while PadTop and french, which come later, are not read.
    QCOMPARE(m_model->settings().VideoBitrate, QStringLiteral("999"));
    QCOMPARE(m_model->sharedValues().PadColorHex, QStringLiteral("zz"));
    QCOMPARE(m_model->settings().PadTop, QString());
    QCOMPARE(m_model->language(), Language::English);
}

void SettingsModelTest::refusedFileChangesNothing()
{
    QTemporaryDir dir;
    m_model->setLanguage(Language::French);
    m_changed->clear();
    // A directory is refused with a message naming the path, in the model's current language,
    // French; no control is announced and the settings stay at their defaults.
    const QString message = m_model->loadOptionFile(dir.path()).error().text(m_model->language());
    QVERIFY2(message.contains(dir.path()) && message.contains(QStringLiteral("fichier ordinaire")),
             qPrintable(message));
    QCOMPARE(m_changed->size(), 0);
    QCOMPARE(m_model->settings(), Settings());

    // Saving where no file can be written says so, in the same language.
    const QString failure = m_model->saveOptionFile(dir.filePath(QStringLiteral("no/such.ini")))
                                .error()
                                .text(Language::French);
    // The missing subfolder makes the save fail, and the French message starts as shown.
    QVERIFY2(failure.startsWith(QStringLiteral("Impossible d'écrire")), qPrintable(failure));
}

QTEST_GUILESS_MAIN(SettingsModelTest)
#include "settings_model_test.moc"
