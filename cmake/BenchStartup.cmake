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
include(${CMAKE_CURRENT_LIST_DIR}/BenchWindowScript.cmake)
bench_require(BenchStartup BUILD SOURCE OUT)
if(NOT DEFINED RUNS)
  set(RUNS 20)
endif()
bench_run_in_window(BenchStartup out ${SOURCE}/bench/bench_startup.sh ${BUILD} ${RUNS})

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
  bench_add_entry(entries "${name}" ${ms} ms)
endforeach()
# "LABEL: median M, largest L" -> two ratios
foreach(figure "with a card;MenuRound" "without a card;MenuNoSoundCardRound")
  list(GET figure 0 label)
  list(GET figure 1 name)
  if(NOT text MATCHES "first presented, ${label}:[ ]+median ([0-9.]+), largest ([0-9.]+)")
    message(FATAL_ERROR "BenchStartup: no per-round ratios '${label}' in the output above")
  endif()
  bench_add_entry(entries "Startup/${name}RatioMedian" ${CMAKE_MATCH_1} x)
  bench_add_entry(entries "Startup/${name}RatioLargest" ${CMAKE_MATCH_2} x)
endforeach()
bench_write_results("${OUT}" entries)
