// SPDX-License-Identifier: MIT
#include "settings/SettingsStore.h"

#include <vector>

#include "base/AsciiCase.h"

namespace vekkar {
namespace {

bool IsAbsolute(const char* path) { return path && path[0] == '/'; }

bool UsesCopy(const SettingsPlaces& places) { return places.perUser && places.copy == SettingsPlaces::Copy::Exists; }

}  // namespace

std::string PlainPath(std::string_view path) {
    std::vector<std::string_view> names;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path.remove_prefix(slash == std::string_view::npos ? path.size() : slash + 1);
        if (name.empty() || name == ".") continue;
        if (name == "..") {
            if (!names.empty()) names.pop_back();
            continue;
        }
        names.push_back(name);
    }
    std::string plain;
    for (const std::string_view name : names) plain.append("/").append(name);
    return plain.empty() ? "/" : plain;
}

std::optional<std::string> PerUserStoreRoot(const char* configHome, const char* home) {
    if (IsAbsolute(configHome)) return PlainPath(configHome);
    if (IsAbsolute(home)) return PlainPath(std::string(home) + "/.config");
    return std::nullopt;
}

std::optional<std::string> PerUserSettingsPath(std::string_view beside, const char* configHome, const char* home) {
    if (beside.empty() || beside.front() != '/') return std::nullopt;
    const std::optional<std::string> root = PerUserStoreRoot(configHome, home);
    if (!root) return std::nullopt;
    return (*root == "/" ? std::string() : *root) + "/vekkar" + std::string(beside);
}

std::optional<std::string> EachUsersSettingsPath(const char* configHome, const char* home) {
    const std::optional<std::string> root = PerUserStoreRoot(configHome, home);
    if (!root) return std::nullopt;
    return (*root == "/" ? std::string() : *root) + "/vekkar/vekkar.ini";
}

std::optional<std::string> VirtualStorePath(std::string_view beside, const char* localAppData) {
    const auto separator = [](char c) { return c == '\\' || c == '/'; };
    const auto drive = [&](std::string_view path) -> char {
        const bool letter = !path.empty() && AsciiUpper(path[0]) >= 'A' && AsciiUpper(path[0]) <= 'Z';
        return letter && path.size() >= 3 && path[1] == ':' && separator(path[2]) ? AsciiUpper(path[0]) : 0;
    };
    if (!localAppData || !drive(localAppData)) return std::nullopt;
    std::string local = localAppData;
    while (local.size() > 3 && separator(local.back())) local.pop_back();
    if (!separator(local.back())) local += '\\';

    // The system's own drive, as the system's store maps it: without the drive.
    if (drive(beside) == drive(localAppData)) return local + "VirtualStore" + std::string(beside.substr(2));
    // Another drive keeps its letter, and a share its server and share, in a
    // store of the program's own, so that each copy keeps a file of its own.
    if (drive(beside)) return local + "Vekkar\\" + drive(beside) + std::string(beside.substr(2));
    const bool share = beside.size() > 2 && separator(beside[0]) && separator(beside[1]) && beside[2] != '?' &&
                       beside[2] != '.' && !separator(beside[2]);
    if (!share) return std::nullopt;  // a relative path, or a device path (\\?\, \\.\)
    return local + "Vekkar\\UNC" + std::string(beside.substr(1));
}

const std::string& CurrentSettingsFile(const SettingsPlaces& places) {
    return UsesCopy(places) ? *places.perUser : places.beside;
}

FileAt CurrentSettingsReach(const SettingsPlaces& places) {
    return UsesCopy(places) ? places.reachedCopy : FileAt(places.beside);
}

std::optional<std::string> RedirectedSettingsFile(const SettingsPlaces& places, const FileFailure& refusal) {
    if (!places.perUser || places.copy != SettingsPlaces::Copy::Missing || refusal.kind != FileFailure::Kind::Refused)
        return std::nullopt;
    return places.perUser;
}

}  // namespace vekkar
