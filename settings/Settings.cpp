#include "settings/Settings.h"

#include "settings/ProgramPath.h"
#include "settings/SettingsFileName.h"

namespace vekkar {

std::string SettingsFilePath() { return SettingsFileName(RunningProgramPath()); }

}  // namespace vekkar
