// What the window tests share: a dialog chooser answered from a script, a
// list item picked by keys, and a reader for the message box a handler opens
// and waits on.
#pragma once

#include "ui/widgets/dialog_chooser.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <deque>

// Answers file and folder dialogs in turn from `answers`; an empty answer, or
// none left, is a cancel. Records what each dialog was asked.
class ScriptedChooser final : public vexo::DialogChooser
{
public:
    std::deque<std::optional<QString>> answers;
    QList<vexo::FileRequest> requests; // open and save, in order
    QList<vexo::FileRequest> opens;
    QList<vexo::FileRequest> saves;
    QStringList prompts; // of the folder dialogs

    std::optional<QString> openFile(QWidget *, const vexo::FileRequest &r) override
    {
        requests << r;
        opens << r;
        return next();
    }
    std::optional<QString> saveFile(QWidget *, const vexo::FileRequest &r) override
    {
        requests << r;
        saves << r;
        return next();
    }
    std::optional<QString> chooseFolder(QWidget *, const QString &prompt) override
    {
        prompts << prompt;
        return next();
    }
    std::optional<QColor> chooseColour(QWidget *, const QColor &) override { return {}; }

private:
    std::optional<QString> next()
    {
        if (answers.empty())
            return std::nullopt;
        std::optional<QString> a = answers.front();
        answers.pop_front();
        return a;
    }
};

// Picks an item of an editable list with the keys a user presses: F4 opens
// the list on its current item, Up or Down walk from there, Return takes it.
inline void pickItem(QComboBox *combo, const QString &text)
{
    const int target = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    QVERIFY2(target >= 0, qPrintable(text));
    QTest::keyClick(combo, Qt::Key_F4);
    QAbstractItemView *view = combo->view();
    QVERIFY(view->isVisible());
    int row = view->currentIndex().row();
    for (; row < target; ++row)
        QTest::keyClick(view, Qt::Key_Down);
    for (; row > target; --row)
        QTest::keyClick(view, Qt::Key_Up);
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(combo->currentText(), text);
}

// A control of the main window's client area by name; a missing one ends the test run.
template <typename T = QWidget> T *clientControl(QWidget *window, const char *name)
{
    T *w = window->findChild<QWidget *>(QStringLiteral("ClientArea"))
               ->findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qFatal("no control %s", name);
    return w;
}

// Clicks "Encode Now !" and waits until the window is idle again: the job
// has finished and its outcome, message box included, has been shown. False
// when that takes longer than `timeoutMs`.
inline bool encodeNow(QWidget *window, int timeoutMs = 120000)
{
    QWidget *button = clientControl(window, "Label4");
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    return QTest::qWaitFor([button] { return button->isEnabled(); }, timeoutMs);
}

struct MessageSeen
{
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::Information;
    bool seen = false;
};

// Reads and closes the next message box once it is up.
inline void answerNextMessage(MessageSeen *seen)
{
    QTimer::singleShot(0, [seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            answerNextMessage(seen);
            return;
        }
        seen->title = box->windowTitle();
        seen->text = box->text();
        seen->icon = box->icon();
        seen->seen = true;
        box->button(QMessageBox::Ok)->click();
    });
}
