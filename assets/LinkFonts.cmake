# Install step: links ${KRASP_FONTS_DESTINATION} (relative to the install prefix) to each of
# the system fonts in ${KRASP_FONTS}. Inside /usr the links are relative, as Debian asks of
# links within one top-level folder; for any other prefix they name the font files directly.
set(dir "${CMAKE_INSTALL_PREFIX}/${KRASP_FONTS_DESTINATION}")
file(MAKE_DIRECTORY "$ENV{DESTDIR}${dir}")
foreach(font ${KRASP_FONTS})
  get_filename_component(name "${font}" NAME)
  set(target "${font}")
  if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    file(RELATIVE_PATH target "${dir}" "${font}")
  endif()
  message(STATUS "Installing: $ENV{DESTDIR}${dir}/${name} -> ${target}")
  file(CREATE_LINK "${target}" "$ENV{DESTDIR}${dir}/${name}" SYMBOLIC)
endforeach()
