/*
 * Builds the failure list dialog: a selectable summary, a read-only table filled from the caller's
 * rows, a copy button, and either OK or an accept and reject pair. ListText turns the table into
 * tab-separated lines through tsvLine and tsvCell, serving both the Ctrl+C action, which copies
 * the selected rows, and the copy button, which copies every row. fitToScreen runs last in the
 * constructor, so its size estimate reads the filled table and its measured columns.
 */
#include "dialogs/TFailureListDialog.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableWidget>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Rows the list shows before it scrolls, when the screen has room for them.
constexpr int kShownRows = 12;

// A cell is quoted only when it holds a tab, a line break or a double quote, and inner quotes are
// doubled: a"b becomes "a""b".
QString tsvCell(const QString &text)
{
    if (!text.contains(QLatin1Char('\t')) && !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))
        && !text.contains(QLatin1Char('"')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString tsvLine(const QStringList &cells)
{
    QStringList line;
    for (const QString &cell : cells)
        line << tsvCell(cell);
    return line.join(QLatin1Char('\t'));
}

} // namespace

TFailureListDialog::TFailureListDialog(QWidget *owner, const QString &title, const QString &summary,
                                       const QStringList &headers, const QList<QStringList> &rows,
                                       const QString &acceptText, const QString &rejectText)
    : QDialog(owner)
{
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);

    m_summaryLabel = new QLabel(summary, this);
    m_summaryLabel->setObjectName(QStringLiteral("summaryLabel"));
    m_summaryLabel->setWordWrap(true);
    m_summaryLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_summaryLabel);

    // One column per header: a row shorter than that gets empty cells, because QStringList::value
    // returns an empty string past the end, and the extra cells of a longer row are dropped.
    m_failureTable = new QTableWidget(int(rows.size()), int(headers.size()), this);
    m_failureTable->setObjectName(QStringLiteral("failureTable"));
    m_failureTable->setHorizontalHeaderLabels(headers);
    m_failureTable->verticalHeader()->hide();
    m_failureTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_failureTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_failureTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_failureTable->setWordWrap(false);
    m_failureTable->setTextElideMode(Qt::ElideMiddle);
    m_failureTable->horizontalHeader()->setStretchLastSection(true);
    // Rows are fixed at one line of text plus a few pixels, since word wrap is off; fitToScreen
    // reads this height to size the table.
    m_failureTable->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    for (int row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < headers.size(); ++column) {
            auto *item = new QTableWidgetItem(rows[row].value(column));
            // The tooltip holds the full text that ElideMiddle may cut in the cell.
            item->setToolTip(item->text());
            m_failureTable->setItem(row, column, item);
        }
    }
    // Measuring a long list in full would keep the user waiting for the dialog.
    m_failureTable->horizontalHeader()->setResizeContentsPrecision(200);
    m_failureTable->resizeColumnsToContents();
    layout->addWidget(m_failureTable, 1);

    auto *copySelection = new QAction(m_failureTable);
    copySelection->setShortcut(QKeySequence::Copy);
    // WidgetShortcut limits the shortcut to the table while it has focus, and ListText(true) then
    // copies only the selected rows under the header line.
    copySelection->setShortcutContext(Qt::WidgetShortcut);
    connect(copySelection, &QAction::triggered, this,
            [this] { QApplication::clipboard()->setText(ListText(true)); });
    m_failureTable->addAction(copySelection);

    auto *buttonRow = new QHBoxLayout;
    m_copyButton = new QPushButton(QStringLiteral("一覧をコピー"), this);
    m_copyButton->setObjectName(QStringLiteral("copyButton"));
    // Not auto-default, so Enter goes to the dialog's default button rather than copying the list.
    m_copyButton->setAutoDefault(false);
    connect(m_copyButton, &QPushButton::clicked, this, &TFailureListDialog::onCopyClicked);
    buttonRow->addWidget(m_copyButton);
    buttonRow->addStretch();
    auto *buttons = new QDialogButtonBox(this);
    if (acceptText.isEmpty()) {
        QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
        ok->setObjectName(QStringLiteral("okButton"));
        ok->setDefault(true);
    } else {
        QPushButton *accept = buttons->addButton(acceptText, QDialogButtonBox::AcceptRole);
        accept->setObjectName(QStringLiteral("acceptButton"));
        accept->setAutoDefault(false);
        QPushButton *reject = buttons->addButton(rejectText, QDialogButtonBox::RejectRole);
        reject->setObjectName(QStringLiteral("rejectButton"));
        reject->setDefault(true);
        // In the question form Reject is the default and has focus, so Enter declines rather than
        // accepts.
        reject->setFocus();
    }
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    buttonRow->addWidget(buttons);
    layout->addLayout(buttonRow);

    // Sized last, after the table is filled and its columns measured, because fitToScreen reads
    // those widths.
    fitToScreen();
}

void TFailureListDialog::Show(QWidget *owner, const QString &title, const QString &summary,
                              const QStringList &headers, const QList<QStringList> &rows)
{
    TFailureListDialog dialog(owner, title, summary, headers, rows);
    dialog.exec();
}

bool TFailureListDialog::Ask(QWidget *owner, const QString &title, const QString &summary,
                             const QStringList &headers, const QList<QStringList> &rows, const QString &acceptText,
                             const QString &rejectText)
{
    TFailureListDialog dialog(owner, title, summary, headers, rows, acceptText, rejectText);
    return dialog.exec() == QDialog::Accepted;
}

// The header line is always written, even when no row is selected, and every line, the last one
// included, ends in a newline.
QString TFailureListDialog::ListText(bool selectedOnly) const
{
    QStringList header;
    for (int column = 0; column < m_failureTable->columnCount(); ++column)
        header << m_failureTable->horizontalHeaderItem(column)->text();
    QStringList lines{tsvLine(header)};
    for (int row = 0; row < m_failureTable->rowCount(); ++row) {
        // isRowSelected with an empty parent counts a row only when all of its columns are
        // selected, which SelectRows makes the usual case.
        if (selectedOnly && !m_failureTable->selectionModel()->isRowSelected(row, QModelIndex()))
            continue;
        QStringList cells;
        for (int column = 0; column < m_failureTable->columnCount(); ++column)
            cells << m_failureTable->item(row, column)->text();
        lines << tsvLine(cells);
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void TFailureListDialog::onCopyClicked()
{
    QApplication::clipboard()->setText(ListText());
}

// Wide enough for the columns and tall enough for a dozen rows when the screen allows;
// the list scrolls for the rest. The window manager's title bar is left room too.
void TFailureListDialog::fitToScreen()
{
    // Uses the owner's screen when there is an owner, otherwise the primary screen, and a fixed
    // 800 by 600 area when neither is available.
    const QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    const int maxHeight = std::max(available.height() - titleBar, 0);
    const int maxWidth = available.width();

    const int frame = 2 * m_failureTable->frameWidth();
    QHeaderView *header = m_failureTable->horizontalHeader();
    // The stretched last column is measured by its cells (public on the base class only).
    const QAbstractItemView *view = m_failureTable;
    const int padding = fontMetrics().height();
    int columnsWidth = 0;
    for (int column = 0; column < m_failureTable->columnCount(); ++column)
        columnsWidth += std::max(header->sectionSize(column), view->sizeHintForColumn(column)) + padding;
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_failureTable);
    const int tableWidth = columnsWidth + frame + scrollBar;
    // At most kShownRows rows are counted: with 30 rows of 20 pixels, 12 rows give 240 pixels and
    // the rest scroll.
    const int shownRows = std::min(m_failureTable->rowCount(), kShownRows);
    const int rowHeight = m_failureTable->verticalHeader()->defaultSectionSize();
    const int tableHeight = header->sizeHint().height() + shownRows * rowHeight + frame + scrollBar;

    layout()->activate();
    const QSize hint = sizeHint();
    const QSize tableHint = m_failureTable->sizeHint();
    // The dialog's hint minus the table's hint leaves the room of the label and the buttons; the
    // measured table width is added back, never below the hint and never above nine tenths of the
    // screen's width.
    const int width =
        std::min(std::max(hint.width() - tableHint.width() + tableWidth, hint.width()), maxWidth * 9 / 10);
    const int height = std::min(hint.height() - tableHint.height() + tableHeight, maxHeight);
    setMaximumHeight(maxHeight);
    // The height is at least the minimum size hint unless that exceeds the screen, so a list of
    // one row still leaves room for its label and buttons.
    resize(width, std::max(height, std::min(minimumSizeHint().height(), maxHeight)));
}
