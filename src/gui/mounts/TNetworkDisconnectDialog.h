#pragma once

#include "mounts/INetworkMounts.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;

// Lists the mounted network locations and unmounts the one the user picks.
class TNetworkDisconnectDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TNetworkDisconnectDialog(INetworkMounts &mounts, QWidget *parent = nullptr);

    // After a disconnection: the location that was unmounted.
    const INetworkMounts::TMount &Unmounted() const { return m_unmounted; }

    void accept() override;

private:
    void fill();
    void setBusy(bool busy);
    void unmounted(const INetworkMounts::TMount &mount, const QString &error);

    INetworkMounts &m_mounts;
    QList<INetworkMounts::TMount> m_list;
    QTreeWidget *m_view;
    QLabel *m_empty;
    QLabel *m_status;
    QPushButton *m_ok;
    bool m_busy = false;
    INetworkMounts::TMount m_unmounted;
};
