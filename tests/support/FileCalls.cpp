// SPDX-License-Identifier: MIT
#include "tests/support/FileCalls.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>

extern "C" {
int __real_open(const char*, int, ...);
int __real_openat(int, const char*, int, ...);
int __real_close(int);
ssize_t __real_read(int, void*, size_t);
ssize_t __real_pwrite(int, const void*, size_t, off_t);
int __real_fstat(int, struct stat*);
int __real_stat(const char*, struct stat*);
int __real_lstat(const char*, struct stat*);
int __real_fstatat(int, const char*, struct stat*, int);
int __real_access(const char*, int);
int __real_fchown(int, uid_t, gid_t);
int __real_fchmod(int, mode_t);
int __real_fsync(int);
int __real_fallocate(int, int, off_t, off_t);
int __real_ftruncate(int, off_t);
int __real_linkat(int, const char*, int, const char*, int);
int __real_rename(const char*, const char*);
int __real_renameat(int, const char*, int, const char*);
int __real_unlink(const char*);
int __real_unlinkat(int, const char*, int);
int __real_faccessat(int, const char*, int, int);
ssize_t __real_readlinkat(int, const char*, char*, size_t);
ssize_t __real_flistxattr(int, char*, size_t);
int __real_mkdir(const char*, mode_t);
int __real_mkdirat(int, const char*, mode_t);
ssize_t __real_llistxattr(const char*, char*, size_t);
ssize_t __real_lgetxattr(const char*, const char*, void*, size_t);
ssize_t __real_getxattr(const char*, const char*, void*, size_t);
ssize_t __real_fgetxattr(int, const char*, void*, size_t);
int __real_fsetxattr(int, const char*, const void*, size_t, int);
int __real_fremovexattr(int, const char*);
}

namespace vekkar::test_support {

FileCalls& RecordedFileCalls() {
    static FileCalls calls;
    return calls;
}

}  // namespace vekkar::test_support

namespace {

using vekkar::test_support::FileCalls;
using vekkar::test_support::RecordedFileCalls;

// Passes one call through, meeting the planted fault where it is due.
template <class Call>
auto Pass(const char* name, Call call) -> decltype(call()) {
    FileCalls& calls = RecordedFileCalls();
    if (!calls.recording) return call();
    const bool due = calls.seen.size() == calls.at;
    calls.seen.emplace_back(name);
    if (due && calls.fault == FileCalls::Fault::Fail) {
        errno = calls.error;
        return -1;
    }
    if (due && calls.fault == FileCalls::Fault::KillBefore) kill(getpid(), SIGKILL);
    if (due && calls.fault == FileCalls::Fault::Run) calls.run();
    const auto result = call();
    if (due && calls.fault == FileCalls::Fault::KillAfter) kill(getpid(), SIGKILL);
    return result;
}

// The mode that follows an open's flags, where they make a file.
mode_t CreationMode(int flags, va_list args) {
    return (flags & (O_CREAT | O_TMPFILE)) ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

}  // namespace

extern "C" {

int __wrap_open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = CreationMode(flags, args);
    va_end(args);
    return Pass("open", [&] { return __real_open(path, flags, mode); });
}
int __wrap_openat(int folder, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = CreationMode(flags, args);
    va_end(args);
    return Pass("openat", [&] { return __real_openat(folder, path, flags, mode); });
}
int __wrap_close(int fd) {
    return Pass("close", [&] { return __real_close(fd); });
}
ssize_t __wrap_read(int fd, void* buffer, size_t size) {
    return Pass("read", [&] { return __real_read(fd, buffer, size); });
}
ssize_t __wrap_pwrite(int fd, const void* buffer, size_t size, off_t offset) {
    return Pass("pwrite", [&] { return __real_pwrite(fd, buffer, size, offset); });
}
int __wrap_fstat(int fd, struct stat* st) {
    return Pass("fstat", [&] { return __real_fstat(fd, st); });
}
int __wrap_stat(const char* path, struct stat* st) {
    return Pass("stat", [&] { return __real_stat(path, st); });
}
int __wrap_lstat(const char* path, struct stat* st) {
    return Pass("lstat", [&] { return __real_lstat(path, st); });
}
int __wrap_fstatat(int folder, const char* path, struct stat* st, int flags) {
    return Pass("fstatat", [&] { return __real_fstatat(folder, path, st, flags); });
}
int __wrap_access(const char* path, int mode) {
    return Pass("access", [&] { return __real_access(path, mode); });
}
int __wrap_fchown(int fd, uid_t uid, gid_t gid) {
    return Pass("fchown", [&] { return __real_fchown(fd, uid, gid); });
}
int __wrap_fchmod(int fd, mode_t mode) {
    return Pass("fchmod", [&] { return __real_fchmod(fd, mode); });
}
int __wrap_fsync(int fd) {
    return Pass("fsync", [&] { return __real_fsync(fd); });
}
int __wrap_fallocate(int fd, int mode, off_t offset, off_t length) {
    return Pass("fallocate", [&] { return __real_fallocate(fd, mode, offset, length); });
}
int __wrap_ftruncate(int fd, off_t length) {
    return Pass("ftruncate", [&] { return __real_ftruncate(fd, length); });
}
int __wrap_linkat(int from, const char* old, int to, const char* name, int flags) {
    return Pass("linkat", [&] { return __real_linkat(from, old, to, name, flags); });
}
int __wrap_rename(const char* from, const char* to) {
    return Pass("rename", [&] { return __real_rename(from, to); });
}
int __wrap_renameat(int fromFolder, const char* from, int toFolder, const char* to) {
    return Pass("renameat", [&] { return __real_renameat(fromFolder, from, toFolder, to); });
}
int __wrap_unlinkat(int folder, const char* path, int flags) {
    return Pass("unlinkat", [&] { return __real_unlinkat(folder, path, flags); });
}
int __wrap_faccessat(int folder, const char* path, int mode, int flags) {
    return Pass("faccessat", [&] { return __real_faccessat(folder, path, mode, flags); });
}
ssize_t __wrap_readlinkat(int folder, const char* path, char* buffer, size_t size) {
    return Pass("readlinkat", [&] { return __real_readlinkat(folder, path, buffer, size); });
}
ssize_t __wrap_flistxattr(int fd, char* names, size_t size) {
    return Pass("flistxattr", [&] { return __real_flistxattr(fd, names, size); });
}
int __wrap_unlink(const char* path) {
    return Pass("unlink", [&] { return __real_unlink(path); });
}
int __wrap_mkdir(const char* path, mode_t mode) {
    return Pass("mkdir", [&] { return __real_mkdir(path, mode); });
}
int __wrap_mkdirat(int folder, const char* path, mode_t mode) {
    return Pass("mkdirat", [&] { return __real_mkdirat(folder, path, mode); });
}
ssize_t __wrap_llistxattr(const char* path, char* names, size_t size) {
    return Pass("llistxattr", [&] { return __real_llistxattr(path, names, size); });
}
ssize_t __wrap_lgetxattr(const char* path, const char* name, void* value, size_t size) {
    return Pass("lgetxattr", [&] { return __real_lgetxattr(path, name, value, size); });
}
ssize_t __wrap_getxattr(const char* path, const char* name, void* value, size_t size) {
    return Pass("getxattr", [&] { return __real_getxattr(path, name, value, size); });
}
ssize_t __wrap_fgetxattr(int fd, const char* name, void* value, size_t size) {
    return Pass("fgetxattr", [&] { return __real_fgetxattr(fd, name, value, size); });
}
int __wrap_fsetxattr(int fd, const char* name, const void* value, size_t size, int flags) {
    return Pass("fsetxattr", [&] { return __real_fsetxattr(fd, name, value, size, flags); });
}
int __wrap_fremovexattr(int fd, const char* name) {
    return Pass("fremovexattr", [&] { return __real_fremovexattr(fd, name); });
}

}  // extern "C"
