# Generates the game's sound effects into the build assets as sounds/<name>.wav with the
# sound generator. Included from the assets folder; the target krasp_sounds is a dependency
# of krasp_assets, and the assets folder is installed as a whole.
set(KRASP_SOUND_NAMES cut explosion button defuse coins)
set(KRASP_BUILD_SOUNDS ${KRASP_BUILD_ASSETS}/sounds)

set(sound_outputs)
foreach(name ${KRASP_SOUND_NAMES})
  list(APPEND sound_outputs ${KRASP_BUILD_SOUNDS}/${name}.wav)
endforeach()

add_custom_command(OUTPUT ${sound_outputs}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KRASP_BUILD_SOUNDS}
  COMMAND $<TARGET_FILE:krasp-soundgen> ${KRASP_BUILD_SOUNDS}
  DEPENDS krasp-soundgen
  COMMENT "Generating the sound effects" VERBATIM)

add_custom_target(krasp_sounds ALL DEPENDS ${sound_outputs})
add_dependencies(krasp_assets krasp_sounds)
