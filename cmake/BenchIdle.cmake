# The idle benchmark of bench/ for the table `make bench` prints. bench_idle.sh watches the
# game's untouched menu and a bare-SDL window that waits for events, each in a real window
# for SECONDS (default 10); this runs it and writes the CPU share and the main thread's
# wake-ups of both as a Google Benchmark JSON file (units "%" and "/s"), so BenchTable.cmake
# reads them like every other result:
#   cmake -DBUILD=<build dir> -DSOURCE=<source dir> -DOUT=<json file> [-DSECONDS=10]
#         -P BenchIdle.cmake
# It opens real windows: on the display of DISPLAY, else on a private one of xvfb-run.
foreach(var BUILD SOURCE OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "BenchIdle: ${var} is not set")
  endif()
endforeach()
if(NOT DEFINED SECONDS)
  set(SECONDS 10)
endif()

set(command bash ${SOURCE}/bench/bench_idle.sh ${BUILD} ${SECONDS})
if("$ENV{DISPLAY}" STREQUAL "")
  find_program(XVFB_RUN xvfb-run)
  if(NOT XVFB_RUN)
    message(FATAL_ERROR "BenchIdle: no DISPLAY and no xvfb-run (package xvfb) to make one")
  endif()
  set(command ${XVFB_RUN} -a -s "-screen 0 1280x1024x24 -nolisten tcp" ${command})
endif()

execute_process(COMMAND ${command} OUTPUT_VARIABLE out RESULT_VARIABLE code)
execute_process(COMMAND ${CMAKE_COMMAND} -E echo_append "${out}")
if(NOT code EQUAL 0)
  message(FATAL_ERROR "BenchIdle: bench_idle.sh failed (${code})")
endif()

set(entries)
foreach(figure "baseline;BareSdlWaiting" "picture-tiles;Menu")
  list(GET figure 0 label)
  list(GET figure 1 name)
  if(NOT out MATCHES "${label}[^\n]*CPU ([0-9.]+) % of a core, main thread ([0-9.]+) wake-ups/s")
    message(FATAL_ERROR "BenchIdle: no figures for '${label}' in the output above")
  endif()
  list(APPEND entries
    "    {\"name\": \"Idle/${name}Cpu\", \"run_type\": \"iteration\", \"real_time\": ${CMAKE_MATCH_1}, \"time_unit\": \"%\"}"
    "    {\"name\": \"Idle/${name}WakeUps\", \"run_type\": \"iteration\", \"real_time\": ${CMAKE_MATCH_2}, \"time_unit\": \"/s\"}")
endforeach()
list(JOIN entries ",\n" body)
file(WRITE "${OUT}" "{\n  \"benchmarks\": [\n${body}\n  ]\n}\n")
