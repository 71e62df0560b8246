#pragma once

#include "mounts/INetworkMounts.h"

#include <QString>

class QWidget;

// The two network drive commands of the main window. Each shows its dialog modally over
// `owner` and reports failures itself.

// Connects a network location; returns the folder where it appears, or an empty text
// when nothing was connected (or the location has no folder in the file system).
QString ShowNetworkConnectDialog(QWidget *owner, INetworkMounts &mounts = INetworkMounts::Instance());

// Disconnects the network location the user picks; returns the folder it appeared in,
// or an empty text when nothing was disconnected.
QString ShowNetworkDisconnectDialog(QWidget *owner, INetworkMounts &mounts = INetworkMounts::Instance());
