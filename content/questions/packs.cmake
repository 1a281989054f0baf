# Builds one question pack per clear source content/questions/<code>.tsv into the build
# assets as <CODE>.zip, and copies the key settings beside them. Included from the assets
# folder; the target krasp_packs is a dependency of krasp_assets.
set(KRASP_QUESTION_SOURCES_DIR ${CMAKE_SOURCE_DIR}/content/questions)
set(KRASP_PACK_SETTINGS ${KRASP_QUESTION_SOURCES_DIR}/pack.conf)
file(GLOB question_sources CONFIGURE_DEPENDS ${KRASP_QUESTION_SOURCES_DIR}/*.tsv)

set(pack_outputs ${KRASP_BUILD_ASSETS}/pack.conf)
add_custom_command(OUTPUT ${KRASP_BUILD_ASSETS}/pack.conf
  COMMAND ${CMAKE_COMMAND} -E copy ${KRASP_PACK_SETTINGS} ${KRASP_BUILD_ASSETS}/pack.conf
  DEPENDS ${KRASP_PACK_SETTINGS} VERBATIM)

foreach(source ${question_sources})
  get_filename_component(code ${source} NAME_WE)
  string(TOUPPER ${code} code)
  set(pack ${KRASP_BUILD_ASSETS}/${code}.zip)
  add_custom_command(OUTPUT ${pack}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KRASP_BUILD_ASSETS}
    COMMAND $<TARGET_FILE:krasp-pack> build --settings ${KRASP_PACK_SETTINGS} ${source} ${pack}
    DEPENDS krasp-pack ${source} ${KRASP_PACK_SETTINGS}
    COMMENT "Building question pack ${code}.zip" VERBATIM)
  list(APPEND pack_outputs ${pack})
endforeach()

add_custom_target(krasp_packs ALL DEPENDS ${pack_outputs})
add_dependencies(krasp_assets krasp_packs)
