// SPDX-License-Identifier: MIT
#include "settings/SettingsStore.h"

namespace vekkar {
namespace {

bool IsAbsolute(const char* path) { return path && path[0] == '/'; }

}  // namespace

std::optional<std::string> PerUserSettingsPath(std::string_view beside, const char* configHome, const char* home) {
    if (beside.empty() || beside.front() != '/') return std::nullopt;
    std::string store;
    if (IsAbsolute(configHome)) {
        store = configHome;
    } else if (IsAbsolute(home)) {
        store = std::string(home) + "/.config";
    } else {
        return std::nullopt;
    }
    while (store.size() > 1 && store.back() == '/') store.pop_back();
    if (store == "/") store.clear();
    return store + "/vekkar" + std::string(beside);
}

std::optional<std::string> VirtualStorePath(std::string_view beside, const char* localAppData) {
    const auto onDrive = [](std::string_view path) {
        const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
        return path.size() >= 3 && letter(path[0]) && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
    };
    if (!localAppData || !onDrive(localAppData) || !onDrive(beside)) return std::nullopt;
    std::string store = localAppData;
    while (store.size() > 3 && (store.back() == '\\' || store.back() == '/')) store.pop_back();
    if (store.back() != '\\' && store.back() != '/') store += '\\';
    return store + "VirtualStore" + std::string(beside.substr(2));
}

const std::string& CurrentSettingsFile(const SettingsPlaces& places) {
    return places.perUser && places.perUserExists ? *places.perUser : places.beside;
}

std::optional<std::string> RedirectedSettingsFile(const SettingsPlaces& places, const FileFailure& refusal) {
    if (!places.perUser || places.perUserExists || refusal.kind != FileFailure::Kind::Refused) return std::nullopt;
    return places.perUser;
}

}  // namespace vekkar
