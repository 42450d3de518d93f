# Checks that the source folders above and including the engine read from the bottom up: each
# folder includes only itself and the folders listed before it. The order is the one the CMake
# libraries link in (each library links only the ones below it), so an include that passes here
# also links.
#
#   cmake -DSOURCE_DIR=<repository root> -P tools/CheckFrameworkLayers.cmake
#
# Exits non-zero with one line per offending include. Only the folders of the order are read
# (tests, benchmarks and tools may include anything); an include that names another folder of
# the repository from one of them is an error. A new source folder has to be placed here first.

# lowest first
set(ORDER engine core data services rewards ui behaviours game app)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<repository root> -P CheckFrameworkLayers.cmake")
endif()

include("${CMAKE_CURRENT_LIST_DIR}/LayerCheck.cmake")
check_layers(ROOT "${SOURCE_DIR}" LABEL framework ORDER ${ORDER} FOLDERS ${ORDER})
