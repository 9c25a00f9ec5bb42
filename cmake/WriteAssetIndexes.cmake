# Writes a ".index" file into every folder of an assets tree: the names of the regular
# files directly in that folder, one a line, sorted. engine/sdl's file reader lists a
# folder from its index, because SDL's file abstraction cannot list the folders of an
# Android package; on a desktop the index must say exactly what the folder holds.
#
#   cmake -DROOT=<assets folder> -P WriteAssetIndexes.cmake
#
# An index is rewritten only when its text changes.
if(NOT DEFINED ROOT OR NOT IS_DIRECTORY "${ROOT}")
  message(FATAL_ERROR "WriteAssetIndexes: ROOT must name an assets folder (got '${ROOT}')")
endif()

file(GLOB_RECURSE entries LIST_DIRECTORIES true "${ROOT}/*")
set(folders "${ROOT}")
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY "${entry}" AND NOT IS_SYMLINK "${entry}")
    list(APPEND folders "${entry}")
  endif()
endforeach()

foreach(folder IN LISTS folders)
  file(GLOB children LIST_DIRECTORIES true "${folder}/*")
  set(names)
  foreach(child IN LISTS children)
    get_filename_component(name "${child}" NAME)
    if(NOT IS_DIRECTORY "${child}" AND NOT name STREQUAL ".index")
      list(APPEND names "${name}")
    endif()
  endforeach()
  list(SORT names)
  set(text "")
  foreach(name IN LISTS names)
    if(name MATCHES "[\n\r]")
      message(FATAL_ERROR "WriteAssetIndexes: ${folder}: a file name holds a line break: '${name}'")
    endif()
    string(APPEND text "${name}\n")
  endforeach()
  set(index "${folder}/.index")
  set(old "")
  if(EXISTS "${index}")
    file(READ "${index}" old)
  endif()
  if(NOT old STREQUAL text OR NOT EXISTS "${index}")
    file(WRITE "${index}" "${text}")
  endif()
endforeach()
