# The start-up benchmark of bench/ for the table `make bench` prints. bench_startup.sh
# times processes from outside (the game to its first drawn Menu frame, and the bare-SDL
# baseline program to its first frame), both the whole process and up to the first
# presented frame, with a sound card and without one, in interleaved rounds; this runs it
# and writes its medians, and the median and largest per-round ratios (unit "x"), as a
# Google Benchmark JSON file,
# so BenchTable.cmake reads them like every other result:
#   cmake -DBUILD=<build dir> -DSOURCE=<source dir> -DOUT=<json file> [-DRUNS=20]
#         -P BenchStartup.cmake
# It opens real windows: on the display of DISPLAY, else on a private one of xvfb-run.
foreach(var BUILD SOURCE OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "BenchStartup: ${var} is not set")
  endif()
endforeach()
if(NOT DEFINED RUNS)
  set(RUNS 20)
endif()

set(command bash ${SOURCE}/bench/bench_startup.sh ${BUILD} ${RUNS})
if("$ENV{DISPLAY}" STREQUAL "")
  find_program(XVFB_RUN xvfb-run)
  if(NOT XVFB_RUN)
    message(FATAL_ERROR "BenchStartup: no DISPLAY and no xvfb-run (package xvfb) to make one")
  endif()
  set(command ${XVFB_RUN} -a -s "-screen 0 1280x1024x24 -nolisten tcp" ${command})
endif()

execute_process(COMMAND ${command} OUTPUT_VARIABLE out RESULT_VARIABLE code)
execute_process(COMMAND ${CMAKE_COMMAND} -E echo_append "${out}")
if(NOT code EQUAL 0)
  message(FATAL_ERROR "BenchStartup: bench_startup.sh failed (${code})")
endif()

# "LABEL: median N ms (min A, max B, R runs)" -> N
function(median label out)
  if(NOT text MATCHES "${label}:[ ]+median ([0-9]+) ms")
    message(FATAL_ERROR "BenchStartup: no median for '${label}' in the output above")
  endif()
  set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()
set(text "${out}")
# Benchmark name, then the label of its line.
set(figures
  "Startup/MenuFirstFrame" "picture-tiles to first Menu frame"
  "Startup/BareSdlFirstFrame" "baseline \\(bare SDL window, one frame\\)"
  "Startup/MenuFirstPresented" "picture-tiles to first presented Menu"
  "Startup/BareSdlFirstPresented" "baseline to first presented frame"
  "Startup/MenuNoSoundCardFirstPresented" "the same without a sound card")
set(entries)
list(LENGTH figures count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET figures ${i} name)
  list(GET figures ${j} label)
  median("${label}" ms)
  list(APPEND entries
    "    {\"name\": \"${name}\", \"run_type\": \"iteration\", \"real_time\": ${ms}, \"time_unit\": \"ms\"}")
endforeach()
# "LABEL: median M, largest L" -> two ratios
foreach(figure "with a card;MenuRound" "without a card;MenuNoSoundCardRound")
  list(GET figure 0 label)
  list(GET figure 1 name)
  if(NOT text MATCHES "first presented, ${label}:[ ]+median ([0-9.]+), largest ([0-9.]+)")
    message(FATAL_ERROR "BenchStartup: no per-round ratios '${label}' in the output above")
  endif()
  list(APPEND entries
    "    {\"name\": \"Startup/${name}RatioMedian\", \"run_type\": \"iteration\", \"real_time\": ${CMAKE_MATCH_1}, \"time_unit\": \"x\"}"
    "    {\"name\": \"Startup/${name}RatioLargest\", \"run_type\": \"iteration\", \"real_time\": ${CMAKE_MATCH_2}, \"time_unit\": \"x\"}")
endforeach()
list(JOIN entries ",\n" body)
file(WRITE "${OUT}" "{\n  \"benchmarks\": [\n${body}\n  ]\n}\n")
