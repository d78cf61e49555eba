/*
 * Builds the main window: a fixed-size white client area, the controls made in it, and the parts
 * that share the model and services (settings panel, file names, job panel, publisher, help menu,
 * keyboard access), joined by signals. Dropped URLs go to the file name fields, or, for several
 * files while idle, to a question posted through the event loop that can start a batch. The About
 * box and the HTML editor are made on first use unless they are given. The start language is
 * applied on the first show, and closing stops the job before the private folder is removed.
 */
#include "ui/main_window/main_window.h"

#include "core/lang/app_title.h"
#include "core/lang/messages.h"
#include "core/lang/user_language.h"
#include "core/platform/name_bytes.h"
#include "ui/about/about_box.h"
#include "ui/main_window/console_window.h"
#include "ui/main_window/file_name_fields.h"
#include "ui/main_window/help_menu.h"
#include "ui/main_window/job_panel.h"
#include "ui/main_window/keyboard_access.h"
#include "ui/main_window/publisher.h"
#include "ui/main_window/settings_panel.h"
#include "ui/web/html_code_editor.h"
#include "ui/widgets/message_box.h"
#include "ui/widgets/widget_look.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

using namespace vexo;

namespace {

// The white area under the menu that holds every control.
QWidget *clientArea(QMainWindow *window)
{
    auto *client = new QWidget(window);
    client->setObjectName(QStringLiteral("ClientArea"));
    // Both the size and the layout's SetFixedSize below keep the window from being resized.
    client->setFixedSize(718, 511);
    client->setFont(SansFont(11));
    SetBackground(client, Qt::white);
    // The window becomes the client area's owner and parent.
    window->setCentralWidget(client);
    return client;
}

} // namespace

// Members are initialised in declaration order; m_controls is built from m_client, the menu bar
// and the model's settings, so m_model and m_client must stay declared before it.
MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      m_services(this), m_model(new SettingsModel(this)), m_client(clientArea(this)),
      m_controls(m_client, menuBar(), m_model->settings())
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(AppTitle());
    setAcceptDrops(true);

    m_settingsPanel = new SettingsPanel(m_controls, *m_model, m_services, this);
    m_fileNames = new FileNameFields(m_controls, *m_model, m_services, this);
    // The job panel takes the file name fields, so they are created first.
    m_jobPanel = new JobPanel(m_controls, *m_model, m_services, *m_fileNames, this);
    // The publisher gets a function, not the editor itself, so the editor is only made when
    // publishing first needs it.
    m_publisher = new Publisher(
        m_controls, *m_model, m_services, *m_fileNames, [this] { return htmlEditor(); }, this);
    m_helpMenu = new HelpMenu(m_controls, *m_model, m_services, this);
    m_keyboard = new KeyboardAccess(this, m_controls);

    connect(m_settingsPanel, &SettingsPanel::audioTypeChosen, m_fileNames,
            &FileNameFields::followAudioType);
    // Editing the names hides the result line of the previous job.
    connect(m_fileNames, &FileNameFields::namesTouched, m_jobPanel, &JobPanel::clearResult);
    connect(m_jobPanel, &JobPanel::resultChanged, m_publisher, &Publisher::setResultFile);
    connect(m_keyboard, &KeyboardAccess::startRequested, m_jobPanel, &JobPanel::startEncoding);
    connect(m_model, &SettingsModel::languageChanged, this, &MainWindow::applyLanguage);
    connect(m_controls.menuItem("Exit2"), &QAction::triggered, this, &QWidget::close);
    // The output field is named by its heading, which the video switch has
    // rewritten by now (its handler was connected first).
    connect(m_controls.control<QCheckBox>("CheckVideo"), &QCheckBox::toggled, this,
            &MainWindow::nameControlsForAccess);
    // Gives the controls their accessible names once now; afterwards the video switch renames
    // them.
    nameControlsForAccess();
    connectLanguageMenu();
    connect(m_controls.menuItem("AboutVexoVOVOzezeze1"), &QAction::triggered, this,
            &MainWindow::showAboutBox);

    // Dropped files go to the window as a whole, never into one field.
    for (QLineEdit *edit : m_client->findChildren<QLineEdit *>())
        edit->setAcceptDrops(false);
    for (QComboBox *combo : m_client->findChildren<QComboBox *>())
        combo->setAcceptDrops(false);

    layout()->setSizeConstraint(QLayout::SetFixedSize);
    move(298, 171);
}

MainWindow::~MainWindow() = default;

void MainWindow::setDialogChooser(std::unique_ptr<DialogChooser> chooser)
{
    m_services.setChooser(std::move(chooser));
    // A newly set chooser starts in the language currently shown.
    m_services.chooser().setLanguage(language());
}

void MainWindow::setCompanionWindows(AboutBox *about, HtmlCodeEditor *editor)
{
    m_about = about;
    m_editor = editor;
    // The language is read through a callback on each request, so the editor follows later
    // switches.
    if (m_editor) {
        m_publisher->attachEditor(m_editor);
        m_editor->setLanguageSource([this] { return language(); });
    }
}

AboutBox *MainWindow::aboutBox()
{
    // Not made at start: its pictures cost more than the main window's own.
    if (!m_about)
        m_about = new AboutBox(this);
    return m_about;
}

HtmlCodeEditor *MainWindow::htmlEditor()
{
    if (!m_editor) {
        // A new editor goes through setCompanionWindows, so it is attached exactly like a given
        // one; the About box is kept as it is.
        setCompanionWindows(m_about, new HtmlCodeEditor(this));
    }
    return m_editor;
}

// ---------------------------------------------------------------- events

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // m_shown makes firstShown run once; later shows, such as after a minimise, skip it.
    if (!m_shown) {
        m_shown = true;
        firstShown();
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Stops the job and removes the private folder before the base class handles the close.
    closeDown();
    QMainWindow::closeEvent(event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    // Only drags that carry URLs are accepted; for any other drag the window shows no drop target.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    QStringList names;
    QString undecodable;
    // URLs that are not local files are skipped. A name whose bytes are not text is kept aside,
    // and only the last such name survives: dropping a.mkv and b.mkv, both undecodable, reports
    // only b.mkv.
    for (const QUrl &url : event->mimeData()->urls()) {
        if (!url.isLocalFile())
            continue;
        if (!NameBytesAreText(
                QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1())))
            undecodable = url.toLocalFile();
        else
            names << url.toLocalFile();
    }
    // The drop is accepted even when no usable name remains.
    event->acceptProposedAction();
    openDroppedFiles(names);
    if (!undecodable.isEmpty())
        ShowErrorMessage(this,
                         MessageText(MessageId::NameNotUtf8, m_model->language()).arg(undecodable));
}

void MainWindow::firstShown()
{
    // A source set by tests takes the place of the user's locale.
    const QString name = s_userLanguageSource ? s_userLanguageSource() : UserLanguageName();
    // Only a language other than English switches: the window is built in English.
    if (const Language start = StartLanguage(name); start != kSourceLanguage)
        m_model->setLanguage(start);
}

void MainWindow::closeDown()
{
    m_jobPanel->closeDown();
    // The job panel stops first, because the tools it runs are written to this folder.
    m_services.tempDir().remove();
}

// ---------------------------------------------------------------- routes

void MainWindow::openDroppedFiles(const QStringList &names)
{
    // One file, or any number while a job runs, goes straight to the fields. For example, three
    // files dropped during a job are never offered as a batch.
    if (names.size() < 2 || m_jobPanel->isBusy()) {
        m_fileNames->takeDroppedFiles(names);
        return;
    }
    // Asked from the event loop: a drop's source waits until the drop returns.
    QTimer::singleShot(0, this, [this, names] { askAboutSeveralFiles(names); });
}

void MainWindow::askAboutSeveralFiles(const QStringList &names)
{
    enum Choice
    {
        Beside,
        Folder,
        Last
    };
    const Language lang = language();
    // Last is passed as the fallback, and any answer other than Beside or Folder reaches the
    // default branch.
    const int choice = AskWithChoices(
        this, MessageText(MessageId::SeveralFilesQuestion, lang, {QString::number(names.size())}),
        {MessageText(MessageId::SeveralFilesBeside, lang),
         MessageText(MessageId::SeveralFilesFolder, lang),
         MessageText(MessageId::SeveralFilesLast, lang)},
        Last);
    switch (choice) {
    case Beside:
        // An empty folder puts each output beside its input.
        m_jobPanel->startBatch(names, {});
        break;
    case Folder:
        // If the folder dialog is cancelled, nothing happens: no batch starts and the fields are
        // not filled either.
        if (const auto folder = m_services.chooser().chooseFolder(
                this, MessageText(MessageId::ChooseFolderPrompt, lang)))
            m_jobPanel->startBatch(names, *folder);
        break;
    default:
        m_fileNames->takeDroppedFiles(names);
        break;
    }
}

void MainWindow::clearResult()
{
    m_jobPanel->clearResult();
}

const QString &MainWindow::commandOptions() const
{
    return m_jobPanel->commandOptions();
}

const QString &MainWindow::commandLine() const
{
    return m_jobPanel->commandLine();
}

void MainWindow::showAboutBox()
{
    // Shown beside this window, never modal; one already open comes forward.
    AboutBox *about = aboutBox();
    // Raising and activating brings forward a box that is already open behind other windows.
    about->show();
    about->raise();
    about->activateWindow();
}
