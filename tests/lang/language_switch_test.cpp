// The caption table and the language switch's plan, without widgets: the
// table's order, the guard against switching to the language in force, the
// layout steps and where they fall, and the output heading's wording.
#include "core/lang/caption_table.h"
#include "core/lang/language_switch.h"

#include <QTest>
#include <algorithm>

using namespace vexo;

// Registering both enums as metatypes lets them serve as QTest data columns and be read back with
// QFETCH.
Q_DECLARE_METATYPE(CaptionWindow)
Q_DECLARE_METATYPE(Language)

namespace {

// The three adjusted places as the windows are built.
struct Layout
{
    // These defaults are the places as the windows are built. The expected values below imply that
    // French sets the width to 200, moves StaticText17 by +3 and StaticText18 by −20, and that
    // English undoes each of these.
    int label4Width = 150;
    int staticText17Left = 480;
    int staticText18Left = 568;
};

// Replays only the three layout steps the tests look for. A Width step replaces the stored width,
// while a ShiftLeft step adds to the stored left edge. Caption steps and steps on other controls
// are ignored. Because shifts are relative, applying the same switch twice would move a heading
// twice (480 → 483 → 486). Positions stay correct only because a plan for the language in force is
// empty.
void applyLayoutSteps(const std::vector<LanguageStep> &plan, Layout &layout)
{
    for (const LanguageStep &step : plan) {
        if (step.kind == LanguageStep::Kind::Width && step.control == QLatin1String("Label4"))
            layout.label4Width = step.value;
        else if (step.kind == LanguageStep::Kind::ShiftLeft &&
                 step.control == QLatin1String("StaticText17"))
            layout.staticText17Left += step.value;
        else if (step.kind == LanguageStep::Kind::ShiftLeft &&
                 step.control == QLatin1String("StaticText18"))
            layout.staticText18Left += step.value;
    }
}

// Position of the first step on `control`, or -1.
qsizetype indexOf(const std::vector<LanguageStep> &plan, LanguageStep::Kind kind,
                  const QString &control)
{
    // find_if returns the first match, so a control with two steps of the same kind reports the
    // earlier one.
    const auto it = std::find_if(plan.begin(), plan.end(), [&](const LanguageStep &s) {
        return s.kind == kind && s.control == control;
    });
    // The result is the distance from the start. If nothing matches it is −1, so a neighbour check
    // such as `width - 1` becomes −2 and cannot equal a found index or another −1.
    return it == plan.end() ? -1 : it - plan.begin();
}

} // namespace

// Each `_data` slot fills rows that QTest feeds, one at a time, to the slot of the same name
// without the suffix.
class LanguageSwitchTest : public QObject
{
    Q_OBJECT
private slots:
    void keepsCaptionRowsInOrder_data();
    void keepsCaptionRowsInOrder();
    void plansNothingForTheLanguageInForce_data();
    void plansNothingForTheLanguageInForce();
    void writesEveryRowInOrderWithLayoutBetween_data();
    void writesEveryRowInOrderWithLayoutBetween();
    void keepsHeadingsInPlaceOverSwitches_data();
    void keepsHeadingsInPlaceOverSwitches();
    void namesTheOutputKindInTheNewLanguage_data();
    void namesTheOutputKindInTheNewLanguage();
};

// Row numbers are 1-based positions in kCaptionTable. The sample covers the first and last rows,
// the editor block (rows 12–16) followed by a main-window row at 17, a leading blank, accented
// text, and two controls sharing one French text.
void LanguageSwitchTest::keepsCaptionRowsInOrder_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<CaptionWindow>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("french");
    QTest::addColumn<QString>("english");

    const auto main = CaptionWindow::Main;
    const auto editor = CaptionWindow::Editor;
    QTest::newRow("first") << 1 << main << "File1"
                           << "Fichier"
                           << "File";
    QTest::newRow("misspelt on purpose") << 3 << main << "Save1"
                                         << "Enregister Sous..."
                                         << "Save As...";
    QTest::newRow("first editor row") << 12 << editor << "Label8"
                                      << "Taille:"
                                      << "Size:";
    QTest::newRow("editor copy button") << 16 << editor << "Panel1"
                                        << "Copier dans PressPapier"
                                        << "Copy To Clipboard";
    QTest::newRow("menu after the editor") << 17 << main << "Language1"
                                           << "Langage"
                                           << "Language";
    // The comparison is exact, so the table must keep the leading space of the French caption.
    QTest::newRow("leading blank") << 22 << main << "AboutVexoVOVOzezeze1"
                                   << " A propos de Vexo VOV Ozezeze 2.6..."
                                   << "About Vexo VOV Ozezeze 2.6...";
    QTest::newRow("accents") << 23 << main << "Label1"
                             << "Vidéo à convertir :"
                             << "Imput video :";
    QTest::newRow("small v") << 24 << main << "Label2"
                             << "Enregistrer la vidéo sous :"
                             << "Output video :";
    // Rows 33 and 39 have the same French caption but different English ones. Checking each by
    // position keeps the two controls distinct.
    QTest::newRow("shared bitrate video") << 33 << main << "StaticText3"
                                          << "Bitrate :"
                                          << "Video Bitrate :";
    QTest::newRow("crop heading") << 37 << main << "StaticText18"
                                  << "Redimension"
                                  << "Crop";
    QTest::newRow("shared bitrate audio") << 39 << main << "StaticText4"
                                          << "Bitrate :"
                                          << "Audio Bitrate :";
    QTest::newRow("no accent") << 40 << main << "StaticText5"
                               << "Echantillonnage :"
                               << "Audio Sampling :";
    QTest::newRow("encoding notice") << 48 << main << "Label5"
                                     << "Encodage en cours, Veuillez patienter..."
                                     << "Please Wait, encoding...";
    QTest::newRow("HTML5 page") << 49 << main << "ForHTML5"
                                << "Pour HTML5 (MP4, WebM)"
                                << "For HTML5 (MP4, WebM)";
    QTest::newRow("last") << 51 << CaptionWindow::Editor << "Label13"
                          << "Affiche:"
                          << "Poster:";
}

void LanguageSwitchTest::keepsCaptionRowsInOrder()
{
    QFETCH(int, row);
    QFETCH(CaptionWindow, window);
    QFETCH(QString, control);
    QFETCH(QString, french);
    QFETCH(QString, english);

    // The size is checked first, so row numbers 1..51 map safely onto indices 0..50 in the `at()`
    // call below.
    QCOMPARE(kCaptionTable.size(), 51u);
    const CaptionRow &r = kCaptionTable.at(row - 1);
    QCOMPARE(r.window, window);
    // `control()` yields Latin-1 bytes, hence the fromLatin1 conversion before comparing with the
    // QString column.
    QCOMPARE(QString::fromLatin1(r.control()), control);
    QCOMPARE(CaptionText(r, Language::French), french);
    QCOMPARE(CaptionText(r, Language::English), english);
}

// A plan should be empty exactly when `to` equals `from`, whatever the video switch says.
void LanguageSwitchTest::plansNothingForTheLanguageInForce_data()
{
    QTest::addColumn<Language>("to");
    QTest::addColumn<Language>("from");
    QTest::addColumn<bool>("videoOn");
    QTest::addColumn<bool>("changes");

    const Language french = Language::French;
    const Language english = Language::English;
    QTest::newRow("French while French") << french << french << true << false;
    QTest::newRow("English while English") << english << english << true << false;
    QTest::newRow("English while English, video off") << english << english << false << false;
    QTest::newRow("French while English") << french << english << true << true;
    QTest::newRow("English while French") << english << french << false << true;
}

void LanguageSwitchTest::plansNothingForTheLanguageInForce()
{
    QFETCH(Language, to);
    QFETCH(Language, from);
    QFETCH(bool, videoOn);
    QFETCH(bool, changes);

    const std::vector<LanguageStep> plan = LanguageSwitchPlan(to, from, videoOn);
    // For a real switch, the plan holds one caption step per table row plus one step per layout
    // adjustment.
    QCOMPARE(plan.empty(), !changes);
    if (changes)
        QCOMPARE(plan.size(), kCaptionTable.size() + kLayoutAdjustments.size());
}

void LanguageSwitchTest::writesEveryRowInOrderWithLayoutBetween_data()
{
    QTest::addColumn<Language>("to");
    QTest::addColumn<Language>("from");
    QTest::newRow("to French") << Language::French << Language::English;
    QTest::newRow("to English") << Language::English << Language::French;
}

void LanguageSwitchTest::writesEveryRowInOrderWithLayoutBetween()
{
    QFETCH(Language, to);
    QFETCH(Language, from);
    // With video on, the Label2 heading takes its table text; with video off it differs (see
    // namesTheOutputKindInTheNewLanguage).
    const std::vector<LanguageStep> plan = LanguageSwitchPlan(to, from, true);

    // With the video switch on, the captions are exactly the table's column.
    std::vector<LanguageStep> captions;
    // copy_if keeps plan order, so the i-th caption step can be matched against the i-th table
    // row.
    std::copy_if(plan.begin(), plan.end(), std::back_inserter(captions),
                 [](const LanguageStep &s) { return s.kind == LanguageStep::Kind::Caption; });
    QCOMPARE(captions.size(), kCaptionTable.size());
    for (size_t i = 0; i < captions.size(); ++i) {
        const CaptionRow &row = kCaptionTable[i];
        QCOMPARE(captions[i].window, row.window);
        QCOMPARE(captions[i].control, QString::fromLatin1(row.control()));
        QCOMPARE(captions[i].text, CaptionText(row, to));
    }

    // The click area widens after the encode caption, before the browse
    // buttons; the headings move after the crop heading, before the audio rows.
    using Kind = LanguageStep::Kind;
    // Each layout step must sit at an exact place among the captions. For example, if Label3's
    // caption is at k, the Width step must be at k+1 and Button1's caption at k+2.
    const qsizetype width = indexOf(plan, Kind::Width, QStringLiteral("Label4"));
    QCOMPARE(width - 1, indexOf(plan, Kind::Caption, QStringLiteral("Label3")));
    QCOMPARE(width + 1, indexOf(plan, Kind::Caption, QStringLiteral("Button1")));
    // The expected sequence is StaticText18's caption, then the shift of StaticText17, the shift
    // of StaticText18, and LabelEnableAudio's caption, all consecutive.
    const qsizetype pad = indexOf(plan, Kind::ShiftLeft, QStringLiteral("StaticText17"));
    QCOMPARE(pad - 1, indexOf(plan, Kind::Caption, QStringLiteral("StaticText18")));
    QCOMPARE(pad + 1, indexOf(plan, Kind::ShiftLeft, QStringLiteral("StaticText18")));
    QCOMPARE(pad + 2, indexOf(plan, Kind::Caption, QStringLiteral("LabelEnableAudio")));
}

void LanguageSwitchTest::keepsHeadingsInPlaceOverSwitches_data()
{
    // Each letter is one switch: F to French, E to English. The places are
    // those after each switch.
    QTest::addColumn<QString>("switches");
    QTest::addColumn<QList<int>>("label4Widths");
    QTest::addColumn<QList<int>>("padLefts");
    QTest::addColumn<QList<int>>("cropLefts");

    // Traced: StaticText17 goes 480 → 483 → 480 → 483, StaticText18 goes 568 → 548 → 568 → 548,
    // and Label4 goes 200 → 150 → 200.
    QTest::newRow("French, English, French")
        << "FEF" << QList<int>{200, 150, 200} << QList<int>{483, 480, 483}
        << QList<int>{548, 568, 548};
    // English is already in force at the start, so the plan is empty and all three values keep
    // their build defaults.
    QTest::newRow("English at start")
        << "E" << QList<int>{150} << QList<int>{480} << QList<int>{568};
    // The second F and the second E each produce an empty plan, so their columns repeat the
    // previous values.
    QTest::newRow("each twice") << "FFEE" << QList<int>{200, 200, 150, 150}
                                << QList<int>{483, 483, 480, 480} << QList<int>{548, 548, 568, 568};
}

void LanguageSwitchTest::keepsHeadingsInPlaceOverSwitches()
{
    QFETCH(QString, switches);
    QFETCH(QList<int>, label4Widths);
    QFETCH(QList<int>, padLefts);
    QFETCH(QList<int>, cropLefts);

    Layout layout;
    // English at the start matches the Layout defaults, which are the English places.
    Language shown = Language::English;
    for (qsizetype i = 0; i < switches.size(); ++i) {
        const Language to =
            switches.at(i) == QLatin1Char('F') ? Language::French : Language::English;
        const std::vector<LanguageStep> plan = LanguageSwitchPlan(to, shown, true);
        // `shown` changes only on a real switch. An empty plan applied below leaves the layout
        // untouched.
        if (!plan.empty())
            shown = to;
        applyLayoutSteps(plan, layout);
        QCOMPARE(layout.label4Width, label4Widths.at(i));
        QCOMPARE(layout.staticText17Left, padLefts.at(i));
        QCOMPARE(layout.staticText18Left, cropLefts.at(i));
    }
}

void LanguageSwitchTest::namesTheOutputKindInTheNewLanguage_data()
{
    QTest::addColumn<Language>("to");
    QTest::addColumn<bool>("videoOn");
    QTest::addColumn<QString>("heading");

    const Language french = Language::French;
    const Language english = Language::English;
    QTest::newRow("French, video") << french << true << "Enregistrer la vidéo sous :";
    QTest::newRow("English, video") << english << true << "Output video :";
    QTest::newRow("French, audio only") << french << false << "Sortie Audio :";
    QTest::newRow("English, audio only") << english << false << "Output Audio :";
}

void LanguageSwitchTest::namesTheOutputKindInTheNewLanguage()
{
    QFETCH(Language, to);
    QFETCH(bool, videoOn);
    QFETCH(QString, heading);

    // Taking the other language as `from` guarantees a non-empty plan.
    const Language from = to == Language::French ? Language::English : Language::French;
    const std::vector<LanguageStep> plan = LanguageSwitchPlan(to, from, videoOn);
    const std::vector<LanguageStep> withVideo = LanguageSwitchPlan(to, from, true);
    // Equal sizes show the video switch adds and removes no steps. The loop then shows that only
    // Label2's text differs.
    QCOMPARE(plan.size(), withVideo.size());
    for (size_t i = 0; i < plan.size(); ++i) {
        if (plan[i].control == QLatin1String("Label2"))
            QCOMPARE(plan[i].text, heading);
        else
            QCOMPARE(plan[i], withVideo[i]); // nothing else depends on the switch
    }
}

// No widgets are built here, so a QCoreApplication-based main is enough.
QTEST_GUILESS_MAIN(LanguageSwitchTest)
#include "language_switch_test.moc"
