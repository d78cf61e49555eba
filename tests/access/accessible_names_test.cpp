// What a screen reader hears of the main window, offscreen: every control
// that takes focus has a name of its own through QAccessible, in the
// language shown, following a language switch and the output heading.
#include "support/window_test_support.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QTest>

using Names = QMap<QString, QString>;

using namespace vexo;

class AccessibleNamesTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void namesEveryFocusableControlOnce_data();
    void namesEveryFocusableControlOnce();
    void presentsPicturesAsButtons();
    void outputFieldFollowsItsHeading();

private:
    // Accessible name by objectName, of every control Tab can reach
    // (a list's own line edit speaks through the list).
    QMap<QString, QString> spokenNames() const;

    std::unique_ptr<TestWindow> m_ui;
};

void AccessibleNamesTest::init()
{
    // Each case gets its own shown window, so a language switch in one case does not carry into
    // the next.
    m_ui = std::make_unique<TestWindow>();
    QVERIFY(m_ui->show());
}

void AccessibleNamesTest::cleanup()
{
    m_ui.reset();
}

QMap<QString, QString> AccessibleNamesTest::spokenNames() const
{
    QMap<QString, QString> names;
    const QWidget *client = m_ui->window->centralWidget();
    for (QWidget *w : client->findChildren<QWidget *>()) {
        // Skips controls without Tab focus, those in other top-level windows, and children of a
        // combo box; the combo box speaks for its own field.
        if (!(w->focusPolicy() & Qt::TabFocus) || w->window() != m_ui->window ||
            qobject_cast<QComboBox *>(w->parentWidget()))
            continue;
        QAccessibleInterface *access = QAccessible::queryAccessibleInterface(w);
        QString name = access ? access->text(QAccessible::Name) : QString();
        // A list is read by the control that labels it; its name is its value.
        if (access && qobject_cast<QComboBox *>(w)) {
            // The name comes from the first label relation; a list with no label gets an empty
            // name and fails the empty-name check.
            const auto labels = access->relations(QAccessible::Label);
            name =
                labels.isEmpty() ? QString() : labels.constFirst().first->text(QAccessible::Name);
            // The field inside an editable list has the focus, and is read by the same name.
            if (QLineEdit *field = static_cast<QComboBox *>(w)->lineEdit()) {
                const QString fieldName =
                    QAccessible::queryAccessibleInterface(field)->text(QAccessible::Name);
                // A field named differently from its list is reported with both names, so the
                // uniqueness and expected-name checks show the mismatch.
                if (fieldName != name)
                    name += QStringLiteral(" (its field: ") + fieldName + ')';
            }
        }
        // Keyed by objectName, so the checks can address controls by the names the form gives
        // them.
        names.insert(w->objectName(), name);
    }
    return names;
}

void AccessibleNamesTest::namesEveryFocusableControlOnce_data()
{
    QTest::addColumn<bool>("french");
    QTest::addColumn<Names>("some");
    // Only a few controls per language are checked for exact text; the rest must just be non-empty
    // and distinct.
    QTest::newRow("English") << false
                             << Names{{"Edit1", "Imput video"},
                                      {"Button1", "Browse for the input video"},
                                      {"Button2", "Browse for the output file"},
                                      {"VideoSize", "Video Size"},
                                      {"PadLeft", "Padding: left"},
                                      {"CheckVideo", "Enable Video"},
                                      {"Label4", "Encode Now !"},
                                      {"CheckBoxDE", "Deinterlace"}};
    QTest::newRow("French") << true
                            << Names{{"Edit1", "Vidéo à convertir"},
                                     {"Button1", "Parcourir : vidéo à convertir"},
                                     {"CropBottom", "Redimension : bas"},
                                     {"CheckAudio", "Activer le Son"},
                                     {"Label4", "Encoder Maintenant !"}};
}

void AccessibleNamesTest::namesEveryFocusableControlOnce()
{
    QFETCH(bool, french);
    QFETCH(Names, some);
    if (french)
        m_ui->window->model().setLanguage(Language::French);
    const QMap<QString, QString> names = spokenNames();
    // TrackBar1 must be among the focusable controls, so an empty or shrunken map cannot pass.
    QVERIFY(names.contains("TrackBar1"));
    // owners maps each name back to the control that first held it, so a second control with the
    // same name is reported together with the first.
    QMap<QString, QString> owners;
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        QVERIFY2(!it.value().trimmed().isEmpty(), qPrintable(it.key() + " has no name"));
        QVERIFY2(!owners.contains(it.value()),
                 qPrintable(it.key() + " and " + owners.value(it.value()) + " are both called " +
                            it.value()));
        owners.insert(it.value(), it.key());
    }
    for (auto it = some.cbegin(); it != some.cend(); ++it)
        QCOMPARE(names.value(it.key()), it.value());

    // And back: nothing keeps the other language's name.
    m_ui->window->model().setLanguage(french ? Language::English : Language::French);
    const QMap<QString, QString> switched = spokenNames();
    // After the switch the same controls are reachable, and the four named here must read
    // differently.
    QCOMPARE(switched.keys(), names.keys());
    for (const char *control : {"Edit1", "Button2", "PadTop", "VideoSize"})
        QVERIFY2(switched.value(control) != names.value(control), qPrintable(control));
}

void AccessibleNamesTest::presentsPicturesAsButtons()
{
    MessageBoxReader boxes;
    // Each of these four picture controls must read as a button offering the press action.
    for (const char *name : {"Label4", "ImageSave", "ImageOpen", "PanelColor"}) {
        QAccessibleInterface *access =
            QAccessible::queryAccessibleInterface(clientControl(m_ui->window, name));
        QVERIFY(access);
        QCOMPARE(access->role(), QAccessible::Button);
        QVERIFY(access->actionInterface());
        QVERIFY(access->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
    }
    // Pressed through the reader, the picture does what a click does.
    QAccessible::queryAccessibleInterface(clientControl(m_ui->window, "ImageOpen"))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    // The window's test chooser records exactly one open request, as a click on ImageOpen would
    // make.
    QCOMPARE(m_ui->chooser->opens.size(), 1);
}

void AccessibleNamesTest::outputFieldFollowsItsHeading()
{
    auto *videoSwitch = clientControl<QCheckBox>(m_ui->window, "CheckVideo");
    QCOMPARE(spokenNames().value("Edit2"), QStringLiteral("Output video"));
    // Clicking CheckVideo turns the output heading to audio and back, and the field's spoken name
    // follows each turn.
    videoSwitch->click();
    QCOMPARE(spokenNames().value("Edit2"), QStringLiteral("Output Audio"));
    videoSwitch->click();
    QCOMPARE(spokenNames().value("Edit2"), QStringLiteral("Output Video"));
}

QTEST_MAIN(AccessibleNamesTest)
#include "accessible_names_test.moc"
