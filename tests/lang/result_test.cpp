/*
 * Checks Result, which holds either a value or a Failure carrying a UserText. folderOrFailure
 * builds both kinds, and the tests read them back through ok(), the bool test, value(), error()
 * and valueOr(). A default-built Result<void> counts as success until a Failure is assigned to it.
 */
#include "core/lang/result.h"

#include <QTest>
#include <cerrno>

using namespace vexo;

class ResultTest : public QObject
{
    Q_OBJECT
private slots:
    void carriesTheValueOrTheFailure();
    void voidResultIsOkUntilItFails();
};

namespace {

Result<QString> folderOrFailure(bool fails)
{
    if (fails)
        return Failure({MessageId::TempFolderFailed, {QStringLiteral("/t")}, ENOSPC});
    return QStringLiteral("/t/x");
}

} // namespace

void ResultTest::carriesTheValueOrTheFailure()
{
    const Result<QString> made = folderOrFailure(false);
    QVERIFY(made.ok());
    QCOMPARE(made.value(), QStringLiteral("/t/x"));
    QVERIFY(made.error().isEmpty());

    const Result<QString> failed = folderOrFailure(true);
    QVERIFY(!failed);
    QCOMPARE(failed.error(),
             (UserText{MessageId::TempFolderFailed, {QStringLiteral("/t")}, ENOSPC}));
    // The result holds a failure, so valueOr returns the fallback it is given.
    QCOMPARE(failed.valueOr(QStringLiteral("none")), QStringLiteral("none"));
}

void ResultTest::voidResultIsOkUntilItFails()
{
    Result<void> step;
    QVERIFY(step.ok());
    step = Failure(folderOrFailure(true).error());
    QVERIFY(!step);
    QCOMPARE(step.error().id, MessageId::TempFolderFailed);
}

QTEST_GUILESS_MAIN(ResultTest)
#include "result_test.moc"
