# Rasterises the launcher picture into ${KRASP_BUILD_ICONS}/ic_launcher-<N>.png for every
# installed icon size with the icon maker. Included from the app folder, which installs them.
set(KRASP_ICON_SIZES 16 24 32 48 64 128 256 512)
set(KRASP_ICON_SOURCE ${CMAKE_SOURCE_DIR}/assets/pictures/ic_launcher.svg)
set(KRASP_BUILD_ICONS ${CMAKE_BINARY_DIR}/icons)

set(icon_outputs)
foreach(size ${KRASP_ICON_SIZES})
  list(APPEND icon_outputs ${KRASP_BUILD_ICONS}/ic_launcher-${size}.png)
endforeach()

add_custom_command(OUTPUT ${icon_outputs}
  COMMAND $<TARGET_FILE:krasp-icons> ${KRASP_ICON_SOURCE} ${KRASP_BUILD_ICONS} ${KRASP_ICON_SIZES}
  DEPENDS krasp-icons ${KRASP_ICON_SOURCE}
  COMMENT "Rasterising the launcher icons" VERBATIM)

add_custom_target(krasp_icons ALL DEPENDS ${icon_outputs})
