# Checks that engine/ reads from the bottom up: a folder includes only itself and the folders
# listed before it, and nothing below the engine's top level includes the top (Engine.h and
# the loop that composes everything). A strict order leaves no room for include cycles.
#
#   cmake -DENGINE_DIR=<path to engine/> -P tools/CheckEngineLayers.cmake
#
# Exits non-zero with one line per offending include. A new folder has to be placed in the
# order below before it may be included from anywhere. The folders above the engine have their
# own order (tools/CheckFrameworkLayers.cmake).

# lowest first; "top" stands for the files directly in engine/
set(ORDER math platform time routine resources object reflect audio scene physics physics2d nav anim input text ui render camera_rig gif tween top)

if(NOT ENGINE_DIR)
  message(FATAL_ERROR "usage: cmake -DENGINE_DIR=<engine folder> -P CheckEngineLayers.cmake")
endif()

include("${CMAKE_CURRENT_LIST_DIR}/LayerCheck.cmake")
check_layers(ROOT "${ENGINE_DIR}" LABEL engine PREFIX "engine/" ORDER ${ORDER})
