// "vexo --convert" run as a user runs it from a shell: the real program with
// its embedded engine front and injector, the system's ffmpeg, clips made by
// the test, and real signals sent to it in the middle of a conversion.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs the built program (VEXO_PROGRAM) in its --convert mode as a child process, using clips that
// initTestCase makes with the system ffmpeg. It checks exit codes, the exact lines on standard
// output and standard error, the files left in the output folder, and what ffprobe reports about
// them. init gives each test a new HOME and output folder, so settings and outputs never carry
// over, while the clips in one temporary folder are shared. Helpers walk MP4 boxes and scan /proc
// for leftover processes. The signal and terminal tests go below QProcess, to kill, killpg and
// forkpty, so that process groups and a real tty are exercised.
struct Run
{
    // Stays -1 when the program did not end by exiting, e.g. it crashed or was killed; see vexo().
    int exitCode = -1;
    QString out;
    QString err;
};

// Points HOME at the per-test folder, so the program's settings land there, and fixes the language
// through LC_ALL. LANGUAGE is removed so a value inherited from the session cannot choose another
// language.
QProcessEnvironment environmentFor(const QString &home, const QString &language)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("LC_ALL", language);
    env.remove("LANGUAGE");
    return env;
}

// Synthetic 160×120 video at 10 fps plus a 440 Hz tone, encoded as MPEG-4 video and PCM audio. The
// result is true only for exit status 0; QProcess::execute gives -2 or -1 when ffmpeg cannot start
// or crashes.
bool makeClip(const QString &path, int seconds)
{
    const QString d = QString::number(seconds);
    return QProcess::execute("ffmpeg",
                             {"-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-f", "lavfi",
                              "-i", "testsrc2=size=160x120:rate=10:duration=" + d, "-f", "lavfi",
                              "-i", "sine=frequency=440:duration=" + d, "-c:v", "mpeg4", "-c:a",
                              "pcm_s16le", path}) == 0;
}

// The first video stream's width as bare text, e.g. "320". It is empty when ffprobe fails or has
// not finished within 30 s.
QString probeWidth(const QString &path)
{
    QProcess probe;
    probe.start("ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_entries",
                            "stream=width", "-of", "csv=p=0", path});
    probe.waitForFinished(30000);
    return QString::fromLatin1(probe.readAllStandardOutput()).trimmed();
}

// key=value of the stream or container entries ffprobe gives for `streams`.
QMap<QString, QString> probe(const QString &path, const QString &streams, const QString &entries)
{
    QProcess prober;
    prober.start("ffprobe", {"-v", "error", "-select_streams", streams, "-show_entries", entries,
                             "-of", "default=noprint_wrappers=1", path});
    prober.waitForFinished(30000);
    // Each line is split at its first '=' only, so a value that contains '=' stays whole. Lines
    // without '=' are ignored, and a repeated key keeps its last value.
    QMap<QString, QString> facts;
    for (const QString &line : QString::fromUtf8(prober.readAllStandardOutput()).split('\n'))
        if (line.contains('='))
            facts.insert(line.section('=', 0, 0), line.section('=', 1));
    return facts;
}

// The names of an MP4 file's top-level boxes, in file order.
QStringList mp4Boxes(const QByteArray &file)
{
    QStringList boxes;
    // Each box starts with a 32-bit big-endian size and a four-letter type; size 1 means a 64-bit
    // size follows. Bytes 00 00 00 20 f t y p give "ftyp" with size 32, so the next box starts 32
    // bytes on. A size below 8 stops the walk, including 0 and a 1 with no room for the long size,
    // so it never loops in place.
    for (qint64 at = 0; at + 8 <= file.size();) {
        const auto byte = [&](qint64 i) { return quint64(quint8(file[at + i])); };
        quint64 size = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
        if (size == 1 && at + 16 <= file.size()) {
            size = 0;
            for (int i = 8; i < 16; ++i)
                size = size << 8 | byte(i);
        }
        boxes << QString::fromLatin1(file.mid(at + 4, 4));
        if (size < 8)
            break;
        at += qint64(size);
    }
    return boxes;
}

// The processes whose command line names `text`: our children if any are left.
QStringList processesNaming(const QString &text)
{
    QStringList found;
    const QByteArray needle = text.toUtf8();
    // Numeric entries of /proc are processes. Their cmdline holds the arguments separated by NUL
    // bytes, shown here with spaces. Entries that cannot be read, such as processes that have just
    // ended, are skipped.
    for (const QString &pid : QDir("/proc").entryList(QDir::Dirs)) {
        if (pid.toInt() <= 0)
            continue;
        QFile cmdline("/proc/" + pid + "/cmdline");
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        const QByteArray words = cmdline.readAll();
        if (words.contains(needle))
            found << pid + ": " + QString::fromUtf8(words).replace(QChar(0), ' ');
    }
    return found;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    // An unreadable or missing file gives an empty array, so startsWith checks simply fail.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList lines(const QString &text)
{
    // Empty pieces are dropped, so a trailing newline or a blank line is never counted as a line.
    return text.split('\n', Qt::SkipEmptyParts);
}

} // namespace

class BatchCliTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void convertsOnAndReportsEachBadInput();
    void appliesPresetAndOptionFileInTheOrderGiven_data();
    void appliesPresetAndOptionFileInTheOrderGiven();
    void keepsOrReplacesAnExistingOutput();
    void convertsForBrowsersWithEachWebPreset_data();
    void convertsForBrowsersWithEachWebPreset();
    void convertsSeveralAtOnceInTheOrderGiven();
    void stopsCleanlyOnASignal_data();
    void stopsCleanlyOnASignal();
    void refusesCollidingOutputNamesBeforeRunning();
    void refusesAnOutputThatIsItsInputByAHardLink();
    void removesWhatAKilledRunLeft();
    void refusesBadUsage_data();
    void refusesBadUsage();
    void refusesANameThatIsNoText();
    void redrawsTheLineInPlaceOnATerminal_data();
    void redrawsTheLineInPlaceOnATerminal();
    void speaksFrenchWhenTheUserDoes();
    void printsHelpAndVersion();

private:
    Run vexo(const QStringList &args, const QString &language = "C.UTF-8");
    QString outPath(const QString &name) const { return m_out.filePath(name); }

    // Removed with everything in it when the test object is destroyed.
    QTemporaryDir m_dir;
    QString m_clipA, m_clipB, m_clipLong, m_clipLonger, m_clipMinute, m_broken;
    QString m_home;
    QDir m_out;
};

// Waits up to five minutes and then takes whatever output is there, so a hung program shows up as
// a failed comparison.
Run BatchCliTest::vexo(const QStringList &args, const QString &language)
{
    QProcess process;
    process.setProcessEnvironment(environmentFor(m_home, language));
    process.start(VEXO_PROGRAM, args);
    process.waitForFinished(300000);
    // Where the asked locale is not generated (a minimal system), Qt 6.8 says
    // so on standard error before the program runs; those lines are not ours.
    QString err = QString::fromUtf8(process.readAllStandardError());
    // With MultilineOption, ^ matches at the start of any line; with DotMatchesEverythingOption,
    // the lazy .*? can cross newlines but stops at the first "for more information." line.
    err.remove(QRegularExpression(
        QStringLiteral("^Detected locale \"C\".*?for more information\\.\n"),
        QRegularExpression::MultilineOption | QRegularExpression::DotMatchesEverythingOption));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), err};
}

void BatchCliTest::initTestCase()
{
    // The clip names test paths with a space and non-ASCII letters; the 400-s clip lasts long
    // enough to be stopped midway, and the 60-s one long enough to overlap the short ones. The
    // broken clip is 4096 'z' bytes, which ffmpeg cannot decode.
    QVERIFY(m_dir.isValid());
    QDir(m_dir.path()).mkpath("clips/sub dir");
    m_clipA = m_dir.filePath("clips/one.avi");
    m_clipB = m_dir.filePath("clips/sub dir/deux été.mov");
    m_clipLong = m_dir.filePath("clips/long.avi");
    m_clipLonger = m_dir.filePath("clips/long2.avi");
    m_clipMinute = m_dir.filePath("clips/minute.avi");
    m_broken = m_dir.filePath("clips/broken.avi");
    QVERIFY(makeClip(m_clipA, 1));
    QVERIFY(makeClip(m_clipB, 1));
    QVERIFY(makeClip(m_clipLong, 400));
    QVERIFY(makeClip(m_clipMinute, 60));
    // A second long input to stop, under its own name.
    QCOMPARE(::link(QFile::encodeName(m_clipLong).constData(),
                    QFile::encodeName(m_clipLonger).constData()),
             0);
    QFile broken(m_broken);
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write(QByteArray(4096, 'z'));
}

// init runs before every test and every data row, and the static counter never resets, so home1,
// out1, home2 and so on never repeat within a run.
void BatchCliTest::init()
{
    // A fresh home and output folder for each test.
    static int round = 0;
    ++round;
    m_home = m_dir.filePath(QString("home%1").arg(round));
    QDir().mkpath(m_home);
    m_out.setPath(m_dir.filePath(QString("out%1").arg(round)));
    QDir().mkpath(m_out.path());
}

void BatchCliTest::convertsOnAndReportsEachBadInput()
{
    const QString missing = m_dir.filePath("clips/missing.avi");
    const QString folder = m_dir.filePath("clips/sub dir");
    // Five inputs in order: good, undecodable, missing, a folder, good. Each is numbered by its
    // position, and some failures with some successes give exit code 1.
    const Run run = vexo(
        {"--convert", "--output-dir", m_out.path(), m_clipA, m_broken, missing, folder, m_clipB});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(contents(outPath("one.flv")).startsWith("FLV"));
    QVERIFY(contents(outPath("deux été.flv")).startsWith("FLV"));
    QVERIFY(!QFileInfo::exists(outPath("broken.flv")));
    // Nothing half-written is left beside the outputs.
    QCOMPARE(m_out.entryList(QDir::Files | QDir::Hidden), QStringList({"deux été.flv", "one.flv"}));

    // One line for each bad input, on standard error.
    const QStringList problems = lines(run.err);
    QCOMPARE(problems.size(), 3);
    // The real cause: the tool, how it ended, its first error line.
    QVERIFY2(problems[0].startsWith("[2/5] broken.avi  failed: ffmpeg failed (exit status 1): ") &&
                 problems[0].contains("Invalid data"),
             qPrintable(problems[0]));
    QCOMPARE(problems[1], QString("[3/5] missing.avi  failed: no such file"));
    QCOMPARE(problems[2], QString("[4/5] sub dir  failed: it is a folder, not a file"));

    // Off a terminal: the file's name, the front's own progress lines after it, the outcome.
    const QStringList report = lines(run.out);
    // On standard output the first line names the first file alone, before any of its progress.
    QCOMPARE(report.first(), QString("[1/5] one.avi"));
    QVERIFY(
        !report.filter(QRegularExpression("^\\[1/5\\] one\\.avi  progress percent=\\d")).isEmpty());
    QVERIFY(report.contains("[1/5] one.avi  progress end"));
    // No progress line appears without the file label in front of it.
    QVERIFY(report.filter(QRegularExpression("^progress")).isEmpty());
    // The text in parentheses is copied from the report itself, so only the part before it is
    // matched exactly.
    QVERIFY(report.contains("[1/5] one.avi  converted: " + outPath("one.flv") + " (" +
                            report.filter("one.flv (").first().section('(', 1)));
    QVERIFY(report.last().startsWith("Converted: 2   Skipped: 0   Failed: 3   Total time: 0:"));
}

void BatchCliTest::appliesPresetAndOptionFileInTheOrderGiven_data()
{
    // The later source wins: a preset followed by the option file gives the file's 240 px, and the
    // option file followed by the preset gives the preset's 640 px.
    QTest::addColumn<bool>("presetFirst");
    QTest::addColumn<QString>("width");
    QTest::newRow("preset, then option file") << true << "240";
    QTest::newRow("option file, then preset") << false << "640";
}

void BatchCliTest::appliesPresetAndOptionFileInTheOrderGiven()
{
    QFETCH(bool, presetFirst);
    QFETCH(QString, width);

    const QString ini = m_dir.filePath("size.ini");
    QFile file(ini);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Windows-style CRLF line endings; the program must read them.
    file.write("[Vexo]\r\nVideoSize=240x180\r\nVideoFramerate=10\r\nVideoBitrate=96\r\n"
               "AudioBitrate=32\r\nAudioSampling=22050\r\nAudioChannel=1 (mono)\r\n"
               "EditVolume=256\r\nComboAspect=4:3\r\n");
    file.close();
    const QStringList preset{"--preset", "DivX"};
    const QStringList options{"--options", ini};
    // --verbose shows the command lines: the window's option string, then the injector.
    const Run run =
        vexo(QStringList{"--convert", "--verbose"} +
             (presetFirst ? preset + options : options + preset) + QStringList{m_clipA});
    QCOMPARE(run.exitCode, 0);
    // Without --output-dir the output goes to HOME, here the per-test folder.
    QCOMPARE(probeWidth(m_home + "/one.flv"), width);
    const QString size = width == "240" ? " -s 240x180 -r 10 -b 96 " : " -s 640x480 -r 30 -b 1000 ";
    QVERIFY2(run.out.contains(size), qPrintable(run.out));
    // The injector must be run on the output file, which it is given as both of its path
    // arguments.
    QVERIFY(
        run.out.contains(QRegularExpression("/tagstamp\" \"[^\"]*/one.flv\" \"[^\"]*/one.flv\"")));
}

void BatchCliTest::keepsOrReplacesAnExistingOutput()
{
    const QString existing = outPath("one.flv");
    QFile file(existing);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("keep me");
    file.close();

    // Without --overwrite the existing file keeps its bytes, that input counts as skipped, and the
    // run exits with 1 while the other file still converts.
    Run run = vexo({"--convert", "--output-dir", m_out.path(), m_clipA, m_clipB});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(contents(existing), QByteArray("keep me"));
    QCOMPARE(run.err.trimmed(),
             "[1/2] one.avi  skipped: " + existing + " already exists (--overwrite replaces it)");
    QVERIFY(run.out.contains("Converted: 1   Skipped: 1   Failed: 0"));

    run = vexo({"--convert", "--quiet", "--overwrite", "--output-dir", m_out.path(), m_clipA});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(contents(existing).startsWith("FLV"));
    // Quiet: nothing to say when all went well.
    QCOMPARE(run.out, QString());
    QCOMPARE(run.err, QString());
}

void BatchCliTest::convertsForBrowsersWithEachWebPreset_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("options"); // in the option string the window would build
    QTest::addColumn<QString>("videoCodec");
    QTest::addColumn<QString>("audioCodec");
    // The option column is matched followed by a space and a quote, i.e. as the whole option
    // string just before the first quoted path.
    QTest::newRow("MP4") << "HTML5 MP4 720p"
                         << "one.mp4"
                         << " -s 1280x720 -b 3000 -hq -deinterlace -vcodec h264 -movflags "
                            "+faststart -ab 128 -ar 44100 -ac 2"
                         << "h264"
                         << "aac";
    QTest::newRow("WebM") << "HTML5 WebM 720p"
                          << "one.webm"
                          << " -s 1280x720 -b 1024 -hq -deinterlace -vcodec vp9 -ab 128 -ar "
                             "48000 -ac 2"
                          << "vp9"
                          << "opus";
}

void BatchCliTest::convertsForBrowsersWithEachWebPreset()
{
    QFETCH(QString, preset);
    QFETCH(QString, output);
    QFETCH(QString, options);
    QFETCH(QString, videoCodec);
    QFETCH(QString, audioCodec);
    const Run run =
        vexo({"--convert", "--verbose", "--preset", preset, "--output-dir", m_out.path(), m_clipA});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains(options + " \""), qPrintable(run.out));
    // The type's "MetaData" is the engine's option, not the injector.
    QVERIFY(!run.out.contains("tagstamp"));
    const QString path = outPath(output);
    const auto video = probe(path, "v:0", "stream=codec_name,pix_fmt,width,height");
    QCOMPARE(video.value("codec_name"), videoCodec);
    QCOMPARE(video.value("pix_fmt"), QString("yuv420p"));
    // Both presets must give 1280×720 from a 160×120 source, and the duration must stay within 0.1
    // s of the one-second clip.
    QCOMPARE(video.value("width") + "x" + video.value("height"), QString("1280x720"));
    QCOMPARE(probe(path, "a:0", "stream=codec_name").value("codec_name"), audioCodec);
    const double seconds = probe(path, "v:0", "format=duration").value("duration").toDouble();
    QVERIFY2(qAbs(seconds - 1.0) < 0.1, qPrintable(QString::number(seconds)));
    if (videoCodec == "h264") {
        // The index first, so that playback starts before the download ends.
        const QStringList boxes = mp4Boxes(contents(path));
        QVERIFY2(boxes.contains("moov") && boxes.contains("mdat") &&
                     boxes.indexOf("moov") < boxes.indexOf("mdat"),
                 qPrintable(boxes.join(' ')));
    }
    // Only the output is left in the folder, with no hidden temporary file beside it.
    QCOMPARE(m_out.entryList(QDir::Files | QDir::Hidden), QStringList{output});
}

void BatchCliTest::convertsSeveralAtOnceInTheOrderGiven()
{
    // The 60-s clip goes first, so with two jobs the short ones start while it is still running.
    // Every output is 320 px wide, though the clips are 160 px.
    const Run run = vexo(
        {"--convert", "--jobs", "2", "--output-dir", m_out.path(), m_clipMinute, m_clipA, m_clipB});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    for (const QString name : {"minute.flv", "one.flv", "deux été.flv"}) {
        QVERIFY2(contents(outPath(name)).startsWith("FLV"), qPrintable(name));
        QCOMPARE(probeWidth(outPath(name)), QString("320"));
    }
    QCOMPARE(m_out.entryList(QDir::Files | QDir::Hidden),
             QStringList({"deux été.flv", "minute.flv", "one.flv"}));

    const QStringList report = lines(run.out);
    // Index of the first line that starts with the given text, or -1. The first check requires the
    // line to exist before its position is compared.
    const auto at = [&report](const QString &start) {
        for (qsizetype i = 0; i < report.size(); ++i)
            if (report[i].startsWith(start))
                return i;
        return qsizetype(-1);
    };
    // The second file started while the first ran...
    QVERIFY2(at("[2/3] one.avi") >= 0 && at("[2/3] one.avi") < at("[1/3] minute.avi  converted"),
             qPrintable(run.out));
    // ...and the outcomes and the summary come in the order given, whichever ended first.
    QVERIFY2(at("[1/3] minute.avi  converted: ") < at("[2/3] one.avi  converted: ") &&
                 at("[2/3] one.avi  converted: ") < at("[3/3] deux été.mov  converted: "),
             qPrintable(run.out));
    QVERIFY(report.last().startsWith("Converted: 3   Skipped: 0   Failed: 0   Total time: 0:"));
    // Each progress line says whose it is.
    for (const QString &line : report.filter("progress "))
        QVERIFY2(line.contains(QRegularExpression("^\\[[123]/3\\] [^ ]+( été\\.mov)?  progress ")),
                 qPrintable(line));
}

void BatchCliTest::stopsCleanlyOnASignal_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("toGroup");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("jobs");
    // Ctrl-C reaches every process of the terminal's foreground group at once.
    QTest::newRow("Ctrl-C, one at a time") << int(SIGINT) << true << 130 << 1;
    QTest::newRow("SIGTERM, one at a time") << int(SIGTERM) << false << 143 << 1;
    QTest::newRow("Ctrl-C, two at once") << int(SIGINT) << true << 130 << 2;
    QTest::newRow("SIGTERM, two at once") << int(SIGTERM) << false << 143 << 2;
}

void BatchCliTest::stopsCleanlyOnASignal()
{
    QFETCH(int, signal);
    QFETCH(bool, toGroup);
    QFETCH(int, exitCode);
    QFETCH(int, jobs);

    // The long clip's output exists already and must survive: it is replaced only when done.
    const QString existing = outPath("long.flv");
    QFile file(existing);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("older output");
    file.close();

    // One at a time: the first file is done, the long one runs, the last waits. Two at once:
    // the first file is done and both long ones run when the signal comes.
    QStringList inputs{m_clipA, m_clipLong, m_clipB};
    QStringList running{"long.avi"};
    // With two jobs long2.avi is inserted third, so one.avi is [1/4], long.avi [2/4], long2.avi
    // [3/4] and deux été.mov [4/4]. Each running[i] sits at position i + 2.
    if (jobs > 1) {
        inputs.insert(2, m_clipLonger);
        running << "long2.avi";
    }
    const QString count = QString::number(inputs.size());
    // A separate TMPDIR for each row, so whatever the program leaves there can be found by listing
    // the folder.
    const QString tmp = m_dir.filePath("tmp" + QString::number(jobs) + QString::number(signal));
    QVERIFY(QDir().mkpath(tmp));
    QProcess process;
    QProcessEnvironment env = environmentFor(m_home, "C.UTF-8");
    env.insert("TMPDIR", tmp);
    process.setProcessEnvironment(env);
    // Runs in the child before exec. setpgid(0, 0) makes the program lead its own process group,
    // so killpg(pid) reaches it and its children without reaching the test.
    process.setChildProcessModifier([] { setpgid(0, 0); });
    process.start(VEXO_PROGRAM, QStringList{"--convert", "--jobs", QString::number(jobs),
                                            "--overwrite", "--output-dir", m_out.path()} +
                                    inputs);
    QVERIFY(process.waitForStarted());
    QString out;
    QElapsedTimer clock;
    clock.start();
    // Wait until every long clip is well under way: a progress line with a percentage
    // after its name (the first ones may come before the engine knows the duration), and
    // the first file done.
    const auto underWay = [&] {
        if (!out.contains("[1/" + count + "] one.avi  converted"))
            return false;
        for (qsizetype i = 0; i < running.size(); ++i) {
            const QString label = QString("[%1/%2] %3").arg(i + 2).arg(count, running[i]);
            if (!out.contains(QRegularExpression(QRegularExpression::escape(label) +
                                                 "  progress percent=\\d")))
                return false;
        }
        return true;
    };
    // Polls in 200-ms waits and fails if two minutes pass or the program stops before the long
    // clips are under way.
    while (!underWay()) {
        QVERIFY2(clock.elapsed() < 120000, qPrintable(out));
        QVERIFY2(process.state() == QProcess::Running, qPrintable(out));
        process.waitForReadyRead(200);
        out += QString::fromUtf8(process.readAllStandardOutput());
    }
    const pid_t pid = pid_t(process.processId());
    // Both calls return 0 on success; the group is named by the program's pid because it leads
    // that group.
    QCOMPARE(toGroup ? killpg(pid, signal) : kill(pid, signal), 0);
    QVERIFY(process.waitForFinished(30000));
    out += QString::fromUtf8(process.readAllStandardOutput());
    const QString err = QString::fromUtf8(process.readAllStandardError());

    // A normal exit with the shell code shows the program caught the signal and ended by itself,
    // rather than being killed by it.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);
    // No engine, front or injector left running, and no temporary file left.
    QCOMPARE(processesNaming(m_out.path()), QStringList());
    QCOMPARE(QDir(tmp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
    QVERIFY(contents(outPath("one.flv")).startsWith("FLV"));
    // The replaced output survives because the run stopped before it finished; long.flv in the
    // listing is this older file.
    QCOMPARE(contents(existing), QByteArray("older output"));
    QCOMPARE(m_out.entryList(QDir::Files | QDir::Hidden), QStringList({"long.flv", "one.flv"}));
    // Every file that was running reports "stopped, not converted", and the file that never
    // started reports "not done", in input order.
    QStringList problems;
    for (qsizetype i = 0; i < running.size(); ++i)
        problems << QString("[%1/%2] %3  stopped, not converted").arg(i + 2).arg(count, running[i]);
    problems << "[" + count + "/" + count + "] deux été.mov  not done";
    QCOMPARE(lines(err), problems);
    // The summary's "Not done" counts the stopped files plus the one that never started: 2 with
    // one job, 3 with two.
    QVERIFY2(lines(out).last().startsWith(QString("Converted: 1   Skipped: 0   Failed: 0   Not "
                                                  "done: %1   Total time: ")
                                              .arg(running.size() + 1)),
             qPrintable(out));
}

void BatchCliTest::refusesCollidingOutputNamesBeforeRunning()
{
    // A copy named one.mp4 in another folder maps to the same one.flv. The refusal happens before
    // anything runs: exit 2 and an empty output folder. The copy is removed straight after the
    // run, before any check can return early.
    const QString other = m_dir.filePath("clips/sub dir/one.mp4");
    QVERIFY(QFile::copy(m_clipA, other));
    const Run run = vexo({"--convert", "--output-dir", m_out.path(), m_clipA, m_clipB, other});
    QFile::remove(other);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QString());
    QCOMPARE(lines(run.err), QStringList({"vexo: " + m_clipA + " and " + other +
                                          " would both be converted to " + outPath("one.flv")}));
    QCOMPARE(m_out.entryList(QDir::Files | QDir::Hidden), QStringList());
}

void BatchCliTest::refusesAnOutputThatIsItsInputByAHardLink()
{
    // The output path is a hard link to the input, so converting would overwrite the input. Even
    // with --overwrite it must be refused with exit 2, leaving the bytes unchanged.
    const QString input = m_dir.filePath("clips/linked.flv");
    QVERIFY(QFile::copy(m_clipA, input));
    const QString output = outPath("linked.flv");
    QCOMPARE(::link(QFile::encodeName(input).constData(), QFile::encodeName(output).constData()),
             0);
    const QByteArray before = contents(input);
    const Run run = vexo({"--convert", "--overwrite", "--output-dir", m_out.path(), input});
    QFile::remove(input);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(lines(run.err), QStringList({"vexo: " + input + " would be converted to " + output +
                                          ", which is also a file to convert"}));
    QCOMPARE(contents(output), before);
}

void BatchCliTest::removesWhatAKilledRunLeft()
{
    QTemporaryDir tmp;
    // A child that exits at once and is reaped gives a pid whose process has ended. The folder
    // named after it, with mode 0700 and empty tool files, must be removed by the next run, which
    // leaves TMPDIR empty.
    const pid_t dead = fork();
    if (dead == 0)
        _exit(0);
    QCOMPARE(waitpid(dead, nullptr, 0), dead);
    // A killed run's private folder with the tools in it.
    const QString stale = tmp.filePath(QString("vexo-%1-Qw3rty").arg(dead));
    QVERIFY(QDir().mkdir(stale));
    QVERIFY(QFile::setPermissions(stale, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ExeOwner));
    for (const char *name : {"ffmpeg", "tagstamp"}) {
        QFile tool(QDir(stale).filePath(name));
        QVERIFY(tool.open(QIODevice::WriteOnly));
    }
    QProcess process;
    QProcessEnvironment env = environmentFor(m_home, "C.UTF-8");
    env.insert("TMPDIR", tmp.path());
    process.setProcessEnvironment(env);
    process.start(VEXO_PROGRAM, {"--convert", "--quiet", "--output-dir", m_out.path(), m_clipA});
    QVERIFY(process.waitForFinished(120000));
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
}

void BatchCliTest::refusesBadUsage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    // "CLIP" stands for the real clip path and is replaced in both the arguments and the message.
    // A message ending in "(" is matched only up to there; the program's explanation follows.
    QTest::newRow("unknown option")
        << QStringList{"--convert", "--fast", "CLIP"} << "unknown option: --fast";
    QTest::newRow("unknown preset") << QStringList{"--convert", "--preset", "Youtube HQ", "CLIP"}
                                    << "unknown preset: Youtube HQ (";
    QTest::newRow("unreadable option file")
        << QStringList{"--convert", "--options", "/nonexistent/my.ini", "CLIP"}
        << "cannot read the option file /nonexistent/my.ini (";
    QTest::newRow("no files") << QStringList{"--convert", "--overwrite"} << "no files to convert";
    QTest::newRow("missing value")
        << QStringList{"--convert", "CLIP", "--preset"} << "option --preset needs a value";
    QTest::newRow("batch option without --convert")
        << QStringList{"--preset", "DivX", "CLIP"} << "option --preset goes only with --convert";
    QTest::newRow("no files at once") << QStringList{"--convert", "--jobs", "0", "CLIP"}
                                      << "option --jobs takes a number from 1 to 32, not '0'";
    QTest::newRow("a job count that is no number")
        << QStringList{"--convert", "--jobs=two", "CLIP"}
        << "option --jobs takes a number from 1 to 32, not 'two'";
    QTest::newRow("no output folder")
        << QStringList{"--convert", "--output-dir", "/nonexistent/out", "CLIP"}
        << "the output folder does not exist: /nonexistent/out";
    QTest::newRow("output folder is a file")
        << QStringList{"--convert", "--output-dir", "CLIP", "CLIP"}
        << "the output folder is not a folder: CLIP";
}

void BatchCliTest::refusesBadUsage()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    args.replaceInStrings("CLIP", m_clipA);
    message.replace("CLIP", m_clipA);

    const Run run = vexo(args);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QString());
    const QStringList err = lines(run.err);
    QCOMPARE(err.size(), 2);
    QVERIFY2(err[0].startsWith("vexo: " + message), qPrintable(err[0]));
    QCOMPARE(err[1], QString("Try 'vexo --help'."));
    // A refused run writes no file into HOME.
    QCOMPARE(QDir(m_home).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// Qt's file names are text: a name of other bytes would be reported missing.
void BatchCliTest::refusesANameThatIsNoText()
{
    // The name ends in two bytes that are not valid UTF-8, as the expected message says. O_EXCL
    // makes the call fail if the name already exists.
    const QByteArray name = QFile::encodeName(m_dir.path()) + "/bad\xe9\xff.avi";
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    QVERIFY(fd >= 0);
    ::close(fd);
    // Qt cannot see the file, so the temporary folder cannot remove it.
    const auto removeFile = qScopeGuard([&name] { ::unlink(name.constData()); });
    QProcess process;
    process.setProcessEnvironment(environmentFor(m_home, "C.UTF-8"));
    // Only a shell hands the program those bytes: QProcess passes text.
    process.start("/bin/sh", {"-c", "exec \"$0\" --convert \"$1$(printf '\\351\\377').avi\"",
                              VEXO_PROGRAM, m_dir.filePath("bad")});
    QVERIFY(process.waitForFinished(60000));
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QCOMPARE(process.exitCode(), 2);
    // Each byte that is not UTF-8 shows up as U+FFFD in the message.
    QVERIFY2(err.startsWith("vexo: cannot open " + m_dir.filePath("bad\uFFFD\uFFFD.avi") +
                            ": its name is not UTF-8 text"),
             qPrintable(err));
    // The file must still be there: the program refuses the name without touching the file.
    QVERIFY(::access(name.constData(), F_OK) == 0);
    QCOMPARE(QDir(m_home).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void BatchCliTest::redrawsTheLineInPlaceOnATerminal_data()
{
    QTest::addColumn<int>("jobs");
    QTest::newRow("one at a time") << 1;
    QTest::newRow("two at once") << 2;
}

void BatchCliTest::redrawsTheLineInPlaceOnATerminal()
{
    QFETCH(int, jobs);
    // Every argument is prepared as bytes before the fork, so the child only calls setenv, execl
    // and _exit.
    QByteArray jobCount = QByteArray::number(jobs);
    QByteArray minute = m_clipMinute.toLocal8Bit();
    QByteArray argv0 = VEXO_PROGRAM;
    QByteArray out = m_out.path().toLocal8Bit();
    QByteArray clip = m_clipA.toLocal8Bit();
    QByteArray home = m_home.toLocal8Bit();
    int master = -1;
    winsize size{};
    size.ws_col = 100;
    size.ws_row = 30;
    // forkpty gives the program a pseudo-terminal 100 columns by 30 rows as its standard streams,
    // so it takes its terminal path. _exit(127) ends the child if exec fails, without running the
    // test's own cleanup there.
    const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    QVERIFY(pid >= 0);
    if (pid == 0) {
        setenv("HOME", home.constData(), 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        if (jobs == 1)
            execl(argv0.constData(), argv0.constData(), "--convert", "--jobs", "1", "--output-dir",
                  out.constData(), clip.constData(), static_cast<char *>(nullptr));
        else
            execl(argv0.constData(), argv0.constData(), "--convert", "--jobs", jobCount.constData(),
                  "--output-dir", out.constData(), minute.constData(), clip.constData(),
                  static_cast<char *>(nullptr));
        _exit(127);
    }
    QByteArray screen;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(master, buffer, sizeof buffer);
        if (got <= 0)
            break; // EIO once the program has ended
        screen.append(buffer, got);
    }
    close(master);
    int status = 0;
    QCOMPARE(waitpid(pid, &status, 0), pid);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    const QString text = QString::fromUtf8(screen);
    // On a terminal the raw progress lines are replaced by a drawn percentage.
    QVERIFY(!text.contains("progress percent="));
    if (jobs == 1) {
        // \r returns to the start of the line, and the ANSI \x1b[K clears what is left of an
        // older, longer line after the percentage.
        QVERIFY2(text.contains(QRegularExpression("\r\\[1/1\\] one\\.avi  \\d+ %.*\x1b\\[K")),
                 qPrintable(text));
        QVERIFY(text.contains("\r\x1b[K[1/1] one.avi  converted: " + outPath("one.flv")));
        QVERIFY(text.contains("Converted: 1   Skipped: 0   Failed: 0"));
        return;
    }
    // Both running files have a line, one under the other (the terminal ends lines with
    // \r\n), redrawn from the first one up.
    QVERIFY2(text.contains(QRegularExpression("\\[1/2\\] minute\\.avi[^\n]*\x1b\\[K\r?\n"
                                              "\\[2/2\\] one\\.avi")),
             qPrintable(text));
    // \x1b[1A moves the cursor up one line, so the lower line is drawn first and then the one
    // above it.
    QVERIFY2(text.contains("\r\x1b[1A"), qPrintable(text));
    QVERIFY(text.contains("[1/2] minute.avi  converted: " + outPath("minute.flv")));
    QVERIFY(text.contains("[2/2] one.avi  converted: " + outPath("one.flv")));
    QVERIFY(text.contains("Converted: 2   Skipped: 0   Failed: 0"));
}

void BatchCliTest::speaksFrenchWhenTheUserDoes()
{
    // Under a French locale both the outcome lines and the summary come out in French.
    Run run = vexo({"--convert", "--output-dir", m_out.path(), m_clipA, m_dir.filePath("x.avi")},
                   "fr_FR.UTF-8");
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err.trimmed(), QString("[2/2] x.avi  échec : fichier introuvable"));
    QVERIFY(run.out.contains("[1/2] one.avi  converti : "));
    QVERIFY(run.out.contains("Convertis : 1   Ignorés : 0   Echecs : 1   Durée totale : 0:"));

    // An option file saved in French speaks French in an English session too.
    const QString ini = m_dir.filePath("french.ini");
    QFile file(ini);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Vexo]\r\nVideoSize=320x240\r\nVideoFramerate=30\r\nVideoBitrate=250\r\n"
               "AudioBitrate=64\r\nAudioSampling=22050\r\nAudioChannel=1 (mono)\r\n"
               "EditVolume=256\r\nComboAspect=4:3\r\nfrench=1\r\n");
    file.close();
    // The earlier run already made one.flv, so this run skips it and exits with 1, and the option
    // file's french=1 turns the message French in a C.UTF-8 session.
    run = vexo({"--convert", "--options", ini, "--output-dir", m_out.path(), m_clipA});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.err.contains("ignoré : " + outPath("one.flv") + " existe déjà"));

    // Another French locale also gets French text, including French quotation marks in the hint.
    run = vexo({"--convert", "--bogus"}, "fr_CA.UTF-8");
    QCOMPARE(run.err, QString("vexo: option inconnue : --bogus\nEssayez « vexo --help ».\n"));
}

void BatchCliTest::printsHelpAndVersion()
{
    Run run = vexo({"--help"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.startsWith("Usage:\n  vexo [FILE]"));
    QVERIFY(run.out.contains("--preset NAME"));
    // The default job count is printed from the machine's processor count, so only its being a
    // number is checked.
    QVERIFY(run.out.contains(
        QRegularExpression("--jobs N +convert N files at once, 1 to 32 "
                           "\\(default: one per\n +processor core, \\d+ here\\)")));
    run = vexo({"--version"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QString("Vexo VOV Ozezeze 2.6\n"));
    run = vexo({"-h"}, "fr_FR.UTF-8");
    QVERIFY(run.out.startsWith("Utilisation :"));
}

QTEST_GUILESS_MAIN(BatchCliTest)
#include "batch_cli_test.moc"
