#pragma once
// The runtime's version text: a system word, a blank, then version numbers separated by commas,
// the major version first ("LNX 10,0,1,0"). Game code reads the major version to know which
// services it may use.

#include <string>

namespace platform {

// The text as the runtime reports it (OsSettings::runtimeVersion overrides it).
std::string runtimeVersionText();

}  // namespace platform
