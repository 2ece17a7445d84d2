/*
 * The environment is read anew on each call; nothing is cached.
 */
#include "install_root.h"

#include <cstdlib>

std::string InstallRoot() {
  const char* root = std::getenv("SORVANE_ROOT");
  if (root != nullptr && root[0] != '\0')
    return root;
  return SORVANE_DEFAULT_ROOT;
}
