# Installs the build into a scratch prefix, moves the prefix elsewhere, and runs the installed
# game headless from there: it must find its own assets and never fall back to the source tree.
# Arguments: BUILD_DIR, SOURCE_ASSETS. The scratch folder lies outside the build tree, where the
# developer's fallback to the source assets is never taken.
foreach(var BUILD_DIR SOURCE_ASSETS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "InstalledTree.cmake needs -D${var}=...")
  endif()
endforeach()
set(temp "$ENV{TMPDIR}")
if(temp STREQUAL "")
  set(temp "/tmp")
endif()
string(RANDOM LENGTH 10 suffix)
set(WORK_DIR "${temp}/stackarena-installed-${suffix}")

# a failed check still removes the scratch tree (a copy of the game is large)
function(fail text)
  file(REMOVE_RECURSE "${WORK_DIR}")
  message(FATAL_ERROR "${text}")
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${WORK_DIR}/prefix"
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  fail("cmake --install failed (${rc}): ${err}")
endif()
# relocated: nothing may depend on the prefix the tree was installed to
file(RENAME "${WORK_DIR}/prefix" "${WORK_DIR}/moved")
set(game "${WORK_DIR}/moved/bin/stackarena")
set(assets "${WORK_DIR}/moved/share/stackarena/assets")

function(run_game out_rc out_stdout out_stderr)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
                          "${game}" --headless ${ARGN}
                  WORKING_DIRECTORY "${WORK_DIR}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
  set(${out_rc} "${rc}" PARENT_SCOPE)
  set(${out_stdout} "${stdout}" PARENT_SCOPE)
  set(${out_stderr} "${stderr}" PARENT_SCOPE)
endfunction()

# 1. the installed tree runs and reads its own assets
run_game(rc out err --frames 30 --data-dir "${WORK_DIR}/data")
if(NOT rc EQUAL 0)
  fail("the installed game failed (${rc}):\n${out}\n${err}")
endif()
string(FIND "${out}" "assets:    ${assets}" at)
if(at EQUAL -1)
  fail("the installed game did not use its installed assets:\n${out}")
endif()

# the designer commands read the installed assets too
execute_process(COMMAND "${game}" levels 0 1 WORKING_DIRECTORY "${WORK_DIR}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^0 ")
  fail("'levels 0 1' from the installed tree gave ${rc}:\n${out}\n${err}")
endif()

# and the content check checks the folder the game loads, naming it
execute_process(COMMAND "${game}" data check WORKING_DIRECTORY "${WORK_DIR}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(FIND "${out}" "${assets}: no problems" checked)
if(NOT rc EQUAL 0 OR checked EQUAL -1)
  fail("'data check' from the installed tree gave ${rc} and did not check ${assets}:\n${out}\n${err}")
endif()

# 2. without them it says where it looked and exits 2; the source tree is not among the places
file(RENAME "${assets}" "${WORK_DIR}/assets-away")
run_game(rc out err --frames 30 --data-dir "${WORK_DIR}/data")
if(NOT rc EQUAL 2)
  fail("with no assets the game exited ${rc}, not 2:\n${out}\n${err}")
endif()
string(FIND "${err}" "${assets}" named)
string(FIND "${err}" "${SOURCE_ASSETS}" source)
if(named EQUAL -1 OR NOT source EQUAL -1)
  fail("the message must list the installed folder and not the source one:\n${err}")
endif()

# 3. --assets names them explicitly
run_game(rc out err --frames 5 --data-dir "${WORK_DIR}/data" --assets "${WORK_DIR}/assets-away")
if(NOT rc EQUAL 0)
  fail("--assets did not work (${rc}):\n${out}\n${err}")
endif()

# 4. a data folder that is a regular file: one line naming it, exit 2
file(WRITE "${WORK_DIR}/not-a-folder" "x")
run_game(rc out err --frames 5 --data-dir "${WORK_DIR}/not-a-folder" --assets "${WORK_DIR}/assets-away")
string(FIND "${err}" "${WORK_DIR}/not-a-folder" named)
if(NOT rc EQUAL 2 OR named EQUAL -1)
  fail("a data folder that is a file gave ${rc}:\n${err}")
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
