// The main window's language: the Language menu, and the captions and
// places that follow the model's language.
#include "core/lang/accessible_names.h"
#include "core/lang/catalogue.h"
#include "core/lang/language_switch.h"
#include "core/platform/startup_times.h"
#include "ui/main_window/console_window.h"
#include "ui/main_window/job_panel.h"
#include "ui/main_window/keyboard_access.h"
#include "ui/main_window/main_window.h"
#include "ui/widgets/caption.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>

using namespace vexo;

void MainWindow::connectLanguageMenu()
{
    for (const LanguageRow &row : kLanguages)
        connect(m_controls.languageItem(row.language), &QAction::triggered, m_model,
                [this, language = row.language] { m_model->setLanguage(language); });
}

void MainWindow::applyLanguage(Language language)
{
    m_services.chooser().setLanguage(language);
    m_jobPanel->console().setLanguage(language);
    // Our catalogue and Qt's go in. The application tells every window
    // later; this window and the ones it owns, the HTML code editor among
    // them, hear of it now.
    UseCatalogues(language);
    MarkStartupStep("catalogues");
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(this, &change);
    MarkStartupStep("window translated");
}

void MainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QMainWindow::changeEvent(event);
}

void MainWindow::retranslate()
{
    // From the language shown, so that a second notice of the same change
    // moves nothing.
    const std::vector<LanguageStep> plan =
        LanguageSwitchPlan(language(), m_shownLanguage, settings().CheckVideo);
    m_shownLanguage = language();
    for (const LanguageStep &step : plan)
        if (step.window == CaptionWindow::Main)
            applyLanguageStep(step);
    m_keyboard->markMenus();
    nameControlsForAccess();
}

void MainWindow::nameControlsForAccess()
{
    const QStringList names = AccessibleNames(
        [this](const char *control) {
            return m_controls.controlNamed(control)->property("text").toString();
        },
        language());
    for (std::size_t i = 0; i < kAccessibleNames.size(); ++i) {
        const AccessibleNameRow &row = kAccessibleNames[i];
        QWidget *control = m_controls.controlNamed(row.control);
        control->setAccessibleName(names[qsizetype(i)]);
        // On this platform a list is named by its value; the field inside an
        // editable one, which holds the focus, carries the caption instead.
        if (auto *combo = qobject_cast<QComboBox *>(control); combo && combo->lineEdit())
            combo->lineEdit()->setAccessibleName(names[qsizetype(i)]);
        // A caption of its own also labels it for assistive technology,
        // which reads a list by that relation and names it by its value.
        auto *label =
            qobject_cast<QLabel *>(m_controls.controlNamed(row.caption ? row.caption : ""));
        if (label && row.message == MessageId::Count) {
            label->setBuddy(control);
            label->setAccessibleName(names[qsizetype(i)]);
        }
    }
}

void MainWindow::applyLanguageStep(const LanguageStep &step)
{
    const QByteArray name = step.control.toLatin1();
    const std::string_view tableName(name.constData(), std::size_t(name.size()));
    QObject *target = m_controls.controlNamed(tableName);
    if (!target)
        target = m_controls.menuEntryNamed(tableName);
    // A control the window does not have is passed over.
    if (!target)
        return;
    auto *widget = qobject_cast<QWidget *>(target);
    switch (step.kind) {
    case LanguageStep::Kind::Caption:
        SetCaption(target, step.text);
        break;
    case LanguageStep::Kind::Width:
        if (widget)
            widget->resize(step.value, widget->height());
        break;
    case LanguageStep::Kind::ShiftLeft:
        if (widget)
            widget->move(widget->x() + step.value, widget->y());
        break;
    }
}
