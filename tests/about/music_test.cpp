// The music module as shipped (made by xm-generator, carried as the item
// XM/COMP1) and the player that plays it on SDL's audio thread, loaded from
// the player's module as the About box loads it. Run with
// SDL_AUDIODRIVER=dummy, so no sound device is needed.
#include "audio/music_player.h"
#include "core/items/embedded_items.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <libopenmpt/libopenmpt.h>
#include <memory>
#include <vector>

using namespace vexo;

namespace {

// Reads the module carried as item XM/COMP1; an absent item gives an empty array, which the tests
// catch as empty or unloadable.
QByteArray shippedModule()
{
    const std::optional<QByteArray> bytes =
        ReadEmbeddedItem(QStringLiteral("XM"), QStringLiteral("COMP1"));
    return bytes.value_or(QByteArray());
}

// Lets a unique_ptr free the module with openmpt_module_destroy on every way out of a test, early
// QVERIFY returns included.
struct ModuleDeleter
{
    void operator()(openmpt_module *m) const { openmpt_module_destroy(m); }
};
using Module = std::unique_ptr<openmpt_module, ModuleDeleter>;

// Points the loader at the built player module first, since other cases change the path; the
// result is null when the module cannot be loaded.
std::unique_ptr<MusicPlayer> loadedPlayer()
{
    SetMusicModulePath(QStringLiteral(VEXO_MUSIC_MODULE));
    return LoadMusicPlayer();
}

QString metadata(openmpt_module *m, const char *key)
{
    // libopenmpt hands back a string the caller owns, so it is copied into a QString before
    // openmpt_free_string releases it.
    const char *value = openmpt_module_get_metadata(m, key);
    const QString text = QString::fromUtf8(value);
    openmpt_free_string(value);
    return text;
}

} // namespace

class MusicTest : public QObject
{
    Q_OBJECT
private slots:
    void shippedModuleIsTheGeneratorsOutput()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("comp1.xm"));
        // Runs the generator into a fresh temporary folder, and it must exit with 0 before its
        // output is compared byte for byte with the shipped item.
        QCOMPARE(QProcess::execute(QStringLiteral(VEXO_XM_GENERATOR), {path}), 0);
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray shipped = shippedModule();
        QVERIFY(!shipped.isEmpty());
        QVERIFY(written.readAll() == shipped); // same bytes on every run
        // No file named like the output plus .part may stay behind next to it.
        QVERIFY(!QFile::exists(path + QStringLiteral(".part")));
    }

    void moduleLoadsCleanAndSounds()
    {
        const QByteArray bytes = shippedModule();
        int error = 0;
        // Loads from memory with the silent logger; on failure the module is null and error holds
        // the library's code for the message.
        Module m(openmpt_module_create_from_memory2(bytes.constData(), std::size_t(bytes.size()),
                                                    openmpt_log_func_silent, nullptr, nullptr,
                                                    nullptr, &error, nullptr, nullptr));
        QVERIFY2(m, qPrintable(QStringLiteral("libopenmpt error %1").arg(error)));
        QCOMPARE(metadata(m.get(), "type"), QStringLiteral("xm"));
        QCOMPARE(metadata(m.get(), "title"), QStringLiteral("comp-1"));
        QCOMPARE(metadata(m.get(), "warnings"), QString()); // nothing the loader had to mend
        QCOMPARE(openmpt_module_get_num_channels(m.get()), 6);
        QCOMPARE(openmpt_module_get_num_patterns(m.get()), 4);
        QCOMPARE(openmpt_module_get_num_orders(m.get()), 5);
        QCOMPARE(openmpt_module_get_num_instruments(m.get()), 7);
        QCOMPARE(openmpt_module_get_num_samples(m.get()), 7);
        const double duration = openmpt_module_get_duration_seconds(m.get());
        QVERIFY2(duration > 20 && duration < 120, qPrintable(QString::number(duration)));

        // Two seconds of the song: loud enough to hear, never clipping.
        constexpr int rate = 48000;
        // Two seconds of interleaved stereo: 2 × 48000 frames of two 16-bit samples each, 192000
        // samples in all.
        std::vector<qint16> pcm(2 * 2 * rate);
        QCOMPARE(openmpt_module_read_interleaved_stereo(m.get(), rate, 2 * rate, pcm.data()),
                 std::size_t(2 * rate));
        double energy = 0;
        int peak = 0;
        for (qint16 s : pcm) {
            energy += double(s) * s;
            peak = std::max(peak, std::abs(int(s)));
        }
        // RMS over every sample. Above 1000 of the 32767 full scale counts as audible, and a peak
        // under 32000 leaves room below clipping.
        const double rms = std::sqrt(energy / double(pcm.size()));
        QVERIFY2(rms > 1000, qPrintable(QString::number(rms)));
        QVERIFY2(peak < 32000, qPrintable(QString::number(peak)));
    }

    void playsStopsAndPlaysAgainFromTheStart()
    {
        const std::unique_ptr<MusicPlayer> loaded = loadedPlayer();
        QVERIFY(loaded);
        MusicPlayer &player = *loaded;
        player.loadSong(shippedModule());
        QVERIFY(player.hasSong());
        QVERIFY(!player.isPlaying());

        player.playSong();
        QVERIFY(player.isPlaying());
        QTRY_VERIFY_WITH_TIMEOUT(player.positionSeconds() > 1.5, 10000);

        player.stopSong();
        QVERIFY(!player.isPlaying());
        QVERIFY(player.hasSong());
        // The audio thread has let go: nothing more is rendered.
        const quint64 frames = player.framesPlayed();
        const double stoppedAt = player.positionSeconds();
        QTest::qWait(150);
        QCOMPARE(player.framesPlayed(), frames);
        QCOMPARE(player.positionSeconds(), stoppedAt);

        player.playSong();
        QVERIFY(player.isPlaying());
        // Well below where it stopped, with room for a busy machine.
        QVERIFY2(player.positionSeconds() < 1.0,
                 qPrintable(QString::number(player.positionSeconds())));
        QTRY_VERIFY_WITH_TIMEOUT(player.framesPlayed() > 0, 10000);

        // Playing while playing starts over too.
        QTRY_VERIFY_WITH_TIMEOUT(player.positionSeconds() > 1.5, 10000);
        player.playSong();
        QVERIFY(player.positionSeconds() < 1.0);

        // Freeing twice, then stopping and playing with no song loaded, must each pass without
        // effect.
        player.freeSong();
        QVERIFY(!player.hasSong());
        QVERIFY(!player.isPlaying());
        player.freeSong();
        player.stopSong();
        player.playSong(); // empty handle: silence, nothing opened
        QVERIFY(!player.isPlaying());
    }

    void loadKeepsTheSongItHasAndRefusesGarbage()
    {
        const std::unique_ptr<MusicPlayer> loaded = loadedPlayer();
        QVERIFY(loaded);
        MusicPlayer &player = *loaded;
        player.loadSong(QByteArray("this is no module at all"));
        // A buffer libopenmpt cannot read leaves no song, and playSong then starts nothing.
        QVERIFY(!player.hasSong());
        player.playSong();
        QVERIFY(!player.isPlaying());

        player.loadSong(shippedModule());
        QVERIFY(player.hasSong());
        player.playSong();
        QTRY_VERIFY_WITH_TIMEOUT(player.positionSeconds() > 0.2, 10000);
        player.loadSong(QByteArray("garbage")); // ignored while loaded
        QVERIFY(player.hasSong());
        QVERIFY(player.isPlaying());
    } // destroyed while playing: stops and frees on the way out

    void unknownDriverFallsBackToSilentDummy()
    {
        // The driver setting is saved, replaced by a name SDL does not know, and put back right
        // after playSong, so later cases see it as before.
        const QByteArray before = qgetenv("SDL_AUDIODRIVER");
        qputenv("SDL_AUDIODRIVER", "no-such-sound-driver");
        const std::unique_ptr<MusicPlayer> loaded = loadedPlayer();
        QVERIFY(loaded);
        MusicPlayer &player = *loaded;
        player.loadSong(shippedModule());
        player.playSong();
        if (before.isNull())
            qunsetenv("SDL_AUDIODRIVER");
        else
            qputenv("SDL_AUDIODRIVER", before);
        QVERIFY(player.isPlaying());
        // Frames keep coming, so playback went ahead with another driver instead of failing.
        QTRY_VERIFY_WITH_TIMEOUT(player.framesPlayed() > 4800, 10000);
        player.stopSong();
    }

    // The program looks for the module from its own folder, where the build
    // and the package put it; a missing or foreign module gives no player.
    void moduleStandsWhereTheProgramLooks()
    {
        // Both paths are made canonical, so the program's folder plus the relative module path
        // must end at the build's module file, with symlinks and .. steps followed.
        const QString fromProgram =
            QDir::cleanPath(QStringLiteral(VEXO_PROGRAM_DIR "/" VEXO_MUSIC_MODULE_RELATIVE));
        QCOMPARE(QFileInfo(fromProgram).canonicalFilePath(),
                 QFileInfo(QStringLiteral(VEXO_MUSIC_MODULE)).canonicalFilePath());
    }

    void missingOrForeignModuleGivesNoPlayer_data()
    {
        QTest::addColumn<QString>("path");
        // Three rows: a path that does not exist, an existing executable that is not a player
        // module, and an empty file.
        QTest::newRow("missing") << QStringLiteral("/nonexistent/vexo-music.so");
        QTest::newRow("no module") << QStringLiteral(VEXO_XM_GENERATOR);
        QTest::newRow("empty file") << QStringLiteral("empty.so");
    }
    void missingOrForeignModuleGivesNoPlayer()
    {
        QFETCH(QString, path);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // A relative name becomes an empty file created in the temporary folder; absolute paths
        // are used as given.
        if (!path.startsWith(QLatin1Char('/'))) {
            path = dir.filePath(path);
            QFile empty(path);
            QVERIFY(empty.open(QIODevice::WriteOnly));
        }
        SetMusicModulePath(path);
        QVERIFY(!LoadMusicPlayer());
        // The path is cleared afterwards, so a later case must set its own, as loadedPlayer does.
        SetMusicModulePath(QString());
    }
};

QTEST_GUILESS_MAIN(MusicTest)
#include "music_test.moc"
