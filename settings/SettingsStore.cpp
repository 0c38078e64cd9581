#include "settings/SettingsStore.h"

#include <sys/stat.h>

#include <cstdlib>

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

SettingsPlaces SettingsPlacesFor(const std::string& beside) {
    SettingsPlaces places{beside, PerUserSettingsPath(beside, std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"))};
    struct stat st{};
    places.perUserExists = places.perUser && ::lstat(places.perUser->c_str(), &st) == 0;
    return places;
}

const std::string& CurrentSettingsFile(const SettingsPlaces& places) {
    return places.perUser && places.perUserExists ? *places.perUser : places.beside;
}

std::optional<std::string> RedirectedSettingsFile(const SettingsPlaces& places, const FileFailure& refusal) {
    if (!places.perUser || places.perUserExists || refusal.kind != FileFailure::Kind::Refused) return std::nullopt;
    return places.perUser;
}

}  // namespace vekkar
