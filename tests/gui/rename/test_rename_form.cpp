// The rename wizard as a user drives it: pages, options, column order, marks, editing,
// execution on real files, and the paste of a table from the clipboard.

#include "desktop/IDesktop.h"
#include "dialogs/TFailureListDialog.h"
#include "rename/TDorRenameForm.h"
#include "rename/ViewSheet.h"
#include "TestWaits.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

namespace {

// Empty files are enough, since the wizard reads only names. qFatal stops the whole run because a
// helper returning a value cannot use QVERIFY.
QStringList makeFiles(const QTemporaryDir &dir, const QStringList &names)
{
    QStringList paths;
    for (const QString &name : names) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot make %s", qPrintable(file.fileName()));
        paths << file.fileName();
    }
    return paths;
}

QStringList filesIn(const QTemporaryDir &dir)
{
    // Plain files only, sorted by name, so they compare directly with sorted expected lists.
    return QDir(dir.path()).entryList(QDir::Files, QDir::Name);
}

QWidget *currentPage(TDorRenameForm &form)
{
    return form.findChild<QStackedWidget *>(QStringLiteral("pages"))->currentWidget();
}

// The button of the shown page with this text; null when the page has none.
QPushButton *pageButton(TDorRenameForm &form, const QString &text)
{
    for (QPushButton *button : currentPage(form)->findChildren<QPushButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// A real mouse click does nothing on a disabled button, so the button is checked first to make the
// failure name the button. A failed check returns from this helper only.
void press(TDorRenameForm &form, const QString &text)
{
    QPushButton *button = pageButton(form, text);
    QVERIFY2(button, qPrintable(text));
    QVERIFY2(button->isEnabled(), qPrintable(text));
    QTest::mouseClick(button, Qt::LeftButton);
}

void goTo(TDorRenameForm &form, TDorRenameForm::TPage page)
{
    // Pages are ordered, so the loop presses forward until the target is reached. On Step 3 the
    // forward button is "実行".
    while (form.CurrentPage() < page)
        press(form, form.CurrentPage() == TDorRenameForm::Step3 ? QStringLiteral("実行") : QStringLiteral("次へ"));
}

QCheckBox *checkBox(TDorRenameForm &form, const QString &name)
{
    auto *box = form.findChild<QCheckBox *>(name);
    // qFatal is used because the helper returns a pointer and cannot use QVERIFY.
    if (!box)
        qFatal("no check box %s", qPrintable(name));
    return box;
}

void click(QCheckBox *box)
{
    // Clicks 8 px in from the left edge at half height, instead of the widget's centre that
    // mouseClick would use by default.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

QTableView *grid(TDorRenameForm &form, const QString &name)
{
    return form.findChild<QTableView *>(name);
}

// Reads in the model's logical column order. A header moved by the user does not change what this
// returns.
QStringList column(QTableView *view, int column)
{
    QStringList values;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        values << view->model()->index(row, column).data().toString();
    return values;
}

// Follows the header's visual order and leaves out hidden columns. A dragged column is therefore
// seen here but not by column().
QStringList captions(QTableView *view)
{
    QStringList values;
    const QHeaderView *header = view->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!view->isColumnHidden(logical))
            values << view->model()->headerData(logical, Qt::Horizontal).toString();
    }
    return values;
}

// Answers the next message box with OK and keeps its text.
void answerNextBox(QString *text)
{
    // A zero-time timer runs inside the box's own modal loop. Text, informative text and detailed
    // text are joined with newlines, and paste() trims the result and turns CRLF into LF.
    QTimer::singleShot(0, [text] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        *text = box->text() + u'\n' + box->informativeText() + u'\n' + box->detailedText();
        box->button(QMessageBox::Ok)->click();
    });
}

// Closes the next failure list and keeps its summary and rows.
void answerFailureList(QString *text)
{
    QTimer::singleShot(0, [text] {
        auto *list = qobject_cast<TFailureListDialog *>(QApplication::activeModalWidget());
        QVERIFY(list);
        *text = list->findChild<QLabel *>(QStringLiteral("summaryLabel"))->text() + u'\n' + list->ListText();
        list->accept();
    });
}

// Step 3's grid: which rows carry the red ×.
QList<int> markedRows(TDorRenameForm &form)
{
    QList<int> rows;
    // Reads OkNg straight from the wizard's rename table rather than from the painted icon.
    // resultGrid's decoration is checked separately.
    for (int row = 0; row < form.Wizard().cdsRename().RecordCount(); ++row) {
        if (form.Wizard().cdsRename().Row(row).OkNg)
            rows << row;
    }
    return rows;
}

QString pastedTable(const QStringList &header, const QList<QStringList> &rows)
{
    // Tab-separated cells with CRLF after every line, the last one included.
    QString text = header.join(u'\t') + QStringLiteral("\r\n");
    for (const QStringList &row : rows)
        text += row.join(u'\t') + QStringLiteral("\r\n");
    return text;
}

// Records what the wizard asks the desktop to open instead of starting programs.
class TFakeDesktop : public IDesktop
{
public:
    void OpenWithDefault(const QByteArray &path, TDesktopOpener::TDone done) override
    {
        // Records the path and reports success at once, so the wizard goes on as if the file had
        // opened.
        Opened << QFile::decodeName(path);
        done(QString());
    }
    QList<TDesktopOpener::TApplication> ApplicationsFor(const QByteArray &) override { return {}; }
    bool OpenWith(const QString &, const QList<QByteArray> &, QString *) override { return false; }
    TTrashOutcome MoveToTrash(const QByteArray &path) override { return {path, false, QString(), QByteArray()}; }
    bool DeletePermanently(const QByteArray &, QString *) override { return false; }

    QStringList Opened;
};

// The cells of the first sheet as python3-xlrd reads them, one JSON array per row.
QList<QVariantList> readXls(const QString &path)
{
    // xlrd reads the sheet, and each row is printed as one JSON array per line. Numbers come back
    // as doubles, which is why spreadsheetReadsBack expects 0.0 and 1.0.
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QStringLiteral("import json, sys, xlrd\n"
                                                       "sheet = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                                                       "for r in range(sheet.nrows):\n"
                                                       "    print(json.dumps(sheet.row_values(r)))\n"),
                  path});
    python.waitForFinished();
    QList<QVariantList> rows;
    for (const QByteArray &line : python.readAllStandardOutput().split('\n')) {
        if (!line.isEmpty())
            rows << QJsonDocument::fromJson(line).array().toVariantList();
    }
    // A failed run only warns. The rows parsed before the failure are still returned, and the
    // comparisons report the difference.
    if (python.exitCode() != 0)
        qWarning() << python.readAllStandardError();
    return rows;
}

// Step 1's field grid columns: "#", file name, the arrow, then the five fields. The exported sheet
// uses the same header.
const QStringList Header{"#", "ファイル名", "⇒", "【1】", "【2】", "【3】", "【4】", "【5】"};

} // namespace

class TestRenameForm : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void emptyListOpensNothing();
    void pagesShowTheirTextsAndButtons_data();
    void pagesShowTheirTextsAndButtons();
    void stepOneShowsTheFields();
    void optionChangeRebuildsThePreview();
    void upperCaseChoiceFollowsNormalisation();
    void draggingFieldThreeToTheFront();
    void slotsFollowTheFieldCount();
    void uncheckedSlotMakesACollision();
    void editedNewNameIsUsed();
    void backToStepTwoDiscardsTheEdit();
    void cancelRenamesNothing_data();
    void cancelRenamesNothing();
    void executeRenamesAndReportsFailures();
    void executeThroughTheEntryPoint();
    void unwritableJournalIsToldFirst_data();
    void unwritableJournalIsToldFirst();
    void paste_data();
    void paste();
    void sheetOfStepOne();
    void spreadsheetReadsBack();

private:
    TFakeDesktop *FDesktop = nullptr;
    // Installed once for the whole run in initTestCase, not per test. Opened therefore keeps paths
    // from earlier tests until it is cleared.
    std::unique_ptr<IDesktop> FRealDesktop;
    std::unique_ptr<QTemporaryDir> FDir;
    std::unique_ptr<TDorRenameForm> FForm;
    QStringList FPaths;

    TDorRenameForm &open(const QStringList &names);
};

TDorRenameForm &TestRenameForm::open(const QStringList &names)
{
    // Every open makes new files in the current test's directory, and the previous form, if any,
    // is destroyed.
    FPaths = makeFiles(*FDir, names);
    FForm = std::make_unique<TDorRenameForm>();
    FForm->SetFileList(FPaths);
    FForm->show();
    if (!QTest::qWaitForWindowExposed(FForm.get()))
        qFatal("the wizard did not show");
    return *FForm;
}

void TestRenameForm::initTestCase()
{
    auto desktop = std::make_unique<TFakeDesktop>();
    FDesktop = desktop.get();
    FRealDesktop = IDesktop::SetInstance(std::move(desktop));
}

void TestRenameForm::cleanupTestCase()
{
    IDesktop::SetInstance(std::move(FRealDesktop));
}

void TestRenameForm::init()
{
    FDir = std::make_unique<QTemporaryDir>();
    QVERIFY(FDir->isValid());
}

void TestRenameForm::cleanup()
{
    // The form goes before its directory. The clipboard is cleared so one paste row does not see
    // the text left by another.
    FForm.reset();
    FDir.reset();
    QGuiApplication::clipboard()->clear();
}

void TestRenameForm::emptyListOpensNothing()
{
    bool shown = false;
    // If Execute did show a modal dialog, this closes it so the test cannot hang. qWait gives the
    // timer its chance to run when no modal loop ever started.
    QTimer::singleShot(0, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            shown = true;
            modal->close();
        }
    });
    QVERIFY(!TDorRenameForm::Execute({}, nullptr));
    QTest::qWait(10);
    QVERIFY(!shown);
}

void TestRenameForm::pagesShowTheirTextsAndButtons_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("buttons");
    // The texts are a subset of the page's visible labels. The buttons are the exact visible list,
    // in the order findChildren returns them.
    QTest::newRow("overview") << int(TDorRenameForm::Overview)
                              << QStringList{"ファイル名の変更を行います", "Step 1.",
                                             "● まず、選択ファイルのファイル名を分析して、フィールドに分割します",
                                             "Step 2.",
                                             "● 分析で得られたフィールドを結合して、新しいファイル名を組み立てます",
                                             "Step 3.", "● ファイル名の変更を実行に移します"}
                              << QStringList{"次へ", "キャンセル"};
    QTest::newRow("step 1") << int(TDorRenameForm::Step1)
                            << QStringList{"Step 1. ファイル名の分析", "選択されたファイル名を、フィールドに分割します",
                                           "【例】 \nファイル名「2005_0405_Halvo_提案書_Ver3.doc」は\n"
                                           "「2005」「0405」「Halvo」「提案書」「Ver3」の\n５つのフィールドに分解されます"}
                            << QStringList{"XLS編集", "戻る", "次へ", "キャンセル"};
    QTest::newRow("step 2") << int(TDorRenameForm::Step2)
                            << QStringList{"Step 2. ファイル名の結合", "フィールドを結合して、新しいファイル名を作ります",
                                           "列見出し【1】～【5】を左右にドラッグ＆ドロップして、フィールドの順序を入れ替えできます",
                                           "使用フィールドと区切り文字をチェックボックスで取捨選択してください。"
                                           "新しいファイル名が変わります。"}
                            << QStringList{"戻る", "次へ", "キャンセル"};
    QTest::newRow("step 3") << int(TDorRenameForm::Step3)
                            << QStringList{"Step 3. リネームを実行します", "実行できます"}
                            << QStringList{"戻る", "実行", "キャンセル"};
}

void TestRenameForm::pagesShowTheirTextsAndButtons()
{
    QFETCH(int, page);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, buttons);
    TDorRenameForm &form = open({"a_1.txt", "b_2.txt", "c_3.txt"});
    QCOMPARE(form.windowTitle(), QStringLiteral("ファイル名変更"));
    QCOMPARE(form.CurrentPage(), TDorRenameForm::Overview);
    goTo(form, TDorRenameForm::TPage(page));
    QCOMPARE(int(form.CurrentPage()), page);

    QStringList shown;
    for (QLabel *label : currentPage(form)->findChildren<QLabel *>()) {
        if (label->isVisible())
            shown << label->text();
    }
    for (const QString &text : texts)
        QVERIFY2(shown.contains(text), qPrintable(text));

    QStringList shownButtons;
    for (QPushButton *button : currentPage(form)->findChildren<QPushButton *>()) {
        if (button->isVisible())
            shownButtons << button->text();
    }
    QCOMPARE(shownButtons, buttons);

    // "戻る" leads back one page at a time.
    for (int back = page - 1; back >= 0; --back) {
        press(form, QStringLiteral("戻る"));
        QCOMPARE(int(form.CurrentPage()), back);
    }
}

void TestRenameForm::stepOneShowsTheFields()
{
    // Half-width kana and full-width Latin are normalised in the fields: "ｶﾅ_ＡＢＣ.txt" splits into
    // "カナ" and "ABC". A name with two fields leaves 【5】 empty.
    TDorRenameForm &form = open({"2005_0405_Halvo_提案書_Ver3.doc", "ｶﾅ_ＡＢＣ.txt"});
    goTo(form, TDorRenameForm::Step1);
    QTableView *view = grid(form, QStringLiteral("fieldGrid"));
    QCOMPARE(captions(view), Header);
    QCOMPARE(column(view, 0), (QStringList{"0", "1"}));
    QCOMPARE(column(view, 1), (QStringList{"2005_0405_Halvo_提案書_Ver3.doc", "ｶﾅ_ＡＢＣ.txt"}));
    QCOMPARE(column(view, 2), (QStringList{"⇒", "⇒"}));
    QCOMPARE(column(view, 3), (QStringList{"2005", "カナ"}));
    QCOMPARE(column(view, 4), (QStringList{"0405", "ABC"}));
    QCOMPARE(column(view, 7), (QStringList{"Ver3", ""}));
    // Step 1's grid is read-only and fixed: no sorting, no moving columns, no editing.
    QVERIFY(!view->isSortingEnabled());
    QVERIFY(!view->horizontalHeader()->sectionsMovable());
    QCOMPARE(view->editTriggers(), QAbstractItemView::NoEditTriggers);
    // Widths fitted to the content: the longest name is not cut.
    QVERIFY(view->columnWidth(1) >= view->fontMetrics().horizontalAdvance(column(view, 1).at(0)));
}

void TestRenameForm::optionChangeRebuildsThePreview()
{
    TDorRenameForm &form = open({"a-b_c.txt", "d-e_f.txt", "g-h_i.txt"});
    goTo(form, TDorRenameForm::Step2);
    QTableView *preview = grid(form, QStringLiteral("previewGrid"));
    QCOMPARE(captions(preview), (QStringList{"#", "元のファイル名", "⇒", "新しいファイル名"}));
    // At first only "_" splits, so "a-b_c.txt" has the fields "a-b" and "c" and its new name is
    // unchanged. Splitting at "-" as well makes "b" field 2, and the fields are then joined with
    // "_" into "a_b_c.txt".
    QCOMPARE(column(preview, 3), (QStringList{"a-b_c.txt", "d-e_f.txt", "g-h_i.txt"}));

    press(form, QStringLiteral("戻る"));
    click(checkBox(form, QStringLiteral("splitAtHyphenCheckBox")));
    QCOMPARE(column(grid(form, QStringLiteral("fieldGrid")), 4), (QStringList{"b", "e", "h"}));
    press(form, QStringLiteral("次へ"));
    QCOMPARE(column(preview, 3), (QStringList{"a_b_c.txt", "d_e_f.txt", "g_h_i.txt"}));
}

void TestRenameForm::upperCaseChoiceFollowsNormalisation()
{
    TDorRenameForm &form = open({"abc_def.txt"});
    goTo(form, TDorRenameForm::Step1);
    QCheckBox *upper = checkBox(form, QStringLiteral("toUpperCheckBox"));
    QCheckBox *kana = checkBox(form, QStringLiteral("normalizeWidthCheckBox"));
    QVERIFY(kana->isChecked());
    // The upper-case choice stays hidden until an option is clicked, and it hides again while
    // width normalisation is off.
    QVERIFY(!upper->isVisible());

    click(checkBox(form, QStringLiteral("splitAtMiddleDotCheckBox")));
    QVERIFY(upper->isVisible());
    click(upper);
    QCOMPARE(column(grid(form, QStringLiteral("fieldGrid")), 3), QStringList{"ABC"});

    click(kana);
    QVERIFY(!upper->isVisible());
    QCOMPARE(column(grid(form, QStringLiteral("fieldGrid")), 3), QStringList{"abc"});

    // Back on, the choice shows checked as it was, and the analysis follows it.
    click(kana);
    // Its checked state survives being hidden, and turning normalisation back on makes the
    // analysis upper-case again.
    QVERIFY(upper->isVisible() && upper->isChecked());
    QCOMPARE(column(grid(form, QStringLiteral("fieldGrid")), 3), QStringList{"ABC"});
}

void TestRenameForm::draggingFieldThreeToTheFront()
{
    TDorRenameForm &form = open({"2005_0405_Halvo.doc", "2006_0506_Norv.doc", "2007_0607_Ista.doc"});
    goTo(form, TDorRenameForm::Step2);
    QTableView *order = grid(form, QStringLiteral("fieldOrderGrid"));
    QCOMPARE(captions(order), (QStringList{"【1】", "【2】", "【3】"}));

    // A drag of the header "【3】" onto "【1】".
    QHeaderView *header = order->horizontalHeader();
    // The press is 10 px into section 2 and the release 5 px into section 0. The ten moves between
    // them let the header treat it as a drag and not a click.
    const QPoint from(header->sectionViewportPosition(2) + 10, header->height() / 2);
    const QPoint to(header->sectionViewportPosition(0) + 5, header->height() / 2);
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, from);
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(header->viewport(), from + (to - from) * step / 10);
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, to);
    QCOMPARE(captions(order), (QStringList{"【3】", "【1】", "【2】"}));

    QStringList slotCaptions;
    for (int slot = 1; slot <= 5; ++slot)
        slotCaptions << checkBox(form, QStringLiteral("slot%1CheckBox").arg(slot))->text();
    // The slot check boxes take the new order of the fields, and the two unused slots keep their
    // own captions.
    QCOMPARE(slotCaptions, (QStringList{"【3】", "【1】", "【2】", "【4】", "【5】"}));
    // With 【3】 first, "2005_0405_Halvo.doc" is rebuilt as "Halvo_2005_0405.doc", keeping the
    // extension.
    QCOMPARE(column(grid(form, QStringLiteral("previewGrid")), 3),
             (QStringList{"Halvo_2005_0405.doc", "Norv_2006_0506.doc", "Ista_2007_0607.doc"}));

    // A new analysis keeps the order the user chose.
    press(form, QStringLiteral("戻る"));
    click(checkBox(form, QStringLiteral("splitAtHyphenCheckBox")));
    press(form, QStringLiteral("次へ"));
    QCOMPARE(captions(order), (QStringList{"【3】", "【1】", "【2】"}));
    QCOMPARE(column(grid(form, QStringLiteral("previewGrid")), 3).at(0), QStringLiteral("Halvo_2005_0405.doc"));
}

void TestRenameForm::slotsFollowTheFieldCount()
{
    TDorRenameForm &form = open({"a_b.txt", "c_d_e.txt"});
    goTo(form, TDorRenameForm::Step2);
    for (int slot = 1; slot <= 5; ++slot) {
        // The longest name, "c_d_e.txt", has three fields, so slots 1 to 3 and delimiters 1 and 2
        // show. Slots 4 and 5 and the delimiters before them stay hidden.
        const bool shown = slot <= 3;
        QCOMPARE(checkBox(form, QStringLiteral("slot%1CheckBox").arg(slot))->isVisible(), shown);
        if (slot > 1)
            QCOMPARE(checkBox(form, QStringLiteral("delimiter%1CheckBox").arg(slot - 1))->isVisible(), shown);
    }
    // Slot 1, delimiter 1, slot 2, … from left to right, each framed.
    const QString order[] = {"slot1CheckBox", "delimiter1CheckBox", "slot2CheckBox", "delimiter2CheckBox",
                             "slot3CheckBox"};
    int left = -1;
    for (const QString &name : order) {
        QCheckBox *box = checkBox(form, name);
        const int x = box->mapTo(&form, QPoint()).x();
        // Each box must lie further right than the one before it in the list.
        QVERIFY2(x > left, qPrintable(name));
        left = x;
        auto *frame = qobject_cast<QFrame *>(box->parentWidget());
        QVERIFY(frame && frame->frameShadow() == QFrame::Raised);
    }
    QCOMPARE(checkBox(form, QStringLiteral("delimiter1CheckBox"))->text(), QStringLiteral("_"));
}

void TestRenameForm::uncheckedSlotMakesACollision()
{
    TDorRenameForm &form = open({"a_1.txt", "a_2.txt", "b_3.txt"});
    goTo(form, TDorRenameForm::Step2);
    // Without slot 2, both "a_1.txt" and "a_2.txt" become "a.txt". The files of the same name are
    // a collision that Step 3 refuses to execute.
    click(checkBox(form, QStringLiteral("slot2CheckBox")));
    QCOMPARE(column(grid(form, QStringLiteral("previewGrid")), 3), (QStringList{"a.txt", "a.txt", "b.txt"}));
    press(form, QStringLiteral("次へ"));

    auto *status = form.findChild<QLabel *>(QStringLiteral("renameStatusLabel"));
    QCOMPARE(status->text(), QStringLiteral("ファイル名が重複するので実行できません(×印で確認できます)"));
    QVERIFY(!pageButton(form, QStringLiteral("実行"))->isEnabled());
    // Only the second of the two "a.txt" rows is marked, and its icon differs from the first
    // row's, as cacheKey shows.
    QCOMPARE(markedRows(form), QList<int>{1});
    QTableView *result = grid(form, QStringLiteral("resultGrid"));
    QVERIFY(!result->model()->index(1, 3).data(Qt::DecorationRole).value<QIcon>().isNull());
    QVERIFY(result->model()->index(1, 3).data(Qt::DecorationRole).value<QIcon>().cacheKey()
            != result->model()->index(0, 3).data(Qt::DecorationRole).value<QIcon>().cacheKey());

    // Checking it again clears the collision.
    press(form, QStringLiteral("戻る"));
    click(checkBox(form, QStringLiteral("slot2CheckBox")));
    press(form, QStringLiteral("次へ"));
    QCOMPARE(status->text(), QStringLiteral("実行できます"));
    QVERIFY(pageButton(form, QStringLiteral("実行"))->isEnabled());
}

void TestRenameForm::editedNewNameIsUsed()
{
    TDorRenameForm &form = open({"a_1.txt", "b_2.txt"});
    goTo(form, TDorRenameForm::Step2);
    QTableView *preview = grid(form, QStringLiteral("previewGrid"));
    // Only the new name takes an edit.
    for (int col = 0; col < 3; ++col)
        QVERIFY(!(preview->model()->flags(preview->model()->index(0, col)) & Qt::ItemIsEditable));

    preview->setCurrentIndex(preview->model()->index(1, 3));
    // F2 opens the editor, and Ctrl+A selects the text already there so the committed string
    // replaces it.
    QTest::keyClick(preview, Qt::Key_F2);
    auto *editor = preview->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    // Japanese arrives from the input method.
    QInputMethodEvent typed;
    typed.setCommitString(QStringLiteral("新しい名前.txt"));
    QApplication::sendEvent(editor, &typed);
    QTest::keyClick(editor, Qt::Key_Return);
    // Polled up to kSlowMachineWait, since the edited cell is compared only as the model reports
    // it once the editor has closed.
    QTRY_COMPARE_WITH_TIMEOUT(column(preview, 3), (QStringList{"a_1.txt", "新しい名前.txt"}), kSlowMachineWait);
    QCOMPARE(form.CurrentPage(), TDorRenameForm::Step2);

    press(form, QStringLiteral("次へ"));
    // Step 3's column 4 holds the new name, and execution renames the file to the edited name.
    QCOMPARE(column(grid(form, QStringLiteral("resultGrid")), 4), (QStringList{"a_1.txt", "新しい名前.txt"}));
    press(form, QStringLiteral("実行"));
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(filesIn(*FDir), (QStringList{"a_1.txt", "新しい名前.txt"}));
}

void TestRenameForm::backToStepTwoDiscardsTheEdit()
{
    TDorRenameForm &form = open({"a_1.txt"});
    goTo(form, TDorRenameForm::Step2);
    // Sets the new name in the rename table directly. Going back to Step 2 rebuilds the preview,
    // so the edit is lost.
    form.Wizard().cdsRename().setData(form.Wizard().cdsRename().index(0, TRenameTable::NewFileName),
                                      QStringLiteral("x.txt"));
    press(form, QStringLiteral("次へ"));
    QCOMPARE(column(grid(form, QStringLiteral("resultGrid")), 4), QStringList{"x.txt"});
    press(form, QStringLiteral("戻る"));
    QCOMPARE(column(grid(form, QStringLiteral("previewGrid")), 3), QStringList{"a_1.txt"});
}

void TestRenameForm::cancelRenamesNothing_data()
{
    QTest::addColumn<int>("page");
    // One row for each page from Overview through Step 3.
    for (int page = TDorRenameForm::Overview; page <= TDorRenameForm::Step3; ++page)
        QTest::addRow("page %d", page) << page;
}

void TestRenameForm::cancelRenamesNothing()
{
    QFETCH(int, page);
    TDorRenameForm &form = open({"a_1.txt", "b_2.txt"});
    goTo(form, TDorRenameForm::TPage(page));
    // A change that would rename both files.
    if (page >= TDorRenameForm::Step2)
        form.Wizard().SetDelimiterChecked(1, false);
    press(form, QStringLiteral("キャンセル"));
    QVERIFY(!form.isVisible());
    QCOMPARE(form.result(), int(QDialog::Rejected));
    // Whatever page the wizard was cancelled on, the files keep their names and the dialog ends as
    // rejected.
    QCOMPARE(filesIn(*FDir), (QStringList{"a_1.txt", "b_2.txt"}));
}

void TestRenameForm::executeRenamesAndReportsFailures()
{
    TDorRenameForm &form = open({"a_1.txt", "b_2.txt", "c_3.txt"});
    goTo(form, TDorRenameForm::Step2);
    // With delimiter 1 off, "a_1.txt" becomes "a1.txt", and likewise for the others.
    click(checkBox(form, QStringLiteral("delimiter1CheckBox")));
    press(form, QStringLiteral("次へ"));
    // Gone after the analysis: its rename fails, the others go on.
    QVERIFY(QFile::remove(FPaths.at(1)));

    QString report;
    // Armed before 実行 is pressed, because the failure list runs modal inside that click.
    answerFailureList(&report);
    press(form, QStringLiteral("実行"));
    QVERIFY(report.startsWith(QStringLiteral("次の 1 個のファイルは名前を変更できませんでした。")));
    // The report names the missing source path and its intended name, "b2.txt". Files renamed
    // without trouble are left out.
    QVERIFY2(report.contains(FPaths.at(1)) && report.contains(QStringLiteral("b2.txt")), qPrintable(report));
    QVERIFY(!report.contains(QStringLiteral("a1.txt")));
    QCOMPARE(form.result(), int(QDialog::Accepted));
    // One failure still ends the wizard as accepted, and the other two renames stand.
    QCOMPARE(filesIn(*FDir), (QStringList{"a1.txt", "c3.txt"}));
}

void TestRenameForm::executeThroughTheEntryPoint()
{
    const QStringList paths = makeFiles(*FDir, {"x_1.txt", "y_2.txt"});
    QWidget owner;
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    QPointer<TDorRenameForm> shown;
    // Execute runs the form modally, so this timer drives it from inside its loop. With slot 2
    // off, "x_1.txt" becomes "x.txt".
    QTimer::singleShot(0, [&] {
        // The QPointer becomes null once the form is destroyed, and the lambda gives up if no
        // rename form is the active modal widget.
        shown = qobject_cast<TDorRenameForm *>(QApplication::activeModalWidget());
        if (!shown)
            return;
        shown->Wizard().SetSlotChecked(2, false);
        goTo(*shown, TDorRenameForm::Step3);
        press(*shown, QStringLiteral("実行"));
    });
    QList<QByteArray> exactPaths;
    // The entry point takes paths as encoded bytes, the same as QFile::encodeName gives.
    for (const QString &path : paths)
        exactPaths << QFile::encodeName(path);
    QVERIFY(TDorRenameForm::Execute(exactPaths, &owner));
    QCOMPARE(filesIn(*FDir), (QStringList{"x.txt", "y.txt"}));
    // It showed over the caller's window and is gone once it ended.
    QVERIFY(owner.findChildren<TDorRenameForm *>().isEmpty());
}

void TestRenameForm::unwritableJournalIsToldFirst_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("files");
    // Cancelling leaves both files as they were. "続ける" renames them without a journal.
    QTest::newRow("cancelled") << QStringLiteral("キャンセル") << QStringList{"a_1.txt", "b_2.txt"};
    QTest::newRow("on without undo") << QStringLiteral("続ける") << QStringList{"a1.txt", "b2.txt"};
}

void TestRenameForm::unwritableJournalIsToldFirst()
{
    QFETCH(QString, answer);
    QFETCH(QStringList, files);
    // A state folder under a regular file cannot be made, whoever runs the test.
    QTemporaryDir elsewhere;
    QFile blocker(elsewhere.filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    // The old value is kept so that it can be put back once the wizard has run.
    const QByteArray state = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", QFile::encodeName(blocker.fileName() + QStringLiteral("/state")));
    TDorRenameForm &form = open({"a_1.txt", "b_2.txt"});
    goTo(form, TDorRenameForm::Step2);
    click(checkBox(form, QStringLiteral("delimiter1CheckBox")));
    press(form, QStringLiteral("次へ"));

    QString question;
    QStringList filesWhenAsked;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        question = box->text();
        // Read while the question is still open, to show that nothing was renamed before the user
        // answered.
        filesWhenAsked = filesIn(*FDir);
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == answer)
                button->click();
        }
    });
    press(form, QStringLiteral("実行"));
    qputenv("XDG_STATE_HOME", state);
    QVERIFY2(question.startsWith(QStringLiteral("操作の記録を書き込めない")), qPrintable(question));
    QCOMPARE(filesWhenAsked, (QStringList{"a_1.txt", "b_2.txt"}));
    QCOMPARE(filesIn(*FDir), files);
    // Cancelled, the wizard stays open for another choice.
    QCOMPARE(form.isVisible(), answer == QStringLiteral("キャンセル"));
}

void TestRenameForm::paste_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("field2");

    // Field 2 of the three files as analysed. The rows that change nothing expect these values
    // back.
    const QStringList unchanged{"0405", "0506", "0607"};
    QTest::newRow("empty clipboard") << QString() << QStringLiteral("クリップボードが空です!") << unchanged;
    // A complete table with one cell changed: field 2 of file 1 becomes "変更". No message is shown.
    QTest::newRow("one cell changed")
        << pastedTable(Header, {{"0", "2005_0405_Halvo.doc", "⇒", "2005", "0405", "Halvo", "", ""},
                                {"1", "2006_0506_Norv.doc", "⇒", "2006", "変更", "Norv", "", ""},
                                {"2", "2007_0607_Ista.doc", "⇒", "2007", "0607", "Ista", "", ""}})
        << QString() << QStringList{"0405", "変更", "0607"};
    // Columns are matched by caption, not by position, and rows by "#". Row "2" sets field 2 of
    // the third file to "z", and row "9" matches no file and is ignored without a message.
    QTest::newRow("rows in another order, unknown row")
        << pastedTable({"【5】", "【4】", "【3】", "【2】", "【1】", "ファイル名", "#"},
                       {{"", "", "Ista", "z", "2007", "", "2"}, {"", "", "", "q", "", "", "9"}})
        << QString() << QStringList{"0405", "0506", "z"};
    // Every missing required column gets its own line: the file name and 【2】 to 【5】, since "#" and
    // 【1】 are present. The message starts with a newline, which the trimmed comparison ignores.
    QTest::newRow("missing columns")
        << pastedTable({"#", "【1】"}, {{"0", "x"}})
        << QStringLiteral("\n「ファイル名」列を、クリップボード範囲に含めて下さい\n"
                          "【2】の列を、クリップボード範囲に含めて下さい\n"
                          "【3】の列を、クリップボード範囲に含めて下さい\n"
                          "【4】の列を、クリップボード範囲に含めて下さい\n"
                          "【5】の列を、クリップボード範囲に含めて下さい")
        << unchanged;
    // A caption that appears twice refuses the whole paste with the general format message, and no
    // field changes.
    QTest::newRow("two 【1】 columns")
        << pastedTable({"#", "ファイル名", "【1】", "【1】", "【2】", "【3】", "【4】", "【5】"},
                       {{"0", "a", "b", "c", "d", "e", "f", "g"}})
        << QStringLiteral("タブ区切り形式のテキストを取り込んで下さい") << unchanged;
}

void TestRenameForm::paste()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, message);
    QFETCH(QStringList, field2);
    TDorRenameForm &form = open({"2005_0405_Halvo.doc", "2006_0506_Norv.doc", "2007_0607_Ista.doc"});
    goTo(form, TDorRenameForm::Step1);
    QGuiApplication::clipboard()->setText(clipboard);

    QString shown;
    // Rows without a message arm no handler. "shown" then stays empty, and the comparison checks
    // that against an empty message.
    if (!message.isEmpty())
        answerNextBox(&shown);
    auto *paste = form.findChild<QAction *>(QStringLiteral("pasteAction"));
    QVERIFY(paste);
    QCOMPARE(paste->text(), QStringLiteral("貼り付け（クリップボードから）"));
    paste->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(shown.trimmed().replace(QStringLiteral("\r\n"), QStringLiteral("\n")), message.trimmed(), kSlowMachineWait);
    QCOMPARE(column(grid(form, QStringLiteral("fieldGrid")), 4), field2);
}

void TestRenameForm::sheetOfStepOne()
{
    TDorRenameForm &form = open({"2005_0405_Halvo.doc", "b.txt"});
    goTo(form, TDorRenameForm::Step1);
    const TViewSheet sheet = ViewSheet(*grid(form, QStringLiteral("fieldGrid")));
    QCOMPARE(sheet.Captions, Header);
    QCOMPARE(sheet.Rows.size(), 2);
    // The first column keeps its int type in the sheet, and fields a name lacks are empty strings.
    QCOMPARE(sheet.Rows.at(1).at(0).typeId(), QMetaType::Int);
    QCOMPARE(sheet.Rows.at(0),
             (QVariantList{0, "2005_0405_Halvo.doc", "⇒", "2005", "0405", "Halvo", "", ""}));
    QCOMPARE(sheet.Rows.at(1), (QVariantList{1, "b.txt", "⇒", "b", "", "", "", ""}));
}

void TestRenameForm::spreadsheetReadsBack()
{
    // Skipped rather than failed where python3 or xlrd cannot be run.
    if (!QFile::exists(QStringLiteral("/usr/bin/python3"))
        || QProcess::execute(QStringLiteral("/usr/bin/python3"), {"-c", "import xlrd"}) != 0)
        QSKIP("python3-xlrd is not installed");
    TDorRenameForm &form = open({"2005_0405_Halvo_提案書.doc", "ｶﾅ.txt"});
    goTo(form, TDorRenameForm::Step1);
    // The desktop is shared by every test, so earlier opens are cleared before counting.
    FDesktop->Opened.clear();
    auto *openXls = form.findChild<QAction *>(QStringLiteral("editAsXlsAction"));
    QCOMPARE(openXls->text(), QStringLiteral("XLSで編集"));
    openXls->trigger();

    QCOMPARE(FDesktop->Opened.size(), 1);
    const QString path = FDesktop->Opened.at(0);
    const QFileInfo file(path);
    // The sheet is written to the temporary directory under a name that starts with "~" and ends
    // in ".xls", and it is handed to the desktop to open.
    QCOMPARE(file.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    QVERIFY(file.fileName().startsWith(u'~') && file.fileName().endsWith(QStringLiteral(".xls")));
    const QList<QVariantList> rows = readXls(path);
    // Removed before the comparisons, so a failing one does not leave the file behind.
    QFile::remove(path);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0), QVariantList(Header.cbegin(), Header.cend()));
    QCOMPARE(rows.at(1), (QVariantList{0.0, "2005_0405_Halvo_提案書.doc", "⇒", "2005", "0405", "Halvo", "提案書", ""}));
    // The exported fields are already normalised, so "ｶﾅ.txt" reads back with "カナ" as field 1.
    QCOMPARE(rows.at(2), (QVariantList{1.0, "ｶﾅ.txt", "⇒", "カナ", "", "", "", ""}));
}

QTEST_MAIN(TestRenameForm)
#include "test_rename_form.moc"
