# Checks that engine/ reads from the bottom up: a folder includes only itself and the folders
# listed before it, and nothing below the engine's top level includes the top (Engine.h and
# the loop that composes everything). A strict order leaves no room for include cycles.
#
#   cmake -DENGINE_DIR=<path to engine/> -P tools/CheckEngineLayers.cmake
#
# Exits non-zero with one line per offending include. A new folder has to be placed in the
# order below before it may be included from anywhere.

# lowest first; "top" stands for the files directly in engine/
set(ORDER math platform time routine resources object reflect scene physics nav anim input text ui render camera_rig tween top)

if(NOT ENGINE_DIR)
  message(FATAL_ERROR "usage: cmake -DENGINE_DIR=<engine folder> -P CheckEngineLayers.cmake")
endif()
get_filename_component(ENGINE_DIR "${ENGINE_DIR}" ABSOLUTE)

function(folder_of relative out)
  string(FIND "${relative}" "/" slash)
  if(slash EQUAL -1)
    set(${out} "top" PARENT_SCOPE)
  else()
    string(SUBSTRING "${relative}" 0 ${slash} folder)
    set(${out} "${folder}" PARENT_SCOPE)
  endif()
endfunction()

file(GLOB_RECURSE files RELATIVE "${ENGINE_DIR}" "${ENGINE_DIR}/*.h" "${ENGINE_DIR}/*.cpp")
list(SORT files)
set(problems 0)
foreach(file IN LISTS files)
  folder_of("${file}" from)
  list(FIND ORDER "${from}" fromRank)
  if(fromRank EQUAL -1)
    message("engine/${file}: folder ${from}/ is not placed in the layer order of tools/CheckEngineLayers.cmake")
    math(EXPR problems "${problems} + 1")
    continue()
  endif()
  file(STRINGS "${ENGINE_DIR}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"engine/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"engine/([^\"]*)\".*$" "\\1" target "${line}")
    folder_of("${target}" to)
    list(FIND ORDER "${to}" toRank)
    if(toRank EQUAL -1 OR toRank GREATER fromRank)
      message("engine/${file} includes engine/${target}: ${from}/ may include only the folders below it")
      math(EXPR problems "${problems} + 1")
    endif()
  endforeach()
endforeach()

list(LENGTH files count)
if(problems GREATER 0)
  message(FATAL_ERROR "${problems} include(s) break the engine's layer order (${ORDER})")
endif()
message("engine layers: ${count} files read from the bottom up (${ORDER})")
