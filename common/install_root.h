// Where the driver's model tree lives. Every driver path starts here: the value of the
// environment variable SORVANE_ROOT when it is set and not empty, else the root this build
// was configured with (/opt/velnor/Sorvane unless a packager moved it).
#pragma once

#include <string>

std::string InstallRoot();
