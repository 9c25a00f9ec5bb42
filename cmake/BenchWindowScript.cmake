# What the window benchmarks' drivers (BenchIdle.cmake, BenchStartup.cmake) share: running
# their script of bench/ in real windows and writing the figures they read from its output
# as a Google Benchmark JSON file, for BenchTable.cmake.

# Fails naming WHO unless every variable named after it is set.
function(bench_require who)
  foreach(var ${ARGN})
    if(NOT DEFINED ${var})
      message(FATAL_ERROR "${who}: ${var} is not set")
    endif()
  endforeach()
endfunction()

# Runs `bash SCRIPT ARGS...` on the display of DISPLAY, else on a private one of xvfb-run;
# echoes its output, stores it in OUT_VAR and fails naming WHO when the script fails. The
# private server runs with -noreset, as a desktop's does: without it, the server resets each
# time the last program closes, and the next program waits for that reset, which adds tens of
# noisy milliseconds to every start measured.
function(bench_run_in_window who out_var script)
  set(command bash ${script} ${ARGN})
  if("$ENV{DISPLAY}" STREQUAL "")
    find_program(XVFB_RUN xvfb-run)
    if(NOT XVFB_RUN)
      message(FATAL_ERROR "${who}: no DISPLAY and no xvfb-run (package xvfb) to make one")
    endif()
    set(command ${XVFB_RUN} -a -s "-screen 0 1280x1024x24 -nolisten tcp -noreset" ${command})
  endif()
  execute_process(COMMAND ${command} OUTPUT_VARIABLE out RESULT_VARIABLE code)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo_append "${out}")
  if(NOT code EQUAL 0)
    get_filename_component(name "${script}" NAME)
    message(FATAL_ERROR "${who}: ${name} failed (${code})")
  endif()
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

# Appends to the list LIST_VAR one result: NAME with VALUE in UNIT ("ms", "%", "/s", "x").
function(bench_add_entry list_var name value unit)
  set(entries ${${list_var}})
  list(APPEND entries
    "    {\"name\": \"${name}\", \"run_type\": \"iteration\", \"real_time\": ${value}, \"time_unit\": \"${unit}\"}")
  set(${list_var} "${entries}" PARENT_SCOPE)
endfunction()

# Writes the results of the list ENTRIES_VAR to the file OUT.
function(bench_write_results out entries_var)
  list(JOIN ${entries_var} ",\n" body)
  file(WRITE "${out}" "{\n  \"benchmarks\": [\n${body}\n  ]\n}\n")
endfunction()
