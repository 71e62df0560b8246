#!/usr/bin/python3
"""A pass-through FUSE file system over SOURCE, mounted at MOUNTPOINT, with hard links but
without the no-replace rename: fusepy speaks the FUSE protocol of libfuse 2, older than the
kernel's rename with flags, so the kernel answers renameat2() with flags by EINVAL, as on
NFS and many FUSE file systems. Prints "ready" once mounted; unmount to stop it."""

import errno
import os
import sys

from fusepy import FUSE, FuseOSError, Operations


class PassThrough(Operations):
    use_ns = True

    def __init__(self, root):
        self.root = root

    def _path(self, path):
        return os.path.join(self.root, path.lstrip("/"))

    def init(self, path):
        print("ready", flush=True)

    def getattr(self, path, fh=None):
        info = os.lstat(self._path(path))
        return {"st_mode": info.st_mode, "st_nlink": info.st_nlink, "st_uid": info.st_uid,
                "st_gid": info.st_gid, "st_size": info.st_size, "st_atime": info.st_atime_ns,
                "st_mtime": info.st_mtime_ns, "st_ctime": info.st_ctime_ns}

    def access(self, path, mode):
        if not os.access(self._path(path), mode, follow_symlinks=False):
            raise FuseOSError(errno.EACCES)

    def readdir(self, path, fh):
        return [".", ".."] + os.listdir(self._path(path))

    def readlink(self, path):
        return os.readlink(self._path(path))

    def mkdir(self, path, mode):
        os.mkdir(self._path(path), mode)

    def rmdir(self, path):
        os.rmdir(self._path(path))

    def unlink(self, path):
        os.unlink(self._path(path))

    def symlink(self, target, source):
        os.symlink(source, self._path(target))

    def link(self, target, source):
        os.link(self._path(source), self._path(target), follow_symlinks=False)

    def rename(self, old, new):
        os.rename(self._path(old), self._path(new))

    def chmod(self, path, mode):
        os.chmod(self._path(path), mode, follow_symlinks=False)

    def chown(self, path, uid, gid):
        os.chown(self._path(path), uid, gid, follow_symlinks=False)

    def utimens(self, path, times=None):
        os.utime(self._path(path), ns=times, follow_symlinks=False)

    def truncate(self, path, length, fh=None):
        os.truncate(self._path(path), length)

    def create(self, path, mode, fi=None):
        return os.open(self._path(path), os.O_WRONLY | os.O_CREAT | os.O_EXCL, mode)

    def open(self, path, flags):
        return os.open(self._path(path), flags)

    def read(self, path, size, offset, fh):
        return os.pread(fh, size, offset)

    def write(self, path, data, offset, fh):
        return os.pwrite(fh, data, offset)

    def release(self, path, fh):
        os.close(fh)

    def statfs(self, path):
        info = os.statvfs(self._path(path))
        return {key: getattr(info, key) for key in (
            "f_bavail", "f_bfree", "f_blocks", "f_bsize", "f_favail",
            "f_ffree", "f_files", "f_flag", "f_frsize", "f_namemax")}


if __name__ == "__main__":
    source, mountpoint = sys.argv[1], sys.argv[2]
    FUSE(PassThrough(source), mountpoint, foreground=True, nothreads=True,
         hard_remove=True, fsname="norename2")
