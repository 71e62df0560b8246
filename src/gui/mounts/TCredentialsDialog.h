#pragma once

#include "mounts/INetworkMounts.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

// Asks for what a server wants before it lets the user in: user name, domain, password,
// or an anonymous connection where the server offers one. Nothing typed here is kept.
class TCredentialsDialog : public QDialog
{
    Q_OBJECT
public:
    TCredentialsDialog(const INetworkMounts::TCredentialsRequest &request, const QString &address,
                       QWidget *parent = nullptr);
    ~TCredentialsDialog() override;

    INetworkMounts::TCredentials Credentials() const;

private:
    void updateState();

    INetworkMounts::TCredentialsRequest m_request;
    QRadioButton *m_anonymous = nullptr;
    QLineEdit *m_user = nullptr;
    QLineEdit *m_domain = nullptr;
    QLineEdit *m_password = nullptr;
    QPushButton *m_ok = nullptr;
};
