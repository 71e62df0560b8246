/*
 * Lists the mounted network locations and unmounts the selected one. fill reloads m_list from the
 * mounts service and rebuilds the rows in the same order, so a row's position is its index into
 * m_list. accept starts an asynchronous unmount and marks the dialog busy; unmounted either stores
 * the location and closes as accepted, or shows the error and refills the list. setBusy alone
 * decides whether OK is enabled.
 */
#include "mounts/TNetworkDisconnectDialog.h"

#include "mounts/MountMessage.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QString title()
{
    return QStringLiteral("ネットワーク ドライブの切断");
}

} // namespace

TNetworkDisconnectDialog::TNetworkDisconnectDialog(INetworkMounts &mounts, QWidget *parent)
    : QDialog(parent), m_mounts(mounts)
{
    setWindowTitle(title());
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("切断するネットワークの場所を選んでください。"), this));

    m_view = new QTreeWidget(this);
    m_view->setObjectName(QStringLiteral("mountList"));
    m_view->setHeaderLabels({QStringLiteral("名前"), QStringLiteral("アドレス"), QStringLiteral("フォルダ")});
    // Rows have no children, so no branch decorations are drawn.
    m_view->setRootIsDecorated(false);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setAllColumnsShowFocus(true);
    m_view->setMinimumHeight(180);
    // Long addresses and folder paths keep their start and end visible.
    m_view->setTextElideMode(Qt::ElideMiddle);
    layout->addWidget(m_view);

    // fill shows this only when nothing is mounted.
    m_empty = new QLabel(QStringLiteral("接続しているネットワークの場所はありません。"), this);
    m_empty->setObjectName(QStringLiteral("emptyLabel"));
    layout->addWidget(m_empty);
    m_status = new QLabel(QStringLiteral("切断しています…"), this);
    m_status->setVisible(false);
    layout->addWidget(m_status);

    auto *buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    m_ok->setDefault(true);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &TNetworkDisconnectDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Double-clicking a row works like OK.
    connect(m_view, &QTreeWidget::itemDoubleClicked, this, &TNetworkDisconnectDialog::accept);
    // Re-applies the current busy state so OK follows whether a row is selected.
    connect(m_view, &QTreeWidget::itemSelectionChanged, this, [this] { setBusy(m_busy); });
    layout->addWidget(buttons);

    fill();
}

void TNetworkDisconnectDialog::fill()
{
    m_list = m_mounts.NetworkMounts();
    m_view->clear();
    for (const INetworkMounts::TMount &mount : m_list) {
        // Rows are added in m_list order, which accept relies on to map a row back to its mount.
        auto *item = new QTreeWidgetItem(m_view, {mount.Name, mount.Uri, mount.LocalPath});
        // The tooltip shows the whole folder where the column elides it.
        item->setToolTip(2, mount.LocalPath);
    }
    // Wide enough for gvfs's long folder names, within reason; the rest is elided.
    int contents = 2 * m_view->frameWidth() + m_view->verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < m_view->columnCount(); ++column) {
        m_view->resizeColumnToContents(column);
        contents += m_view->columnWidth(column);
    }
    // Frames and scroll bar plus each column's content width, clamped; e.g. columns of 150, 300
    // and 200 with 20 for frames and scroll bar give 670, while 400 would become 560 and 1000
    // would become 900.
    m_view->setMinimumWidth(qBound(560, contents, 900));
    // Selecting the first row lets OK work straight away.
    if (m_view->topLevelItemCount() > 0)
        m_view->setCurrentItem(m_view->topLevelItem(0));
    m_empty->setVisible(m_list.isEmpty());
    // Also ends any busy state and recomputes OK for the new selection.
    setBusy(false);
}

void TNetworkDisconnectDialog::setBusy(bool busy)
{
    m_busy = busy;
    m_view->setEnabled(!busy);
    m_status->setVisible(busy);
    // OK needs a selected row and no pending unmount.
    m_ok->setEnabled(!busy && !m_view->selectedItems().isEmpty());
}

void TNetworkDisconnectDialog::accept()
{
    const QList<QTreeWidgetItem *> selected = m_view->selectedItems();
    // Enter or a double-click while busy or with nothing selected does nothing.
    if (m_busy || selected.isEmpty())
        return;
    // The mount is copied into the callback, so a later fill replacing m_list cannot change it;
    // value gives a default mount for an index outside the list.
    const INetworkMounts::TMount mount = m_list.value(m_view->indexOfTopLevelItem(selected.first()));
    setBusy(true);
    QPointer<TNetworkDisconnectDialog> self(this);
    // As with mounting, the answer reaches the dialog only while it still exists.
    m_mounts.Unmount(mount.Uri, [self, mount](const QString &error) {
        if (self)
            self->unmounted(mount, error);
    });
}

void TNetworkDisconnectDialog::unmounted(const INetworkMounts::TMount &mount, const QString &error)
{
    if (!error.isEmpty()) {
        // Busy ends before the message, so the list is usable again once it is closed.
        setBusy(false);
        ShowMountMessage(this, QMessageBox::Warning, title(),
                         QStringLiteral("%1 を切断できませんでした。\n%2").arg(mount.Name, error));
        // What is mounted may have changed meanwhile.
        fill();
        return;
    }
    // Stored for Unmounted to read after exec returns.
    m_unmounted = mount;
    QDialog::accept();
}
