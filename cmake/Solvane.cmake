# Helpers every area's CMakeLists.txt uses.

# solvane_add_test(NAME <binary> LABEL <area> SOURCES ... LIBS ... [QT])
# One GoogleTest binary; its tests are found when ctest runs and carry the
# area's label. QT binaries get a main that starts an offscreen QApplication.
function(solvane_add_test)
  cmake_parse_arguments(T "QT" "NAME;LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} solvane_test_support GTest::gtest GTest::gmock)
  if(T_QT)
    target_link_libraries(${T_NAME} PRIVATE solvane_qt_test_main)
  else()
    target_link_libraries(${T_NAME} PRIVATE GTest::gtest_main)
  endif()
  # Each test runs under "cmake -E env" with these variables: a list handed
  # to the ENVIRONMENT property of discovered tests keeps only its first entry.
  set_property(TARGET ${T_NAME} PROPERTY CROSSCOMPILING_EMULATOR
    ${CMAKE_COMMAND} -E env
    "QT_QPA_PLATFORM=offscreen"
    "XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-home/config"
    "SOLVANE_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data"
    "SOLVANE_MODULE_PATH=${CMAKE_BINARY_DIR}/modules"
    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
    "ASAN_OPTIONS=detect_leaks=1")
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      LABELS ${T_LABEL})
endfunction()

# solvane_add_fuzzer(NAME <target> SOURCES ... LIBS ... CORPUS <dir> [DICT <file>])
# A libFuzzer target, run by ctest for SOLVANE_FUZZ_SECONDS on its corpus,
# with a dictionary of the format's tokens when one is given.
function(solvane_add_fuzzer)
  cmake_parse_arguments(F "" "NAME;CORPUS;DICT" "SOURCES;LIBS" ${ARGN})
  set(dict "")
  if(F_DICT)
    set(dict "-dict='${F_DICT}'")
  endif()
  add_executable(${F_NAME} ${F_SOURCES})
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS} solvane_options)
  target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer,address)
  add_dependencies(fuzz_targets ${F_NAME})
  set(work ${CMAKE_BINARY_DIR}/fuzz-corpus/${F_NAME})
  add_test(NAME ${F_NAME}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0
      sh -c "mkdir -p '${work}' && exec '$<TARGET_FILE:${F_NAME}>' ${dict} -max_total_time=${SOLVANE_FUZZ_SECONDS} -rss_limit_mb=2048 -timeout=10 '${work}' '${F_CORPUS}'")
  set_tests_properties(${F_NAME} PROPERTIES LABELS fuzz)
endfunction()

# Adds every immediate subfolder of the current source folder that has a
# CMakeLists.txt, so that each topic owns its own folder.
function(solvane_add_subdirectories)
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
