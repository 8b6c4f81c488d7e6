# One benchmark's smoke run, as its test runs it (cmake -DBENCH=<executable> -P
# SmokeRun.cmake, with PAYMORA_BENCH_SMOKE=1): each side once on a small
# office.  It fails when the benchmark ends in error, when a side failed
# (Google Benchmark's "ERROR OCCURRED", the print run's "<run>: the run
# failed (<status>)") or when it printed no figure (a time in seconds); how
# long the sides took passes no verdict.  What the benchmark writes to its
# error stream passes straight through to the test's output.
execute_process(COMMAND "${BENCH}" RESULT_VARIABLE status OUTPUT_VARIABLE out ECHO_OUTPUT_VARIABLE)
get_filename_component(name "${BENCH}" NAME)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${name} ended with ${status}")
endif()
if(out MATCHES "ERROR OCCURRED|: the run failed \\(-?[0-9]+\\)")
  message(FATAL_ERROR "${name}: a side failed")
endif()
if(NOT out MATCHES "[0-9]\\.[0-9]+ s")
  message(FATAL_ERROR "${name} printed no figure")
endif()
