# cmake -DNM=<nm> -DLIBRARY=<file> -P check_fuzz_coverage.cmake
# Fails unless the shared library carries the fuzzer's coverage: code built
# with it calls the sanitizer's coverage hooks, which a library opened at run
# time leaves to the program to define.
execute_process(COMMAND ${NM} -D --undefined-only ${LIBRARY}
  OUTPUT_VARIABLE symbols RESULT_VARIABLE result ERROR_VARIABLE error)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${LIBRARY}: its symbols cannot be listed: ${error}")
endif()
if(NOT symbols MATCHES "__sanitizer_cov_8bit_counters_init")
  message(FATAL_ERROR "${LIBRARY} is opened by a fuzz target at run time but was built "
    "without the fuzzer's coverage (-fsanitize=fuzzer-no-link): the fuzzer would run it blind.")
endif()
