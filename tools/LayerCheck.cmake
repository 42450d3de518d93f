# The shared body of the layer checks: every file below ROOT belongs to the folder named by its
# first path component ("top" for files directly in ROOT) and may include, by PREFIX + path, only
# files of its own folder and of the folders listed before it in ORDER. Included by the
# CheckEngineLayers and CheckFrameworkLayers scripts, which state the order.
#
# check_layers(ROOT <dir> LABEL <name> ORDER <folders lowest first>
#              [PREFIX <include prefix>] [FOLDERS <only these folders are read>])
#
# An include that names a folder of ROOT outside ORDER is an error as well, so a new folder has
# to be placed in the order before anything may include it. Reports one line per offending
# include and stops with FATAL_ERROR when there is any.

function(layers_folder_of relative out)
  string(FIND "${relative}" "/" slash)
  if(slash EQUAL -1)
    set(${out} "top" PARENT_SCOPE)
  else()
    string(SUBSTRING "${relative}" 0 ${slash} folder)
    set(${out} "${folder}" PARENT_SCOPE)
  endif()
endfunction()

function(check_layers)
  cmake_parse_arguments(ARG "" "ROOT;LABEL;PREFIX" "ORDER;FOLDERS" ${ARGN})
  get_filename_component(root "${ARG_ROOT}" ABSOLUTE)
  if(NOT IS_DIRECTORY "${root}")
    message(FATAL_ERROR "${ARG_LABEL} layers: '${root}' is not a folder")
  endif()
  set(shown "${ARG_PREFIX}")
  string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" prefixPattern "${ARG_PREFIX}")

  if(ARG_FOLDERS)
    set(files "")
    foreach(folder IN LISTS ARG_FOLDERS)
      if(IS_DIRECTORY "${root}/${folder}")
        file(GLOB_RECURSE some RELATIVE "${root}" "${root}/${folder}/*.h" "${root}/${folder}/*.cpp")
        list(APPEND files ${some})
      endif()
    endforeach()
  else()
    file(GLOB_RECURSE files RELATIVE "${root}" "${root}/*.h" "${root}/*.cpp")
  endif()
  list(SORT files)

  set(problems 0)
  foreach(file IN LISTS files)
    layers_folder_of("${file}" from)
    list(FIND ARG_ORDER "${from}" fromRank)
    if(fromRank EQUAL -1)
      message("${shown}${file}: folder ${from}/ is not placed in the ${ARG_LABEL} layer order")
      math(EXPR problems "${problems} + 1")
      continue()
    endif()
    file(STRINGS "${root}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"${prefixPattern}[^\"]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"${prefixPattern}([^\"]*)\".*$" "\\1" target "${line}")
      layers_folder_of("${target}" to)
      list(FIND ARG_ORDER "${to}" toRank)
      if(toRank EQUAL -1)
        # without a prefix only includes that name a folder of ROOT are ours; the rest are
        # headers found on the include path
        if(NOT ARG_PREFIX AND NOT IS_DIRECTORY "${root}/${to}")
          continue()
        endif()
      endif()
      if(toRank EQUAL -1 OR toRank GREATER fromRank)
        message("${shown}${file} includes ${shown}${target}: ${from}/ may include only the folders below it")
        math(EXPR problems "${problems} + 1")
      endif()
    endforeach()
  endforeach()

  list(LENGTH files count)
  if(problems GREATER 0)
    message(FATAL_ERROR "${problems} include(s) break the ${ARG_LABEL} layer order (${ARG_ORDER})")
  endif()
  message("${ARG_LABEL} layers: ${count} files read from the bottom up (${ARG_ORDER})")
endfunction()
