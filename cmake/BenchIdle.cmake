# The idle benchmark of bench/ for the table `make bench` prints. bench_idle.sh watches the
# game's untouched menu and a bare-SDL window that waits for events, each in a real window
# for SECONDS (default 10); this runs it and writes the CPU share and the main thread's
# wake-ups of both as a Google Benchmark JSON file (units "%" and "/s"), so BenchTable.cmake
# reads them like every other result:
#   cmake -DBUILD=<build dir> -DSOURCE=<source dir> -DOUT=<json file> [-DSECONDS=10]
#         -P BenchIdle.cmake
# It opens real windows: on the display of DISPLAY, else on a private one of xvfb-run.
include(${CMAKE_CURRENT_LIST_DIR}/BenchWindowScript.cmake)
bench_require(BenchIdle BUILD SOURCE OUT)
if(NOT DEFINED SECONDS)
  set(SECONDS 10)
endif()
bench_run_in_window(BenchIdle out ${SOURCE}/bench/bench_idle.sh ${BUILD} ${SECONDS})

set(entries)
foreach(figure "baseline;BareSdlWaiting" "picture-tiles;Menu")
  list(GET figure 0 label)
  list(GET figure 1 name)
  if(NOT out MATCHES "${label}[^\n]*CPU ([0-9.]+) % of a core, main thread ([0-9.]+) wake-ups/s")
    message(FATAL_ERROR "BenchIdle: no figures for '${label}' in the output above")
  endif()
  bench_add_entry(entries "Idle/${name}Cpu" ${CMAKE_MATCH_1} "%")
  bench_add_entry(entries "Idle/${name}WakeUps" ${CMAKE_MATCH_2} "/s")
endforeach()
bench_write_results("${OUT}" entries)
