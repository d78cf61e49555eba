// The real dialogs, answered by the test: the colour dialog (a colour, "None"
// or cancel) and the save dialog's overwrite question.
#include "ui/widgets/dialog_chooser.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace vexo;

// Runs QtDialogChooser's real dialogs. A QTimer fires every 20 ms while a modal dialog's loop
// runs, finds the dialog, and presses the wanted button.
class DialogChooserTest : public QObject
{
    Q_OBJECT
private slots:
    void answersTheColourDialog_data();
    void answersTheColourDialog();
    void asksAboutTheFinalNameBeforeReplacing_data();
    void asksAboutTheFinalNameBeforeReplacing();
};

// Each row gives the button's text without its '&', whether chooseColour returns a value, and
// whether that value is a valid colour.
void DialogChooserTest::answersTheColourDialog_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<bool>("valid");
    // OK must give back the starting colour unchanged, None gives a value holding an invalid
    // QColor, and Cancel gives no value at all.
    QTest::newRow("ok keeps the colour") << "OK" << true << true;
    QTest::newRow("none") << "None" << true << false;
    QTest::newRow("cancel") << "Cancel" << false << false;
}

void DialogChooserTest::answersTheColourDialog()
{
    QFETCH(QString, button);
    QFETCH(bool, answered);
    QFETCH(bool, valid);
    // Polls until the dialog is up, then presses the button.
    QTimer poll;
    QString pressed;
    connect(&poll, &QTimer::timeout, this, [&] {
        // A visible dialog that lacks the wanted button is rejected, so the test cannot hang on an
        // unexpected dialog; pressed then stays empty and the QCOMPARE below fails.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QDialog *>(w);
            if (!dialog || !dialog->isVisible())
                continue;
            for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
                // Mnemonic markers are removed first, so "&OK" compares equal to "OK".
                if (b->isVisible() && b->text().remove(QLatin1Char('&')) == button) {
                    // Recorded before the click, because the click can close the dialog and let
                    // chooseColour return.
                    pressed = button;
                    b->click();
                    return;
                }
            }
            dialog->reject();
        }
    });
    poll.start(20);
    QtDialogChooser chooser;
    const std::optional<QColor> got = chooser.chooseColour(nullptr, QColor(255, 128, 0));
    // Proves that the wanted button was found and pressed, not that the dialog closed some other
    // way.
    QCOMPARE(pressed, button);
    QCOMPARE(got.has_value(), answered);
    if (answered) {
        QCOMPARE(got->isValid(), valid);
        if (valid)
            QCOMPARE(got->rgb(), QColor(255, 128, 0).rgb());
    }
}

void DialogChooserTest::asksAboutTheFinalNameBeforeReplacing_data()
{
    QTest::addColumn<QString>("typed");
    // The typed name, the button that answers the overwrite question, and the path expected back,
    // relative to the temporary folder.
    QTest::addColumn<QString>("reply");  // to the question; empty: none expected
    QTest::addColumn<QString>("chosen"); // empty: cancelled
    // Only movie.flv exists, so typing "movie" raises the question only if the chooser asks about
    // finalName("movie"). Answering Yes returns the typed name without its extension.
    QTest::newRow("name without its extension, replace") << "movie"
                                                         << "Yes"
                                                         << "movie";
    // After No, the file dialog stays open; the next poll finds it with typedIn set and rejects
    // it, so no value comes back.
    QTest::newRow("name without its extension, keep") << "movie"
                                                      << "No"
                                                      << "";
    // No file is named other.flv, so no question appears and the typed name is returned.
    QTest::newRow("new name: no question") << "other"
                                           << ""
                                           << "other";
}

void DialogChooserTest::asksAboutTheFinalNameBeforeReplacing()
{
    QFETCH(QString, typed);
    QFETCH(QString, reply);
    QFETCH(QString, chosen);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    {
        QFile existing(dir.filePath(QStringLiteral("movie.flv")));
        QVERIFY(existing.open(QIODevice::WriteOnly));
    }
    FileRequest request;
    request.filter = QStringLiteral("Flash Video File (*.flv)");
    request.startFolder = dir.path();
    // The chooser is given this mapping from the typed name to the file that would really be
    // written.
    request.finalName = [](const QString &name) { return name + QStringLiteral(".flv"); };

    // Types the name and presses Return, as a user does; answers the
    // question if one comes; gives up on a dialog still open after that.
    QTimer poll;
    bool typedIn = false;
    QString question;
    connect(&poll, &QTimer::timeout, this, [&] {
        // The question box is checked first: while it is up, it is the active modal widget, above
        // the file dialog.
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            question = box->text();
            for (QAbstractButton *b : box->buttons()) {
                // With an empty reply no button matches. Only rows that expect no question have an
                // empty reply.
                if (b->text().remove(QLatin1Char('&')) == reply)
                    b->click();
            }
            return;
        }
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Finding the file dialog again after typing means it stayed open, as after No, so it is
        // closed to end saveFile.
        if (typedIn) {
            dialog->reject();
            return;
        }
        // Looked up by Qt's own object name for the file-name field. While the field is not there
        // yet, the poll returns and tries again on the next tick.
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!name)
            return;
        typedIn = true;
        name->clear();
        QTest::keyClicks(name, typed);
        // Pressed from a fresh call: the question it may open waits in a
        // loop of its own, and this poll must stay free to answer it.
        QTimer::singleShot(0, name, [name] { QTest::keyClick(name, Qt::Key_Return); });
    });
    poll.start(20);
    QtDialogChooser chooser;
    const std::optional<QString> got = chooser.saveFile(nullptr, request);
    // Stopped before the checks, so no later dialog is answered.
    poll.stop();

    QVERIFY(typedIn);
    if (reply.isEmpty())
        QVERIFY2(question.isEmpty(), qPrintable(question));
    else
        QVERIFY2(question.contains(QStringLiteral("movie.flv already exists")),
                 qPrintable(question));
    // An empty chosen means the dialog ended without a name.
    QCOMPARE(got.has_value(), !chosen.isEmpty());
    if (got)
        QCOMPARE(*got, dir.filePath(chosen));
}

QTEST_MAIN(DialogChooserTest)
#include "dialog_chooser_test.moc"
