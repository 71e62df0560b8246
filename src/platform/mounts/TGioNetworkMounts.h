#pragma once

#include "mounts/INetworkMounts.h"

struct _GCancellable;

// Network locations through GIO: gvfs mounts them, its volume monitor lists them.
class TGioNetworkMounts : public INetworkMounts
{
public:
    TGioNetworkMounts();
    ~TGioNetworkMounts() override;
    TGioNetworkMounts(const TGioNetworkMounts &) = delete;
    TGioNetworkMounts &operator=(const TGioNetworkMounts &) = delete;

    void Mount(const QString &address, TPrompts prompts, TMountDone done) override;
    void CancelMounts() override;
    QList<TMount> NetworkMounts() override;
    void Unmount(const QString &uri, TUnmountDone done) override;

private:
    // Shared by the connections under way; replaced once cancelled.
    _GCancellable *m_cancellable;
};
