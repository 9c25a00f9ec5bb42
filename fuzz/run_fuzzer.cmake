# One ctest of a fuzzer, so that a test run changes no file of the checkout and the same
# commit gives the same run:
#
#   cmake -DFUZZER=exe -DWORK=dir -DSEEDS="dir|dir" -DARGS="-opt|-opt" -P run_fuzzer.cmake
#       WORK is emptied and filled with a copy of the files of the SEEDS folders; the fuzzer
#       runs on WORK alone (what it finds is added there) with ARGS, a fixed -seed among them.
#   cmake -DFUZZER=exe -DREGRESSIONS=dir -P run_fuzzer.cmake
#       every file of the folder once; a folder without inputs fails, as a check that cannot
#       fail would pass for one that does.
if(DEFINED REGRESSIONS)
  file(GLOB inputs LIST_DIRECTORIES false "${REGRESSIONS}/*")
  list(FILTER inputs EXCLUDE REGEX "/\\.[^/]*$")
  if(NOT inputs)
    message(FATAL_ERROR "run_fuzzer: ${REGRESSIONS} holds no regression input")
  endif()
  list(LENGTH inputs count)
  message(STATUS "run_fuzzer: ${count} regression inputs from ${REGRESSIONS}")
  execute_process(COMMAND "${FUZZER}" ${inputs} RESULT_VARIABLE status)
else()
  string(REPLACE "|" ";" SEEDS "${SEEDS}")
  string(REPLACE "|" ";" ARGS "${ARGS}")
  file(REMOVE_RECURSE "${WORK}")
  file(MAKE_DIRECTORY "${WORK}")
  foreach(folder IN LISTS SEEDS)
    file(GLOB_RECURSE seeds LIST_DIRECTORIES false "${folder}/*")
    foreach(seed IN LISTS seeds)
      # Flat names, the folder's path in them, so that two seeds of one name both stay.
      file(RELATIVE_PATH relative "${folder}/.." "${seed}")
      string(REGEX REPLACE "[/\\\\]" "_" flat "${relative}")
      configure_file("${seed}" "${WORK}/${flat}" COPYONLY)
    endforeach()
  endforeach()
  execute_process(COMMAND "${FUZZER}" ${ARGS} "${WORK}" RESULT_VARIABLE status)
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "run_fuzzer: ${FUZZER} ended with ${status}")
endif()
