// Writing the HTML5 page beside a video: the engine's prober reads the
// video's size and length, the engine takes the poster frame a tenth of the
// way in, then the page is written with the editor's code for that size. It
// runs on the event loop; the window asks its questions before and waits for
// finished.
#pragma once

#include "core/lang/messages.h"
#include "core/web/html5_page.h"

#include <QObject>
#include <QProcess>
#include <QString>
#include <QTimer>
#include <memory>

namespace vexo {

class PrivateFolder;

struct Html5PageRequest
{
    QString video; // the output name: the page, poster and video lie in its folder
    QString title;
    Language language = kSourceLanguage; // of the page
};

struct Html5PageResult
{
    UserText error; // empty when the page was written
    QString page;
    QString poster;
    QString codeText; // the editor's code, as the page holds it
};

// The prober beside the ffmpeg the engine uses (VEXO_FFMPEG, else the one on
// PATH), else the one on PATH; empty when there is none.
QString FindProbeProgram();

class Html5PageExport : public QObject
{
    Q_OBJECT
public:
    // The engine is written into tempDir, which must outlive the export.
    explicit Html5PageExport(PrivateFolder &tempDir, QObject *parent = nullptr);
    ~Html5PageExport() override;

    // Ignored while an export runs. finished may come before start returns.
    void start(const Html5PageRequest &request);
    bool isRunning() const { return m_step != Step::Idle; }

    // A child that has not ended by then is stopped and the export fails.
    static constexpr int kChildTimeLimitMs = 60000;

signals:
    void finished(const vexo::Html5PageResult &result);

private:
    enum class Step
    {
        Idle,
        Probing,
        TakingPoster
    };

    void runChild(Step step, const QString &program, const QStringList &arguments);
    void onChildFinished(bool ok);
    void takePoster();
    void writePage();
    void finish(const UserText &error);
    void stopChild();

    PrivateFolder &m_tempDir;
    Html5PageRequest m_request;
    Step m_step = Step::Idle;
    std::unique_ptr<QProcess> m_child;
    QTimer m_timeLimit;
    VideoFacts m_facts;
};

} // namespace vexo
