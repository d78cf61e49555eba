// The keyboard rules without a window: the Alt keys chosen for menu
// captions, and which modified key presses may type into a field.
#include "core/lang/mnemonics.h"
#include "core/settings/settings.h"

#include <QTest>

using namespace vexo;

// Qt Test case for menu mnemonics and for which modified keys may type into fields; each _data
// slot feeds the slot of the same name.
class KeyboardRulesTest : public QObject
{
    Q_OBJECT
private slots:
    void marksTheFirstFreeCharacter_data();
    void marksTheFirstFreeCharacter();
    void readsMarkedCaptionsAsWritten_data();
    void readsMarkedCaptionsAsWritten();
    void keepsModifiedKeysOutOfFields_data();
    void keepsModifiedKeysOutOfFields();
};

// Each caption gets '&' before its first letter or digit that no earlier caption in the list
// already took, compared without case. "FLV Player" skips F, taken by "File", and marks L. Blanks
// and punctuation are passed over. A caption with no free character is left unmarked, and a
// written '&' is doubled so it stays literal. "étape" skips é because "Été" took É.
void KeyboardRulesTest::marksTheFirstFreeCharacter_data()
{
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("marked");
    QTest::newRow("English menu bar") << QStringList{"File", "FLV Player", "Language", "Help"}
                                      << QStringList{"&File", "F&LV Player", "L&anguage", "&Help"};
    QTest::newRow("French menu bar")
        << QStringList{"Fichier", "Lecteur FLV", "Langage", "Aide"}
        << QStringList{"&Fichier", "&Lecteur FLV", "L&angage", "A&ide"};
    QTest::newRow("case-blind, digits count") << QStringList{"Player 1", "player 2", "PLAY"}
                                              << QStringList{"&Player 1", "p&layer 2", "PL&AY"};
    QTest::newRow("blanks and punctuation are passed over")
        << QStringList{" (x)", "...X y"} << QStringList{" (&x)", "...X &y"};
    QTest::newRow("no free character, no mark")
        << QStringList{"ab", "ba", "a!"} << QStringList{"&ab", "&ba", "a!"};
    QTest::newRow("a written ampersand stays one")
        << QStringList{"& Co", "R&D"} << QStringList{"&& &Co", "&R&&D"};
    QTest::newRow("accented letters")
        << QStringList{"Été", "étape"} << QStringList{"&Été", "é&tape"};
}

void KeyboardRulesTest::marksTheFirstFreeCharacter()
{
    QFETCH(QStringList, captions);
    QFETCH(QStringList, marked);
    QCOMPARE(WithMnemonics(captions), marked);
    // Removing the marks must give back the original captions, doubled ampersands included.
    QStringList back;
    for (const QString &m : marked)
        back << WithoutMnemonic(m);
    QCOMPARE(back, captions);
}

// A single '&' is dropped, "&&" reads as one '&', and a trailing '&' is dropped.
void KeyboardRulesTest::readsMarkedCaptionsAsWritten_data()
{
    QTest::addColumn<QString>("marked");
    QTest::addColumn<QString>("plain");
    QTest::newRow("plain") << "Exit"
                           << "Exit";
    QTest::newRow("marked") << "E&xit"
                            << "Exit";
    QTest::newRow("doubled") << "A&&&B"
                             << "A&B";
    QTest::newRow("trailing") << "Exit&"
                              << "Exit";
}

void KeyboardRulesTest::readsMarkedCaptionsAsWritten()
{
    QFETCH(QString, marked);
    QFETCH(QString, plain);
    QCOMPARE(WithoutMnemonic(marked), plain);
}

// ModifiedKeyTypes returns true, meaning the key is discarded, only when Alt or Meta is held and
// the key gives printable text. Shift and keypad keys alone still type. Empty text and control
// characters such as Tab are never discarded.
void KeyboardRulesTest::keepsModifiedKeysOutOfFields_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("discarded");
    QTest::newRow("letter") << int(Qt::NoModifier) << "f" << false;
    QTest::newRow("Shift") << int(Qt::ShiftModifier) << "F" << false;
    QTest::newRow("keypad digit") << int(Qt::KeypadModifier) << "5" << false;
    QTest::newRow("Alt+F") << int(Qt::AltModifier) << "f" << true;
    QTest::newRow("Alt+Shift+F") << int(Qt::AltModifier | Qt::ShiftModifier) << "F" << true;
    QTest::newRow("Ctrl+Alt+digit") << int(Qt::AltModifier | Qt::ControlModifier) << "5" << true;
    QTest::newRow("Meta+F") << int(Qt::MetaModifier) << "f" << true;
    QTest::newRow("Alt alone") << int(Qt::AltModifier) << "" << false;
    QTest::newRow("Alt+Tab's control character") << int(Qt::AltModifier) << "\t" << false;
}

void KeyboardRulesTest::keepsModifiedKeysOutOfFields()
{
    QFETCH(int, modifiers);
    QFETCH(QString, typed);
    QFETCH(bool, discarded);
    QCOMPARE(ModifiedKeyTypes(Qt::KeyboardModifiers(modifiers), typed), discarded);
}

QTEST_GUILESS_MAIN(KeyboardRulesTest)
#include "keyboard_rules_test.moc"
