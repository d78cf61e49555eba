/*
 * Runs one export as a chain of child processes on the event loop. start probes the video;
 * onChildFinished then parses the facts and calls takePoster; once the poster exists, writePage
 * builds the page with an EmbedCodeEditor set to HTML5. m_step says which child is running and is
 * Idle between exports. Every path ends in one finished signal, through finish on failure or
 * writePage on success. One timer bounds each child, and stopChild ends a child whose result is no
 * longer wanted.
 */
#include "core/web/html5_export.h"

#include "core/items/embedded_items.h"
#include "core/output/output_names.h"
#include "core/platform/child_lifetime.h"
#include "core/temp/private_folder.h"
#include "core/web/embed_code.h"
#include "core/web/player_export.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace vexo {

namespace {

// How long stopChild waits after terminate, and again after kill.
constexpr int kStopGraceMs = 2000;

bool isProgram(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

} // namespace

QString FindProbeProgram()
{
    // The engine front's own rule, so that both read the video with the same ffmpeg.
    QString engine = qEnvironmentVariable("VEXO_FFMPEG");
    if (engine.isEmpty())
        engine = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (!engine.isEmpty()) {
        // Both the path as given and its canonical form are tried, so an ffprobe beside the real
        // file behind a link is found. A bare name, whose folder would be the working folder, is
        // skipped, as is the empty canonical path of a missing file.
        for (const QString &path : {engine, QFileInfo(engine).canonicalFilePath()}) {
            const QString beside = QFileInfo(path).dir().filePath(QStringLiteral("ffprobe"));
            if (!path.isEmpty() && path.contains(QLatin1Char('/')) && isProgram(beside))
                return beside;
        }
    }
    return QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
}

Html5PageExport::Html5PageExport(PrivateFolder &tempDir, QObject *parent)
    : QObject(parent), m_tempDir(tempDir)
{
    // The timer restarts with each child. On expiry the running child is stopped and its step
    // fails as a failed run would.
    m_timeLimit.setSingleShot(true);
    m_timeLimit.setInterval(kChildTimeLimitMs);
    connect(&m_timeLimit, &QTimer::timeout, this, [this] {
        stopChild();
        onChildFinished(false);
    });
}

Html5PageExport::~Html5PageExport()
{
    stopChild();
}

void Html5PageExport::start(const Html5PageRequest &request)
{
    if (isRunning())
        return;
    m_request = request;
    // Facts from an earlier export must not carry into this one.
    m_facts = {};
    const QString prober = FindProbeProgram();
    if (prober.isEmpty()) {
        finish({MessageId::WebPageNoProber, {}});
        return;
    }
    // "file:" keeps a name that looks like an address or an option a name.
    runChild(Step::Probing, prober,
             {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
              QStringLiteral("v:0"), QStringLiteral("-show_entries"),
              QStringLiteral("stream=width,height,sample_aspect_ratio:format=duration"),
              QStringLiteral("-of"), QStringLiteral("default=noprint_wrappers=1"),
              QStringLiteral("file:") + request.video});
}

void Html5PageExport::runChild(Step step, const QString &program, const QStringList &arguments)
{
    m_step = step;
    m_child = std::make_unique<QProcess>();
    // The engine reads no answer from us; its progress and notes are not needed here.
    m_child->setStandardInputFile(QProcess::nullDevice());
    // Standard output is kept only while probing, where onChildFinished reads the facts from it.
    if (step == Step::TakingPoster)
        m_child->setStandardOutputFile(QProcess::nullDevice());
    m_child->setStandardErrorFile(QProcess::nullDevice());
    EndWithParent(*m_child);
    connect(m_child.get(), &QProcess::finished, this, [this](int code, QProcess::ExitStatus how) {
        onChildFinished(how == QProcess::NormalExit && code == 0);
    });
    connect(m_child.get(), &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // A child that fails to start emits no finished, so this error alone ends the step; a
        // crash still arrives through finished with a failing status.
        if (error == QProcess::FailedToStart)
            onChildFinished(false);
    });
    m_timeLimit.start();
    m_child->start(program, arguments);
}

void Html5PageExport::stopChild()
{
    m_timeLimit.stop();
    if (!m_child)
        return;
    // Disconnected first, so the child's finished cannot reach onChildFinished while it is being
    // stopped.
    m_child->disconnect(this);
    // Asked to end first, so that the engine removes what it was writing.
    if (m_child->state() != QProcess::NotRunning) {
        m_child->terminate();
        if (!m_child->waitForFinished(kStopGraceMs)) {
            m_child->kill();
            m_child->waitForFinished(kStopGraceMs);
        }
    }
}

void Html5PageExport::onChildFinished(bool ok)
{
    m_timeLimit.stop();
    // The child may be the sender of the signal that got us here.
    QProcess *child = m_child.release();
    const QByteArray output =
        child && m_step == Step::Probing ? child->readAllStandardOutput() : QByteArray();
    if (child) {
        child->disconnect(this);
        child->deleteLater();
    }
    if (m_step == Step::Probing) {
        const std::optional<VideoFacts> facts =
            ok ? ParseVideoFacts(QString::fromUtf8(output)) : std::nullopt;
        if (!facts) {
            finish({MessageId::WebPageNoPicture, {m_request.video}});
            return;
        }
        m_facts = *facts;
        takePoster();
    } else if (m_step == Step::TakingPoster) {
        const QFileInfo poster(PosterNameFor(m_request.video));
        // A zero-byte file counts as no poster, even after a clean exit.
        if (!ok || !poster.isFile() || poster.size() == 0) {
            finish({MessageId::WebPageNoPoster, {m_request.video}});
            return;
        }
        writePage();
    }
}

void Html5PageExport::takePoster()
{
    // The engine is written into the private folder before each poster; a failure there ends the
    // export with that failure's message.
    const Result<QString> folder = m_tempDir.path();
    const Result<QString> engine =
        folder ? ExtractEmbeddedItem(QStringLiteral("EXEFILE"), QStringLiteral("ffmpeg"),
                                     folder.value())
               : Result<QString>(Failure(folder.error()));
    if (!engine) {
        finish(engine.error());
        return;
    }
    // In the engine's own dialect: -y because the window has asked already; the engine writes
    // a new file beside the old and renames it into place.
    runChild(Step::TakingPoster, engine.value(),
             {QStringLiteral("-y"), QStringLiteral("-ss"), PosterOffset(m_facts),
              QStringLiteral("-i"), m_request.video, QStringLiteral("-an"), QStringLiteral("-s"),
              SizeText(m_facts), QStringLiteral("-frames:v"), QStringLiteral("1"),
              QStringLiteral("-q:v"), QStringLiteral("3"), QStringLiteral("-update"),
              QStringLiteral("1"), PosterNameFor(m_request.video)});
}

void Html5PageExport::writePage()
{
    // The same code the editor offers for this video at its real size.
    EmbedCodeEditor editor;
    // The title goes in first; choosePlayer keeps it and, for Html5, reads the probed size whole,
    // so the code carries the real width and height.
    editor.setField(EmbedField::Title, m_request.title);
    editor.choosePlayer(EmbedPlayer::Html5, SizeText(m_facts), m_request.video);
    const QString page = Html5PageFileName(m_request.video);
    const Result<void> written =
        WritePageFile(page, Html5PageText(editor.codeText(), m_request.title, m_request.language));
    if (!written) {
        finish(written.error());
        return;
    }
    // Idle before the signal, so a slot may start the next export at once.
    m_step = Step::Idle;
    emit finished({{}, page, PosterNameFor(m_request.video), editor.codeText()});
}

void Html5PageExport::finish(const UserText &error)
{
    m_step = Step::Idle;
    // Only the error is filled; page, poster and code text stay empty.
    Html5PageResult result;
    result.error = error;
    emit finished(result);
}

} // namespace vexo
