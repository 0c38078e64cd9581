#include "settings/SettingsFileName.h"

namespace vekkar {

std::string SettingsFileName(std::string_view programPath) {
    const std::size_t nameStart = programPath.rfind('/') + 1;  // npos + 1 == 0
    const std::size_t dot = programPath.rfind('.');
    std::string name(programPath);
    if (dot != std::string_view::npos && dot > nameStart) name.resize(dot);
    return name + ".ini";
}

}  // namespace vekkar
