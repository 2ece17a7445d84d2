# Run by the install script: makes one symbolic link below DESTDIR, as `cmake --install` would
# install a file there.
function(sorvane_make_link target link)
  set(path "$ENV{DESTDIR}${link}")
  get_filename_component(dir "${path}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  message(STATUS "Installing: ${path} -> ${target}")
  file(CREATE_LINK "${target}" "${path}" SYMBOLIC)
endfunction()
