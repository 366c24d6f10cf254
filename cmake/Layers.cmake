# One include folder per layer under the build tree, holding links to that layer's headers only.
# GORVANE_LAYER_<name> names the folder; a target adds the folders of the layers it may see.
set(GORVANE_LAYERS_DIR ${CMAKE_BINARY_DIR}/layers)
file(REMOVE_RECURSE ${GORVANE_LAYERS_DIR})

# Links <layer>/<path> to src/<path>: a whole folder, or each header of a folder whose subfolders
# belong to other layers.
function(gorvane_layer_folder layer path)
  set(folder ${GORVANE_LAYERS_DIR}/${layer})
  get_filename_component(parent ${folder}/${path} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${path} ${folder}/${path} SYMBOLIC)
  set(GORVANE_LAYER_${layer} ${folder} PARENT_SCOPE)
endfunction()

function(gorvane_layer_headers layer path)
  set(folder ${GORVANE_LAYERS_DIR}/${layer})
  file(MAKE_DIRECTORY ${folder}/${path})
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${path}/*.h)
  foreach(header ${headers})
    get_filename_component(name ${header} NAME)
    file(CREATE_LINK ${header} ${folder}/${path}/${name} SYMBOLIC)
  endforeach()
  set(GORVANE_LAYER_${layer} ${folder} PARENT_SCOPE)
endfunction()

gorvane_layer_headers(platform platform)
gorvane_layer_folder(rules rules)
gorvane_layer_folder(game game)
gorvane_layer_headers(shell shell)
gorvane_layer_folder(terminal shell/terminal)
gorvane_layer_folder(gtk shell/gtk)
gorvane_layer_folder(linux platform/linux)
gorvane_layer_folder(launch launch)

# Each probe includes a header its layer may see, then one it may not; the probe passes when the
# compiler refuses exactly the second.
function(gorvane_layer_probes)
  set(probes
    "rules\;platform rules\;rules/Clamp.h\;game/GameSession.h"
    "game-to-terminal\;platform rules game\;game/GameSession.h\;shell/terminal/TerminalShell.h"
    "game-to-shell\;platform rules game\;game/GameSession.h\;shell/ShellCore.h"
    "gtk-to-terminal\;platform shell gtk\;shell/ShellCore.h\;shell/terminal/TerminalShell.h"
    "game-to-linux\;platform rules game\;game/GameSession.h\;platform/linux/GlibLoop.h"
    "platform-to-game\;platform\;platform/Shell.h\;game/GameSession.h")
  foreach(probe ${probes})
    list(GET probe 0 name)
    list(GET probe 1 layers)
    list(GET probe 2 allowed)
    list(GET probe 3 refused)
    set(includes "")
    string(REPLACE " " ";" layers "${layers}")
    foreach(layer ${layers})
      list(APPEND includes -I${GORVANE_LAYER_${layer}})
    endforeach()
    add_test(NAME layers.${name}
      COMMAND ${CMAKE_COMMAND} -DCOMPILER=${CMAKE_CXX_COMPILER} "-DINCLUDES=${includes}"
              -DSOURCE=${CMAKE_SOURCE_DIR}/src -DALLOWED=${allowed} -DREFUSED=${refused} -DWORK=${CMAKE_BINARY_DIR}/layers-probe-${name}
              -P ${CMAKE_SOURCE_DIR}/cmake/LayerProbe.cmake)
  endforeach()
endfunction()
