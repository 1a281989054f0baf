# Builds one question pack per clear source content/questions/<code>.tsv into the build
# assets as <CODE>.zip, and copies the key settings beside them. Included from the assets
# folder; the target krasp_packs is a dependency of krasp_assets.
set(KRASP_QUESTION_SOURCES_DIR ${CMAKE_SOURCE_DIR}/content/questions)
set(KRASP_PACK_SETTINGS ${KRASP_QUESTION_SOURCES_DIR}/pack.conf)
file(GLOB question_sources CONFIGURE_DEPENDS ${KRASP_QUESTION_SOURCES_DIR}/*.tsv)

# Every language follows the English core line by line: the same count and order of rows, the
# same difficulty and topic on each line, the same numbers outside local rows. Configure
# with -DKRASP_CHECK_QUESTION_CORE=OFF to build a source that does not follow the core yet.
if(NOT DEFINED KRASP_CHECK_QUESTION_CORE)
  set(KRASP_CHECK_QUESTION_CORE ON)
endif()
set(KRASP_QUESTION_CORE ${KRASP_QUESTION_SOURCES_DIR}/en.tsv)
set(core_option)
set(core_dependency)
if(KRASP_CHECK_QUESTION_CORE)
  set(core_option --core ${KRASP_QUESTION_CORE})
  set(core_dependency ${KRASP_QUESTION_CORE})
endif()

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
    COMMAND $<TARGET_FILE:krasp-pack> build --settings ${KRASP_PACK_SETTINGS} ${core_option} ${source} ${pack}
    DEPENDS krasp-pack ${source} ${KRASP_PACK_SETTINGS} ${core_dependency}
    COMMENT "Building question pack ${code}.zip" VERBATIM)
  list(APPEND pack_outputs ${pack})
endforeach()

add_custom_target(krasp_packs ALL DEPENDS ${pack_outputs})
add_dependencies(krasp_assets krasp_packs)
