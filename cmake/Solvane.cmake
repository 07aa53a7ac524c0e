# Helpers every area's CMakeLists.txt uses.

set(SOLVANE_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

# The areas a test binary may belong to; each label also names a target,
# tests_<label>, that builds the test binaries of that area (make test builds
# only the UI-facing ones in the optimised build).
set(SOLVANE_TEST_LABELS core files platform ui app editors render stage modules)
foreach(label IN LISTS SOLVANE_TEST_LABELS)
  if(NOT TARGET tests_${label})
    add_custom_target(tests_${label})
  endif()
endforeach()

# By default each test binary is one CTest test that runs all its cases in
# one process: starting a sanitizer process per case costs far more than the
# cases themselves. A developer who wants every case listed and run on its
# own (ctest -R Suite.Case) configures with -DSOLVANE_TEST_PER_CASE=ON.
option(SOLVANE_TEST_PER_CASE "Register every GoogleTest case as its own CTest test" OFF)

# solvane_add_test(NAME <binary> LABEL <area> SOURCES ... LIBS ... [QT] [NO_LABEL_TARGET])
# One GoogleTest binary carrying the area's label. QT binaries get a main
# that starts an offscreen QApplication.
function(solvane_add_test)
  cmake_parse_arguments(T "QT;NO_LABEL_TARGET" "NAME;LABEL" "SOURCES;LIBS" ${ARGN})
  if(NOT T_LABEL IN_LIST SOLVANE_TEST_LABELS)
    message(FATAL_ERROR "${T_NAME}: unknown test label '${T_LABEL}' (one of ${SOLVANE_TEST_LABELS})")
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} solvane_test_support GTest::gtest GTest::gmock)
  if(T_QT)
    target_link_libraries(${T_NAME} PRIVATE solvane_qt_test_main)
  else()
    target_link_libraries(${T_NAME} PRIVATE GTest::gtest_main)
  endif()
  # NO_LABEL_TARGET: built with everything, not by the label's target, which
  # the optimised pass builds.
  if(NOT T_NO_LABEL_TARGET)
    add_dependencies(tests_${T_LABEL} ${T_NAME})
  endif()
  set_target_properties(${T_NAME} PROPERTIES SOLVANE_TEST_LABEL ${T_LABEL})

  # The environment every test runs in, handed to CTest as a list.
  set(env
    "QT_QPA_PLATFORM=offscreen"
    "XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-home/config"
    "SOLVANE_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data"
    "SOLVANE_TEST_OUTPUT=${CMAKE_BINARY_DIR}/test-output"
    "SOLVANE_MODULE_PATH=${CMAKE_BINARY_DIR}/modules"
    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
    # The sanitizer runtime's record of dynamic TLS misreads this C library's
    # thread vector once modules with TLS were opened and closed, and the
    # leak check at exit then crashes in its own tracer; the TLS of opened
    # modules is left unscanned instead.
    "ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0")

  if(NOT SOLVANE_TEST_PER_CASE)
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    set_tests_properties(${T_NAME} PROPERTIES LABELS ${T_LABEL} ENVIRONMENT "${env}")
    return()
  endif()

  # Per case: the cases are listed when ctest runs. The list of variables
  # cannot pass through gtest_discover_tests (its properties are flattened,
  # keeping only the first variable), so a file that ctest reads after the
  # listing sets it on the discovered cases. The listing itself runs in
  # ctest's own environment, which a file read before it extends.
  set(before ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_listing_env.cmake)
  set(after ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_env.cmake)
  set(listing_env "")
  foreach(pair IN LISTS env)
    string(FIND "${pair}" "=" eq)
    string(SUBSTRING "${pair}" 0 ${eq} name)
    math(EXPR eq "${eq} + 1")
    string(SUBSTRING "${pair}" ${eq} -1 value)
    string(APPEND listing_env "set(ENV{${name}} [==[${value}]==])\n")
  endforeach()
  file(WRITE ${before} "${listing_env}")
  file(WRITE ${after}
    "set_tests_properties(\${${T_NAME}_TESTS} PROPERTIES ENVIRONMENT [==[${env}]==])\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${before})
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    TEST_LIST ${T_NAME}_TESTS
    PROPERTIES
      LABELS ${T_LABEL})
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${after})
endfunction()

# solvane_runtime_modules(<target> <module>...)
# The target opens these shared libraries (MODULE targets) at run time: they
# are built with it, and a fuzz target that reaches the target gives them
# its coverage instrumentation as it does to the libraries it links.
function(solvane_runtime_modules target)
  add_dependencies(${target} ${ARGN})
  set_property(TARGET ${target} APPEND PROPERTY SOLVANE_RUNTIME_MODULES ${ARGN})
endfunction()

# solvane_add_fuzzer(NAME <target> SOURCES ... LIBS ... CORPUS <dir> [DICT <file>]
#                    [MODULES <module>...])
# A libFuzzer target, run by ctest for SOLVANE_FUZZ_SECONDS on its corpus,
# with a dictionary of the format's tokens when one is given. MODULES are the
# libraries the target itself opens at run time (texture or effect modules);
# those that the libraries it links open are named where those are made.
function(solvane_add_fuzzer)
  cmake_parse_arguments(F "" "NAME;CORPUS;DICT" "SOURCES;LIBS;MODULES" ${ARGN})
  set(dict "")
  if(F_DICT)
    set(dict "-dict='${F_DICT}'")
  endif()
  add_executable(${F_NAME} ${F_SOURCES})
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS} solvane_options)
  target_compile_options(${F_NAME} PRIVATE -fsanitize=fuzzer-no-link)
  target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${F_NAME} PROPERTIES SOLVANE_FUZZ_TARGET ON)
  if(F_MODULES)
    solvane_runtime_modules(${F_NAME} ${F_MODULES})
  endif()
  add_dependencies(fuzz_targets ${F_NAME})
  set(work ${CMAKE_BINARY_DIR}/fuzz-corpus/${F_NAME})
  add_test(NAME ${F_NAME}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0
      sh -c "mkdir -p '${work}' && exec '$<TARGET_FILE:${F_NAME}>' ${dict} -max_total_time=${SOLVANE_FUZZ_SECONDS} -rss_limit_mb=2048 -timeout=10 '${work}' '${F_CORPUS}'")
  set_tests_properties(${F_NAME} PROPERTIES LABELS fuzz)
endfunction()

# Gives the libraries the fuzz targets reach the coverage instrumentation
# that guides the fuzzer: those they link and, since a library opened at run
# time is no link, the run-time modules named for the targets or for the
# libraries they link. The test binaries link the same libraries, so that
# one sanitizer build serves both; the sanitizer runtime takes the coverage
# calls where no fuzzer is linked.
#
# A fuzzer blind to a module it runs finds little there, and nothing says
# so; the build fails instead: at configuration when a library the fuzz
# targets reach is built with a shared library it does not name as a
# run-time module, and when a run-time module, once linked, holds no
# coverage.
function(solvane_fuzz_coverage)
  get_property(pending TARGET fuzz_targets PROPERTY MANUALLY_ADDED_DEPENDENCIES)
  set(seen "")
  set(modules "")
  while(pending)
    list(POP_FRONT pending item)
    if(item MATCHES "^\\$<LINK_ONLY:(.*)>$")
      set(item ${CMAKE_MATCH_1})
    endif()
    if(NOT TARGET ${item} OR item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    get_target_property(type ${item} TYPE)
    get_target_property(imported ${item} IMPORTED)
    if(imported)
      continue()
    endif()
    set(properties INTERFACE_LINK_LIBRARIES)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      list(APPEND properties LINK_LIBRARIES SOLVANE_RUNTIME_MODULES)
      get_target_property(fuzzer ${item} SOLVANE_FUZZ_TARGET)
      if(NOT fuzzer)
        target_compile_options(${item} PRIVATE -fsanitize=fuzzer-no-link)
      endif()
      get_target_property(opened ${item} SOLVANE_RUNTIME_MODULES)
      if(opened)
        list(APPEND modules ${opened})
      else()
        set(opened "")
      endif()
      get_target_property(built_with ${item} MANUALLY_ADDED_DEPENDENCIES)
      foreach(dependency IN LISTS built_with)
        if(NOT TARGET ${dependency} OR dependency IN_LIST opened)
          continue()
        endif()
        get_target_property(dependency_type ${dependency} TYPE)
        if(dependency_type MATCHES "^(MODULE|SHARED)_LIBRARY$")
          message(FATAL_ERROR "${item} is built with ${dependency}, which the fuzz targets "
            "would then run without coverage: name it with "
            "solvane_runtime_modules(${item} ${dependency}).")
        endif()
      endforeach()
    endif()
    foreach(property IN LISTS properties)
      get_target_property(links ${item} ${property})
      if(links)
        list(APPEND pending ${links})
      endif()
    endforeach()
  endwhile()
  # The check of a module runs each time the module is linked again, before
  # anything that opens it is built.
  list(REMOVE_DUPLICATES modules)
  foreach(module IN LISTS modules)
    set(stamp ${CMAKE_BINARY_DIR}/fuzz-coverage/${module}.checked)
    add_custom_command(OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DLIBRARY=$<TARGET_FILE:${module}>
        -P ${SOLVANE_CMAKE_DIR}/check_fuzz_coverage.cmake
      COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
      DEPENDS ${module} $<TARGET_FILE:${module}> ${SOLVANE_CMAKE_DIR}/check_fuzz_coverage.cmake
      COMMENT "Checking that ${module} carries the fuzzer's coverage"
      VERBATIM)
    add_custom_target(${module}_fuzz_coverage DEPENDS ${stamp})
    foreach(opener IN LISTS seen)
      if(TARGET ${opener})
        get_target_property(opened ${opener} SOLVANE_RUNTIME_MODULES)
        if(opened AND module IN_LIST opened)
          add_dependencies(${opener} ${module}_fuzz_coverage)
        endif()
      endif()
    endforeach()
  endforeach()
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
