// The tables that name the window's controls, checked against the real
// windows: a misspelt or stale name fails here, by name, instead of being
// passed over or crashing a window test.
#include "core/lang/caption_table.h"
#include "core/settings/option_file.h"
#include "core/settings/presets.h"
#include "core/settings/settings_controls.h"
#include "ui/main_window/control_table.h"
#include "ui/main_window/main_window.h"
#include "ui/web/html_code_editor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QSet>
#include <QSlider>
#include <QTest>
#include <algorithm>
#include <vector>

using namespace vexo;

// The tables are checked against a MainWindow and an HtmlCodeEditor held as members, so every slot
// looks names up in the same widgets. A failing name is reported through QVERIFY2 with the name
// itself as the message.
class ControlTableTest : public QObject
{
    Q_OBJECT
private slots:
    // Each row's kind must match two things: the class of the widget found by its name, and the
    // member pointer the row carries. Edit and List rows need text, CheckBox rows need flag, and
    // TrackBar rows need position.
    void settingsControlsAreWidgetsOfTheirKind();
    void settingsControlsCoverTheRecordOnce();
    void digitsOnlyControlsAreTheNumericFields();
    void tabFollowsTheTablesFocusPositions();
    void captionRowsNameControlsOfTheirWindow();

private:
    // The one widget of that name in the main window's client area; null when
    // there is none or more than one.
    QWidget *onlyControl(const char *name) const;

    MainWindow m_window;
    // Searched only for caption rows whose window is CaptionWindow::Editor.
    HtmlCodeEditor m_editor;
};

// Searches recursively, by object name, among the central widget's descendants only, so menu items
// are not found here. Both zero matches and two or more give null, so a duplicated name fails the
// same QVERIFY2 as a missing one.
QWidget *ControlTableTest::onlyControl(const char *name) const
{
    const QList<QWidget *> found =
        m_window.centralWidget()->findChildren<QWidget *>(QString::fromLatin1(name));
    return found.size() == 1 ? found.first() : nullptr;
}

void ControlTableTest::settingsControlsAreWidgetsOfTheirKind()
{
    for (const SettingsControl &c : kSettingsControls) {
        QWidget *w = onlyControl(c.name);
        QVERIFY2(w, c.name);
        bool rightKind = false;
        // The switch has no default, so a kind outside these four leaves rightKind false and
        // fails.
        switch (c.kind) {
        case SettingsControlKind::Edit:
            rightKind = qobject_cast<QLineEdit *>(w) && c.text;
            break;
        case SettingsControlKind::List:
            rightKind = qobject_cast<QComboBox *>(w) && c.text;
            break;
        case SettingsControlKind::CheckBox:
            rightKind = qobject_cast<QCheckBox *>(w) && c.flag;
            break;
        case SettingsControlKind::TrackBar:
            rightKind = qobject_cast<QSlider *>(w) && c.position;
            break;
        }
        QVERIFY2(rightKind, c.name);
    }
}

void ControlTableTest::settingsControlsCoverTheRecordOnce()
{
    // Each row changed alone moves exactly its own field of the record.
    for (const SettingsControl &c : kSettingsControls) {
        // A fresh default record is the baseline. Changing one field and comparing with another
        // default Settings() shows that the member pointer reaches a field the equality compares.
        Settings changed;
        // Text gets an "x" appended, a flag is inverted and a position goes up by one, so the
        // change differs from the default whatever that default holds.
        if (c.text)
            changed.*c.text += QStringLiteral("x");
        else if (c.flag)
            changed.*c.flag = !(changed.*c.flag);
        else
            changed.*c.position += 1;
        QVERIFY2(!(changed == Settings()), c.name);
        // The count includes the row itself, so 1 means no other row names the same member. For
        // example, two rows pointing at one text field give 2 for each of them.
        int rows = 0;
        for (const SettingsControl &other : kSettingsControls)
            rows += (c.text && other.text == c.text) || (c.flag && other.flag == c.flag) ||
                    (c.position && other.position == c.position);
        QVERIFY2(rows == 1, c.name);
    }
    // This checks the reverse direction: every option-file key that stores text or a flag must
    // have a settings control of the same name. Keys with neither are skipped.
    for (const OptionKey &k : kOptionKeys)
        if (k.text || k.flag)
            QVERIFY2(FindSettingsControl(k.name), k.name);
}

void ControlTableTest::digitsOnlyControlsAreTheNumericFields()
{
    QSet<QString> digitsOnly;
    for (const SettingsControl &c : kSettingsControls)
        if (c.digitsOnly)
            digitsOnly.insert(QString::fromLatin1(c.name));
    // QCOMPARE on sets ignores order but fails on a name missing from the digitsOnly rows as well
    // as on an extra one. There are thirteen names: four video and edit fields, eight pad and crop
    // sides, and EditVolume.
    const QSet<QString> numeric{"VideoFramerate", "VideoBitrate", "EditStartOffset", "EditDuration",
                                "PadTop",         "PadLeft",      "PadRight",        "PadBottom",
                                "CropTop",        "CropLeft",     "CropRight",       "CropBottom",
                                "EditVolume"};
    QCOMPARE(digitsOnly, numeric);
}

void ControlTableTest::tabFollowsTheTablesFocusPositions()
{
    // Only rows with a positive tab take part in the expected keyboard order.
    std::vector<const WindowControl *> byPosition;
    for (const WindowControl &c : kWindowControls)
        if (c.tab > 0)
            byPosition.push_back(&c);
    std::sort(byPosition.begin(), byPosition.end(),
              [](const WindowControl *a, const WindowControl *b) { return a->tab < b->tab; });
    QStringList expected;
    for (const WindowControl *c : byPosition)
        expected << QString::fromLatin1(c->name);

    // The window's own focus chain, from the first control, over the table's controls.
    QStringList chain;
    QWidget *first = onlyControl(byPosition.front()->name);
    QVERIFY(first);
    QWidget *w = first;
    // Walks the whole focus ring until it comes back to the first control. Widgets absent from the
    // table are passed over, and a name met again keeps its first place, so chain records the
    // order in which the table's controls are reached.
    do {
        if (expected.contains(w->objectName()) && !chain.contains(w->objectName()))
            chain << w->objectName();
        w = w->nextInFocusChain();
    } while (w != first);
    // A table control missing from the ring makes the lists differ in length; one out of place
    // changes the order.
    QCOMPARE(chain, expected);
    // Every settings control can be reached with the keyboard.
    for (const SettingsControl &c : kSettingsControls)
        QVERIFY2(expected.contains(QString::fromLatin1(c.name)), c.name);
}

void ControlTableTest::captionRowsNameControlsOfTheirWindow()
{
    // Editor rows are searched in the HTML editor. Other rows are searched among the central
    // widget's descendants first, then in the menu bar. findChild<QObject *> lets non-widget
    // objects such as actions match too.
    for (const CaptionRow &row : kCaptionTable) {
        const QString name = QString::fromLatin1(row.control());
        QObject *found = nullptr;
        if (row.window == CaptionWindow::Editor)
            found = m_editor.findChild<QObject *>(name);
        else if (!(found = m_window.centralWidget()->findChild<QObject *>(name)))
            found = m_window.menuBar()->findChild<QObject *>(name);
        QVERIFY2(found, row.control());
    }
}

QTEST_MAIN(ControlTableTest)
#include "control_table_test.moc"
