#pragma once

#include "dbus/TFileManagerService.h"

class TDornMainForm;

// Answers the session bus's "show in folder" calls with Window, which must outlive the
// service: ShowFolders opens a folder, ShowItems selects items in their folder, and
// ShowItemProperties also shows the first item's properties.
TFileManagerService::THandler FileManagerCallsFor(TDornMainForm *Window);
