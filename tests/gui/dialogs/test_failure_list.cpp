// The list of failures a command shows: every row there, readable and copyable, on screen.

#include "dialogs/TFailureListDialog.h"
#include "TestWaits.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QtTest>

#include <functional>

namespace {

// Runs `inspect` on the next failure list once it shows, then closes it with OK.
void inspectNextList(const std::function<void(TFailureListDialog *)> &inspect, QDeadlineTimer deadline)
{
    // Reschedules itself every 10 ms until a failure list is the active modal widget; once the
    // deadline has passed with no list, QVERIFY2 fails the test.
    QTimer::singleShot(10, [inspect, deadline] {
        auto *dialog = qobject_cast<TFailureListDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            QVERIFY2(!deadline.hasExpired(), "no failure list");
            inspectNextList(inspect, deadline);
            return;
        }
        inspect(dialog);
        dialog->findChild<QPushButton *>(QStringLiteral("okButton"))->click();
    });
}

} // namespace

class TestFailureList : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyRowShownWithinTheScreen_data();
    void everyRowShownWithinTheScreen();
};

void TestFailureList::everyRowShownWithinTheScreen_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("a few") << 3;
    QTest::newRow("more than the screen holds") << 200;
}

void TestFailureList::everyRowShownWithinTheScreen()
{
    QFETCH(int, count);
    QList<QStringList> rows;
    QString expectedText = QStringLiteral("ファイル\t理由\n");
    // Builds the rows and the expected copy text together: the header line first, then "name, tab,
    // reason" for each row.
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("/work/報告書_%1.txt").arg(i);
        rows << QStringList{name, QStringLiteral("アクセスが拒否されました")};
        expectedText += name + QStringLiteral("\tアクセスが拒否されました\n");
    }
    // A name may hold a tab or a line break: the copy quotes it, as spreadsheets read it.
    rows << QStringList{QStringLiteral("/work/a\tb\n\"c\".txt"), QStringLiteral("ファイルが見つかりません")};
    // The field is wrapped in double quotes and each inner quote is doubled, so `"c"` becomes
    // `""c""`, while the tab and the line break stay as they are.
    expectedText += QStringLiteral("\"/work/a\tb\n\"\"c\"\".txt\"\tファイルが見つかりません\n");

    QWidget owner;
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    // The owner's screen's available area is the bound that the whole dialog, frame included, must
    // fit in.
    const QRect available = owner.screen()->availableGeometry();
    bool inspected = false;
    QApplication::clipboard()->clear();
    // Armed before Show, because Show returns only after OK is clicked; the `inspected` check
    // after Show relies on this.
    inspectNextList(
        [&](TFailureListDialog *dialog) {
            inspected = true;
            QVERIFY(dialog->frameGeometry().height() <= available.height());
            QVERIFY(dialog->height() <= available.height());
            QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("summaryLabel"))->text(),
                     QStringLiteral("%1 個の項目を削除できませんでした。").arg(rows.size()));
            auto *table = dialog->findChild<QTableWidget *>(QStringLiteral("failureTable"));
            // `rows` includes the extra quoted row, so there are `count` + 1 rows.
            QCOMPARE(table->rowCount(), rows.size());
            QCOMPARE(table->columnCount(), 2);
            for (int row = 0; row < rows.size(); ++row) {
                QCOMPARE(table->item(row, 0)->text(), rows[row][0]);
                QCOMPARE(table->item(row, 1)->text(), rows[row][1]);
            }
            // The list scrolls, whatever its length, instead of growing off the screen.
            QVERIFY(table->viewport()->height() > 0);
            // Copy is clicked inside the dialog; the clipboard text is compared after Show
            // returns.
            dialog->findChild<QPushButton *>(QStringLiteral("copyButton"))->click();
        },
        QDeadlineTimer(kSlowMachineWait));
    TFailureListDialog::Show(&owner, QStringLiteral("削除"),
                             QStringLiteral("%1 個の項目を削除できませんでした。").arg(rows.size()),
                             {QStringLiteral("ファイル"), QStringLiteral("理由")}, rows);
    QVERIFY(inspected);
    QCOMPARE(QApplication::clipboard()->text(), expectedText);
}

QTEST_MAIN(TestFailureList)
#include "test_failure_list.moc"
