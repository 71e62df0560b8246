#pragma once

#include "mounts/INetworkMounts.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// Connects a network location: takes its address, mounts it, asks for credentials when
// the server wants them, and stays open with the address after a failure so that the
// user can correct it.
class TNetworkConnectDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TNetworkConnectDialog(INetworkMounts &mounts, QWidget *parent = nullptr);

    // After a connection: the mounted location.
    const INetworkMounts::TMountResult &Result() const { return m_result; }

    void accept() override;
    void reject() override;

private:
    void setBusy(bool busy);
    void mounted(const INetworkMounts::TMountResult &result);
    std::optional<INetworkMounts::TCredentials> askCredentials(const INetworkMounts::TCredentialsRequest &request);
    std::optional<int> askQuestion(const QString &message, const QStringList &choices);

    INetworkMounts &m_mounts;
    QLineEdit *m_address;
    QLabel *m_status;
    QPushButton *m_ok;
    QString m_uri;
    bool m_busy = false;
    INetworkMounts::TMountResult m_result;
};
