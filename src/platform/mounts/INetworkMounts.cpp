/*
 * Keeps one mount service for the whole process, built lazily as the GIO one, which SetInstance
 * can swap out.
 */
#include "mounts/INetworkMounts.h"

#include "mounts/TGioNetworkMounts.h"

namespace {

std::unique_ptr<INetworkMounts> &instance()
{
    static std::unique_ptr<INetworkMounts> mounts = std::make_unique<TGioNetworkMounts>();
    return mounts;
}

} // namespace

INetworkMounts &INetworkMounts::Instance()
{
    return *instance();
}

std::unique_ptr<INetworkMounts> INetworkMounts::SetInstance(std::unique_ptr<INetworkMounts> mounts)
{
    // Hands back the previous instance so a test can restore it.
    std::swap(instance(), mounts);
    return mounts;
}
