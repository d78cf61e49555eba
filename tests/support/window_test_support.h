// What the window tests share: the main window set up as they drive it, a
// dialog chooser answered from a script, a list item picked by keys, "Encode
// Now !" run to its end, readers for the message boxes a handler opens
// and waits on, and files dropped with the question that follows answered.
#pragma once

#include "ui/main_window/main_window.h"
#include "ui/web/html_code_editor.h"
#include "ui/widgets/dialog_chooser.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <deque>
#include <memory>

// Answers file and folder dialogs in turn from `answers`; an empty answer, or
// none left, is a cancel. The colour dialog gets `colourReply` (none: a
// cancel). Records what each dialog was asked.
class ScriptedChooser final : public vexo::DialogChooser
{
public:
    std::deque<std::optional<QString>> answers;
    QList<vexo::FileRequest> requests; // open and save, in order
    QList<vexo::FileRequest> opens;
    QList<vexo::FileRequest> saves;
    QStringList prompts; // of the folder dialogs
    std::optional<QColor> colourReply;
    int colourRequests = 0;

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
    std::optional<QColor> chooseColour(QWidget *, const QColor &) override
    {
        ++colourRequests;
        return colourReply;
    }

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

// The user's language name the window tests start from, whatever the machine's.
inline QString englishUser()
{
    return QStringLiteral("English");
}

// The main window as a window test drives it: made and shown offscreen in
// English whatever the machine's language, its dialogs answered by a
// ScriptedChooser, with an HTML code editor of its own when asked for;
// closed and deleted with this.
class TestWindow
{
public:
    enum class Editor
    {
        None,
        Own
    };
    explicit TestWindow(Editor editor = Editor::None)
        : window(newWindowInEnglish()),
          editor(editor == Editor::Own ? new HtmlCodeEditor(window) : nullptr)
    {
        auto scripted = std::make_unique<ScriptedChooser>();
        chooser = scripted.get();
        window->setDialogChooser(std::move(scripted));
        if (this->editor)
            window->setCompanionWindows(nullptr, this->editor);
    }
    ~TestWindow()
    {
        window->close();
        delete window;
    }
    TestWindow(const TestWindow &) = delete;
    TestWindow &operator=(const TestWindow &) = delete;

    // False when the window never came up.
    bool show()
    {
        window->show();
        return QTest::qWaitForWindowExposed(window);
    }

    MainWindow *const window;
    HtmlCodeEditor *const editor;
    ScriptedChooser *chooser = nullptr;

private:
    static MainWindow *newWindowInEnglish()
    {
        MainWindow::setUserLanguageSource(&englishUser);
        return new MainWindow;
    }
};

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

// Reads and accepts every message box that comes up while it lives, also
// while a handler waits on one.
class MessageBoxReader : public QObject
{
public:
    MessageBoxReader()
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) {
                    boxes.append({box->windowTitle(), box->text(), box->icon(), true});
                    box->accept();
                }
            }
        });
        m_timer.start();
    }
    QStringList texts() const
    {
        QStringList all;
        for (const MessageSeen &box : boxes)
            all << box.text;
        return all;
    }

    QList<MessageSeen> boxes;

private:
    QTimer m_timer;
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

// Drops `files` on the window the way a file manager does.
inline void dropFiles(MainWindow *window, const QStringList &files)
{
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString &file : files)
        urls << QUrl::fromLocalFile(file);
    mime.setUrls(urls);
    const QPoint at(300, 300);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window->windowHandle(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window->windowHandle(), &drop);
}

// Answers the question about several files with the button captioned
// `choice` (Escape when empty), clicked as a user does, then reads and
// closes every other box: the summary, an error.
class QuestionAnswerer : public QObject
{
public:
    explicit QuestionAnswerer(const QString &choice) : m_choice(choice)
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            if (!asked && box->text().contains(QStringLiteral("files were chosen"))) {
                asked = true;
                question = box->text();
                if (m_choice.isEmpty()) {
                    QTest::keyClick(box, Qt::Key_Escape);
                    return;
                }
                for (QAbstractButton *button : box->buttons())
                    if (button->text() == m_choice) {
                        QTest::mouseClick(button, Qt::LeftButton);
                        return;
                    }
                qWarning("no button %s", qPrintable(m_choice));
                return;
            }
            boxes.append({box->windowTitle(), box->text(), box->icon(), true});
            box->accept();
        });
        m_timer.start();
    }

    bool asked = false;
    QString question;
    QList<MessageSeen> boxes;

private:
    QString m_choice;
    QTimer m_timer;
};
