/*
 * Holds the single IDesktop the program uses, created as a TGioDesktop on first use and
 * replaceable through SetInstance. The base OpenUrl goes to QDesktopServices.
 */
#include "desktop/IDesktop.h"

#include "desktop/TGioDesktop.h"

#include <QDesktopServices>

namespace {

std::unique_ptr<IDesktop> &instance()
{
    static std::unique_ptr<IDesktop> desktop = std::make_unique<TGioDesktop>();
    return desktop;
}

} // namespace

IDesktop &IDesktop::Instance()
{
    return *instance();
}

std::unique_ptr<IDesktop> IDesktop::SetInstance(std::unique_ptr<IDesktop> desktop)
{
    // The swap hands the old instance back to the caller, who can set it again later to restore
    // the earlier desktop.
    std::swap(instance(), desktop);
    return desktop;
}

bool IDesktop::OpenUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}
