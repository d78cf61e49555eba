// The language switch through the real main window and HTML code editor,
// offscreen: every caption of the table on its control, the guard, the
// places that move, the output heading while video is off, the editor
// shown or hidden, and the start language taken from the user's locale.
#include "core/lang/caption_table.h"
#include "core/lang/mnemonics.h"
#include "ui/about/about_box.h"
#include "ui/main_window/main_window.h"
#include "ui/web/html_code_editor.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <algorithm>
#include <memory>
#include <string_view>

using namespace vexo;

namespace {

// The language name the window is given at start.
QString g_languageName = QStringLiteral("English");
// MainWindow calls this through setUserLanguageSource instead of reading the locale. It returns
// g_languageName at the time of the call, so a test can set the name before building a window.
QString givenLanguageName()
{
    return g_languageName;
}

// The caption a control shows: a menu's title, anything else's text; a
// menu entry's as read, without its Alt key's mark.
QString captionOf(const QObject *control)
{
    // Menus show their caption as the title and actions keep theirs in `text`. Both go through
    // WithoutMnemonic so the result compares with the table's plain text. An object with no `text`
    // property gives an invalid QVariant and so an empty string.
    if (auto *menu = qobject_cast<const QMenu *>(control))
        return WithoutMnemonic(menu->title());
    if (qobject_cast<const QAction *>(control))
        return WithoutMnemonic(control->property("text").toString());
    return control->property("text").toString();
}

// The name must be in kCaptionTable, because the search result is dereferenced without comparing
// to `end()`. It is only called here with Label3.
const CaptionRow &captionRow(std::string_view control)
{
    return *std::find_if(kCaptionTable.begin(), kCaptionTable.end(),
                         [control](const CaptionRow &row) { return row.control() == control; });
}

} // namespace

// init builds a fresh window and editor before every test function and every data row, and cleanup
// destroys them afterwards, so no switch carries over between rows.
class LanguageWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void showsEveryMainCaptionInTheChosenLanguage_data();
    void showsEveryMainCaptionInTheChosenLanguage();
    void changesNothingForTheLanguageInForce();
    void keepsHeadingsInPlaceOverSwitches_data();
    void keepsHeadingsInPlaceOverSwitches();
    void namesAudioOutputWhileVideoIsOff();
    void switchesEditorCaptionsShownOrHidden_data();
    void switchesEditorCaptionsShownOrHidden();
    void startsInFrenchOnlyForExactlyFrancais_data();
    void startsInFrenchOnlyForExactlyFrancais();
    void companionWindowsMadeOnFirstUseSpeakTheWindowsLanguage();
    void offersEveryLanguageInTheMenu_data();
    void offersEveryLanguageInTheMenu();
    void editorFollowsTheLanguageItIsToldOf();

private:
    // A main-window control by name: the client area's widgets, then the
    // menus and their items (the editor is a child window and not searched).
    QObject *mainControl(const QString &name) const
    {
        // findChild searches recursively, so labels inside nested layouts and actions inside menus
        // are both found.
        if (QObject *o = m_window->centralWidget()->findChild<QObject *>(name))
            return o;
        return m_window->menuBar()->findChild<QObject *>(name);
    }
    QWidget *widget(const char *name) const
    {
        // This returns null when the name is missing or names a non-widget such as an action.
        return qobject_cast<QWidget *>(mainControl(QString::fromLatin1(name)));
    }
    void choose(const char *languageItem)
    {
        auto *item = m_window->menuBar()->findChild<QAction *>(QString::fromLatin1(languageItem));
        // A failed QVERIFY returns from choose only. The failure is still recorded against the
        // running test.
        QVERIFY(item);
        item->trigger();
    }
    // Every captioned control's text and place, and the click area's.
    QStringList snapshot() const
    {
        // Each main-window row yields a line "name|caption", plus "|x,y wxh" for widgets. Menus
        // and actions get no geometry, and editor rows are skipped. Comparing two such lists
        // catches any change of text or place.
        QStringList lines;
        for (const CaptionRow &row : kCaptionTable) {
            if (row.window != CaptionWindow::Main)
                continue;
            const QObject *o = mainControl(QString::fromLatin1(row.control()));
            QString line = QString::fromLatin1(row.control()) + u'|' + captionOf(o);
            if (auto *w = qobject_cast<const QWidget *>(o))
                line += QStringLiteral("|%1,%2 %3x%4")
                            .arg(w->x())
                            .arg(w->y())
                            .arg(w->width())
                            .arg(w->height());
            lines << line;
        }
        // Label4's width is added as its own line after the table rows.
        lines << QStringLiteral("Label4 width %1").arg(widget("Label4")->width());
        return lines;
    }

    // The window owns the editor as a Qt child, so resetting the window also deletes the editor.
    std::unique_ptr<MainWindow> m_window;
    HtmlCodeEditor *m_editor = nullptr;
};

void LanguageWindowTest::initTestCase()
{
    // Whatever this machine's locale, the window starts from a known name.
    MainWindow::setUserLanguageSource(&givenLanguageName);
}

void LanguageWindowTest::init()
{
    // This is reset for every test because startsInFrenchOnlyForExactlyFrancais changes it.
    g_languageName = QStringLiteral("English");
    m_window = std::make_unique<MainWindow>();
    // Passing no About box and a prebuilt editor means the switch tests find the editor already
    // present, rather than made on first use.
    m_editor = new HtmlCodeEditor(m_window.get());
    m_window->setCompanionWindows(nullptr, m_editor);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // The given name is "English", so the window is in English once shown.
    QCOMPARE(m_window->model().language(), Language::English);
}

void LanguageWindowTest::cleanup()
{
    // The pointer is cleared before the window, and with it the editor, is destroyed.
    m_editor = nullptr;
    m_window.reset();
}

void LanguageWindowTest::showsEveryMainCaptionInTheChosenLanguage_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("french");
    QTest::addColumn<QString>("english");
    // Editor rows are counted but skipped, so the row names carry their table positions, e.g. "row
    // 17 Language1".
    int number = 0;
    for (const CaptionRow &row : kCaptionTable) {
        ++number;
        if (row.window == CaptionWindow::Main)
            QTest::addRow("row %d %s", number, row.control())
                << QString::fromLatin1(row.control()) << CaptionText(row, Language::French)
                << CaptionText(row, Language::English);
    }
}

void LanguageWindowTest::showsEveryMainCaptionInTheChosenLanguage()
{
    QFETCH(QString, control);
    QFETCH(QString, french);
    QFETCH(QString, english);

    const QObject *o = mainControl(control);
    QVERIFY2(o, qPrintable(control));
    QCOMPARE(captionOf(o), english); // as built
    choose("Francais1");
    QCOMPARE(m_window->model().language(), Language::French);
    QCOMPARE(captionOf(o), french);
    // A label grows with its caption where the French one is longer.
    if (auto *label = qobject_cast<const QLabel *>(o))
        QVERIFY(label->width() >= label->sizeHint().width());
    choose("English1");
    QCOMPARE(m_window->model().language(), Language::English);
    QCOMPARE(captionOf(o), english);
}

void LanguageWindowTest::changesNothingForTheLanguageInForce()
{
    // Choosing the language in force must leave every caption and geometry identical, both for the
    // built English and after a first switch to French.
    const QStringList asBuilt = snapshot();
    choose("English1");
    QCOMPARE(m_window->model().language(), Language::English);
    QCOMPARE(snapshot(), asBuilt);

    choose("Francais1");
    const QStringList french = snapshot();
    QVERIFY(french != asBuilt);
    choose("Francais1");
    QCOMPARE(m_window->model().language(), Language::French);
    QCOMPARE(snapshot(), french);
}

void LanguageWindowTest::keepsHeadingsInPlaceOverSwitches_data()
{
    // Each letter is one menu choice: F for Francais, E for English; the
    // places are those after each choice.
    QTest::addColumn<QString>("choices");
    QTest::addColumn<QList<int>>("label4Widths");
    QTest::addColumn<QList<int>>("padLefts");
    QTest::addColumn<QList<int>>("cropLefts");

    QTest::newRow("French, English, French")
        << "FEF" << QList<int>{200, 150, 200} << QList<int>{483, 480, 483}
        << QList<int>{548, 568, 548};
    QTest::newRow("French twice, English twice")
        << "FFEE" << QList<int>{200, 200, 150, 150} << QList<int>{483, 483, 480, 480}
        << QList<int>{548, 548, 568, 568};
}

void LanguageWindowTest::keepsHeadingsInPlaceOverSwitches()
{
    QFETCH(QString, choices);
    QFETCH(QList<int>, label4Widths);
    QFETCH(QList<int>, padLefts);
    QFETCH(QList<int>, cropLefts);

    // These are the place and size as built, before any choice.
    QCOMPARE(widget("Label4")->geometry(), QRect(19, 403, 150, 49));
    for (qsizetype i = 0; i < choices.size(); ++i) {
        choose(choices.at(i) == QLatin1Char('F') ? "Francais1" : "English1");
        QCOMPARE(widget("Label4")->width(), label4Widths.at(i));
        QCOMPARE(widget("StaticText17")->x(), padLefts.at(i));
        QCOMPARE(widget("StaticText18")->x(), cropLefts.at(i));
        // Only the left edges move.
        QCOMPARE(widget("StaticText17")->y(), 247);
        QCOMPARE(widget("StaticText18")->y(), 247);
        // The application's own notice of the change comes later and moves nothing.
        QCoreApplication::processEvents();
        QCOMPARE(widget("StaticText17")->x(), padLefts.at(i));
        QCOMPARE(widget("StaticText18")->x(), cropLefts.at(i));
        QCOMPARE(widget("Label4")->width(), label4Widths.at(i));
    }
}

void LanguageWindowTest::namesAudioOutputWhileVideoIsOff()
{
    auto *video = qobject_cast<QCheckBox *>(widget("CheckVideo"));
    QVERIFY(video);
    // Unchecking video before switching is what makes Label2 take the audio wording in both
    // languages.
    video->setChecked(false);
    const QWidget *heading = widget("Label2");
    choose("Francais1");
    QCOMPARE(captionOf(heading), QStringLiteral("Sortie Audio :"));
    choose("English1");
    QCOMPARE(captionOf(heading), QStringLiteral("Output Audio :"));
}

void LanguageWindowTest::switchesEditorCaptionsShownOrHidden_data()
{
    QTest::addColumn<bool>("shown");
    QTest::newRow("hidden") << false;
    QTest::newRow("shown") << true;
}

void LanguageWindowTest::switchesEditorCaptionsShownOrHidden()
{
    QFETCH(bool, shown);
    if (shown) {
        m_editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_editor));
    }
    // The editor's visibility is checked before and after the switches, so relabelling neither
    // shows nor hides it.
    QCOMPARE(m_editor->isVisible(), shown);

    // French first, then English, so both directions are checked starting from the built English.
    for (const char *item : {"Francais1", "English1"}) {
        choose(item);
        const Language language = m_window->model().language();
        for (const CaptionRow &row : kCaptionTable) {
            if (row.window != CaptionWindow::Editor)
                continue;
            const QString name = QString::fromLatin1(row.control());
            // mainControl does not search the editor, so its controls are looked up on the editor
            // itself.
            const QObject *o = m_editor->findChild<QObject *>(name);
            QVERIFY2(o, qPrintable(name + QStringLiteral(" is missing from the editor")));
            QCOMPARE(captionOf(o), CaptionText(row, language));
        }
    }
    QCOMPARE(m_editor->isVisible(), shown);
}

void LanguageWindowTest::startsInFrenchOnlyForExactlyFrancais_data()
{
    QTest::addColumn<QString>("languageName");
    QTest::addColumn<bool>("french");

    QTest::newRow("français") << "français" << true;
    QTest::newRow("capital F") << "Français" << false;
    QTest::newRow("without cedilla") << "francais" << false;
    QTest::newRow("with a country") << "français canadien" << false;
    QTest::newRow("trailing blank") << "français " << false;
    QTest::newRow("English") << "English" << false;
    QTest::newRow("empty") << "" << false;
}

void LanguageWindowTest::startsInFrenchOnlyForExactlyFrancais()
{
    QFETCH(QString, languageName);
    QFETCH(bool, french);

    g_languageName = languageName;
    MainWindow window;
    auto *editor = new HtmlCodeEditor(&window);
    window.setCompanionWindows(nullptr, editor);
    // The language is still English after construction and changes only once the window is shown.
    QCOMPARE(window.model().language(), Language::English);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.model().language() == Language::French, french);
    const auto *input = window.centralWidget()->findChild<QWidget *>(QStringLiteral("Label1"));
    QCOMPARE(captionOf(input),
             french ? QStringLiteral("Vidéo à convertir :") : QStringLiteral("Imput video :"));
    // The start language also brings its layout: Label4 is 200 wide in French and 150 otherwise,
    // as after a menu switch.
    QCOMPARE(window.centralWidget()->findChild<QWidget *>(QStringLiteral("Label4"))->width(),
             french ? 200 : 150);
}

void LanguageWindowTest::companionWindowsMadeOnFirstUseSpeakTheWindowsLanguage()
{
    // As the program starts: no About box or editor until they are opened.
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!window.findChild<AboutBox *>());
    QVERIFY(!window.findChild<HtmlCodeEditor *>());
    // French is chosen before the editor exists, so the later check on Label8 shows that an editor
    // created afterwards takes the window's current language.
    window.menuBar()->findChild<QAction *>(QStringLiteral("Francais1"))->trigger();

    window.menuBar()->findChild<QAction *>(QStringLiteral("HTMLCode1"))->trigger();
    auto *editor = window.findChild<HtmlCodeEditor *>();
    QVERIFY(editor && editor->isVisible());
    QCOMPARE(editor->findChild<QLabel *>(QStringLiteral("Label8"))->text(),
             QStringLiteral("Taille:"));
    // Made once: opening it again shows the same window.
    window.menuBar()->findChild<QAction *>(QStringLiteral("HTMLCode1"))->trigger();
    // A second trigger must reuse the editor, so exactly one remains among the window's children.
    QCOMPARE(window.findChildren<HtmlCodeEditor *>().size(), 1);

    window.menuBar()->findChild<QAction *>(QStringLiteral("AboutVexoVOVOzezeze1"))->trigger();
    auto *about = window.findChild<AboutBox *>();
    QVERIFY(about && about->isVisible());
    // The About box is closed before the stack window goes out of scope.
    about->close();
}

void LanguageWindowTest::offersEveryLanguageInTheMenu_data()
{
    QTest::addColumn<int>("row");
    // Each row is named by the language code and carries its index into kLanguages.
    for (std::size_t i = 0; i < kLanguages.size(); ++i)
        QTest::newRow(kLanguages[i].code) << int(i);
}

void LanguageWindowTest::offersEveryLanguageInTheMenu()
{
    QFETCH(int, row);
    const LanguageRow &language = kLanguages[std::size_t(row)];
    auto *menu = m_window->menuBar()->findChild<QMenu *>(QStringLiteral("Language1"));
    QVERIFY(menu);
    // The menu must hold one action per language, in kLanguages order, so `at(row)` picks that
    // language's entry.
    QCOMPARE(menu->actions().size(), qsizetype(kLanguages.size()));
    QAction *item = menu->actions().at(row);
    QCOMPARE(item->objectName(), QString::fromLatin1(language.menuEntry));
    QCOMPARE(captionOf(item), QString::fromUtf8(language.menuCaption));
    item->trigger();
    QCOMPARE(m_window->model().language(), language.language);
    // Label3's caption serves as one sample showing that the window switched to the chosen
    // language.
    QCOMPARE(captionOf(mainControl(QStringLiteral("Label3"))),
             CaptionText(captionRow("Label3"), language.language));
    // The entries keep their captions in every language.
    QCOMPARE(captionOf(item), QString::fromUtf8(language.menuCaption));
}

void LanguageWindowTest::editorFollowsTheLanguageItIsToldOf()
{
    // Whatever tells the application its language changed reaches the
    // editor, which reads the language from its source; its fields stay.
    Language told = Language::English;
    HtmlCodeEditor editor;
    // The lambda captures `told` by reference, so the editor reads whatever value is current when
    // it handles the event.
    editor.setLanguageSource([&told] { return told; });
    auto *title = editor.findChild<QLabel *>(QStringLiteral("Label11"));
    auto *videoName = editor.findChild<QLineEdit *>(QStringLiteral("Edit3"));
    QVERIFY(title && videoName);
    videoName->setText(QStringLiteral("clip"));
    QCOMPARE(title->text(), QStringLiteral("Title:"));
    told = Language::French;
    // postEvent only queues the event. QTRY_COMPARE keeps processing events until the title
    // matches or its timeout expires.
    QCoreApplication::postEvent(&editor, new QEvent(QEvent::LanguageChange));
    QTRY_COMPARE(title->text(), QStringLiteral("Titre:"));
    // Relabelling must keep the typed text and leave Panel1 at its fixed 121×25 size.
    QCOMPARE(videoName->text(), QStringLiteral("clip"));
    QCOMPARE(editor.findChild<QLabel *>(QStringLiteral("Panel1"))->size(), QSize(121, 25));
}

// The window tests build widgets, so QTEST_MAIN's QApplication is needed here.
QTEST_MAIN(LanguageWindowTest)
#include "language_window_test.moc"
