/*
 * Gives the main window its keyboard access: the desktop's keys on four menu entries, F10 to reach
 * the menu bar, Ctrl+Return or Ctrl+Enter to raise startRequested, a key filter on the client
 * area's line edits, and Alt letters on every menu entry. The constructor sets all of these up
 * once; markMenus can run again whenever the captions change, and it rebuilds the letters from the
 * captions with their old marks stripped.
 */
#include "ui/main_window/keyboard_access.h"

#include "core/lang/mnemonics.h"
#include "core/settings/settings.h"
#include "ui/main_window/window_controls.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

namespace vexo {

namespace {

// Marks one menu level at a time, then each submenu. WithMnemonics gets the whole level's captions
// together, so letters can be chosen across siblings. Separators are left out of both lists, so
// captioned[i] and marked[i] name the same entry; marked must hold one caption for each entry in
// captioned.
void markEntries(const QList<QAction *> &entries)
{
    QList<QAction *> captioned;
    QStringList captions;
    for (QAction *a : entries) {
        if (a->isSeparator())
            continue;
        captioned << a;
        captions << WithoutMnemonic(a->text());
    }
    const QStringList marked = WithMnemonics(captions);
    for (qsizetype i = 0; i < captioned.size(); ++i) {
        captioned[i]->setText(marked[i]);
        if (QMenu *sub = captioned[i]->menu())
            markEntries(sub->actions());
    }
}

// The desktop's key for `standard`; where its platform names none (no
// desktop environment), the key most desktops use.
void giveStandardKey(QAction *action, QKeySequence::StandardKey standard, const QKeySequence &usual)
{
    // On platforms with no binding for `standard` this list is empty, and `usual` is used instead.
    const QList<QKeySequence> keys = QKeySequence::keyBindings(standard);
    action->setShortcuts(keys.isEmpty() ? QList<QKeySequence>{usual} : keys);
}

} // namespace

KeyboardAccess::KeyboardAccess(QMainWindow *window, WindowControls &controls)
    : QObject(window), m_window(window)
{
    giveStandardKey(controls.menuItem("Open1"), QKeySequence::Open,
                    QKeySequence(Qt::CTRL | Qt::Key_O));
    giveStandardKey(controls.menuItem("Save1"), QKeySequence::SaveAs,
                    QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    giveStandardKey(controls.menuItem("Exit2"), QKeySequence::Quit,
                    QKeySequence(Qt::CTRL | Qt::Key_Q));
    giveStandardKey(controls.menuItem("HomePage1"), QKeySequence::HelpContents,
                    QKeySequence(Qt::Key_F1));

    auto *menuKey = new QShortcut(QKeySequence(Qt::Key_F10), window);
    connect(menuKey, &QShortcut::activated, this, [window] {
        QMenuBar *bar = window->menuBar();
        // With an empty menu bar there is no entry to activate, so F10 does nothing.
        if (!bar->actions().isEmpty()) {
            bar->setFocus(Qt::ShortcutFocusReason);
            bar->setActiveAction(bar->actions().constFirst());
        }
    });
    // Both keys are bound: Return on the main keyboard and Enter on the keypad.
    for (const QKeyCombination key : {QKeyCombination(Qt::ControlModifier, Qt::Key_Return),
                                      QKeyCombination(Qt::ControlModifier, Qt::Key_Enter)}) {
        auto *start = new QShortcut(QKeySequence(key), window);
        connect(start, &QShortcut::activated, this, &KeyboardAccess::startRequested);
    }

    // Only line edits that exist when this object is built get the filter.
    for (QLineEdit *edit : controls.client()->findChildren<QLineEdit *>())
        edit->installEventFilter(this);
    markMenus();
}

void KeyboardAccess::markMenus()
{
    markEntries(m_window->menuBar()->actions());
}

bool KeyboardAccess::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // A press that ModifiedKeyTypes reports is consumed here: returning true means the edit
        // never receives it.
        if (ModifiedKeyTypes(key->modifiers(), key->text()))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vexo
