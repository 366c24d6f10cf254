# The default sound set. tools/sounds/generate.sh makes every sound from its recipes (sox, espeak-ng,
# oggenc) into sounds-src/; the spoken letters and digits are copied to speech/ beside the executable
# and the rest is sealed into awsp10.gvn by gvpack, in its deterministic mode so that the same recipes
# give the same pack. Generation reruns only when a recipe changes; a new gvpack only reseals the pack.

find_program(SOX_EXECUTABLE sox)
find_program(ESPEAK_NG_EXECUTABLE espeak-ng)
find_program(OGGENC_EXECUTABLE oggenc)
if(NOT SOX_EXECUTABLE OR NOT ESPEAK_NG_EXECUTABLE OR NOT OGGENC_EXECUTABLE)
  message(WARNING "sox, espeak-ng or oggenc is missing (Debian: sox libsox-fmt-all espeak-ng "
                  "vorbis-tools): the game's sounds are not built and the game will be silent.")
  return()
endif()

set(SOUND_GENERATOR ${CMAKE_SOURCE_DIR}/tools/sounds/generate.sh)
set(SOUND_RECIPES ${SOUND_GENERATOR} ${CMAKE_SOURCE_DIR}/tools/sounds/lib.sh
                  ${CMAKE_SOURCE_DIR}/tools/sounds/recipes.sh ${CMAKE_SOURCE_DIR}/tools/sounds/levels.txt)
set(SOUNDS_SRC ${CMAKE_BINARY_DIR}/sounds-src)
set(SOUNDS_STAMP ${CMAKE_BINARY_DIR}/sounds-src.stamp)
set(SOUND_PACK ${CMAKE_BINARY_DIR}/awsp10.gvn)

set(SPEECH_FILES)
foreach(letter a b c d e f g h i j k l m n o p q r s t u v w x y z)
  list(APPEND SPEECH_FILES ${CMAKE_BINARY_DIR}/speech/alphabet/${letter}.ogg)
endforeach()
foreach(digit RANGE 0 9)
  list(APPEND SPEECH_FILES ${CMAKE_BINARY_DIR}/speech/numbers/${digit}.ogg)
endforeach()

add_custom_command(
  OUTPUT ${SOUNDS_STAMP} ${SPEECH_FILES}
  COMMAND ${SOUND_GENERATOR} ${SOUNDS_SRC}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${SOUNDS_SRC}/speech ${CMAKE_BINARY_DIR}/speech
  COMMAND ${CMAKE_COMMAND} -E touch ${SOUNDS_STAMP}
  DEPENDS ${SOUND_RECIPES}
  COMMENT "Generating the default sound set"
  VERBATIM)
set(SOUND_OUTPUTS ${SOUNDS_STAMP} ${SPEECH_FILES})

# A separate step, so that rebuilding gvpack does not make every sound again.
if(TARGET gvpack)
  add_custom_command(
    OUTPUT ${SOUND_PACK}
    COMMAND ${CMAKE_COMMAND} -E env GVPACK_DETERMINISTIC=1
            $<TARGET_FILE:gvpack> create ${SOUND_PACK} tinker_lantern ${SOUNDS_SRC}/pack
    DEPENDS ${SOUNDS_STAMP} gvpack
    COMMENT "Sealing the sound pack awsp10.gvn"
    VERBATIM)
  list(APPEND SOUND_OUTPUTS ${SOUND_PACK})
endif()

add_custom_target(sounds ALL DEPENDS ${SOUND_OUTPUTS})
if(TARGET gvpack)
  add_dependencies(sounds gvpack)
endif()

add_test(NAME sounds.check COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/sounds/check_sounds.py ${SOUNDS_SRC}
                                    ${CMAKE_SOURCE_DIR}/tools/sounds/levels.txt)
set_tests_properties(sounds.check PROPERTIES TIMEOUT 120)
