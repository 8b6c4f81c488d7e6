# One benchmark's smoke run, as its test runs it (cmake -DBENCH=<executable> -P
# SmokeRun.cmake, with PAYMORA_BENCH_SMOKE=1): each side once on a small
# office.  It fails when the benchmark ends in error, when a side failed
# (Google Benchmark's "ERROR OCCURRED", a run's "failed") or when it printed
# no figure (a time in seconds); how long the sides took passes no verdict.
execute_process(COMMAND "${BENCH}" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err
                ECHO_OUTPUT_VARIABLE ECHO_ERROR_VARIABLE)
get_filename_component(name "${BENCH}" NAME)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${name} ended with ${status}")
endif()
if(out MATCHES "ERROR OCCURRED|failed")
  message(FATAL_ERROR "${name}: a side failed")
endif()
if(NOT out MATCHES "[0-9]\\.[0-9]+ s")
  message(FATAL_ERROR "${name} printed no figure")
endif()
