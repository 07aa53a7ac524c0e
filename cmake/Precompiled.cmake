# Shared precompiled headers (SOLVANE_PCH): most of a build's time goes into
# parsing the same window framework, test framework and standard headers in
# every source. A few small host targets each build one precompiled header
# and every other target reuses the one that fits what it already links:
#   solvane_pch_std      standard headers: engine code, which never gets Qt
#   solvane_pch_qt       + Qt widgets: targets that link Qt already
#   solvane_pch_test     + GoogleTest: test binaries without widgets
#   solvane_pch_qt_test  + Qt widgets and GoogleTest: test binaries with widgets
#   solvane_pch_std_fuzz the standard headers with the fuzzer's coverage
# A precompiled header is only reused with the very compile flags it was
# built with, so the hosts take solvane_options like every target, and
# executables are compiled as position-independent as the libraries.
# Targets whose flags differ (hidden visibility, C sources, extra sanitizer
# coverage without a host of their own) keep compiling without one.

set(SOLVANE_PCH_DIR ${CMAKE_CURRENT_LIST_DIR}/pch)

function(solvane_pch_host name header)
  add_library(${name} STATIC ${SOLVANE_PCH_DIR}/host.cpp)
  target_link_libraries(${name} PRIVATE ${ARGN} solvane_options)
  target_precompile_headers(${name} PRIVATE ${SOLVANE_PCH_DIR}/${header})
  set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON AUTOMOC OFF)
endfunction()

# Called once every area has added its targets.
function(solvane_precompile_headers)
  if(NOT SOLVANE_PCH)
    return()
  endif()
  solvane_pch_host(solvane_pch_std std_headers.h)
  solvane_pch_host(solvane_pch_qt qt_headers.h Qt6::Widgets)
  solvane_pch_host(solvane_pch_test test_headers.h GTest::gtest GTest::gmock)
  # QTest is left to the sources: its headers test the folders Qt6::Test
  # defines for each test binary, which would make one header fit one binary.
  solvane_pch_host(solvane_pch_qt_test qt_test_headers.h Qt6::Widgets GTest::gtest GTest::gmock)
  if(SOLVANE_FUZZ)
    # The libraries the fuzz targets link carry coverage instrumentation,
    # which a precompiled header must have been built with as well.
    solvane_pch_host(solvane_pch_std_fuzz std_headers.h)
    target_compile_options(solvane_pch_std_fuzz PRIVATE -fsanitize=fuzzer-no-link)
  endif()

  solvane_all_targets(targets ${CMAKE_SOURCE_DIR})
  foreach(target IN LISTS targets)
    solvane_pch_choice(${target} host)
    if(host)
      target_precompile_headers(${target} REUSE_FROM ${host})
    endif()
  endforeach()
endfunction()

# Targets that never reach Qt have nothing for moc: they skip its scan and
# the empty source it would add.
function(solvane_moc_only_where_qt)
  solvane_all_targets(targets ${CMAKE_SOURCE_DIR})
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE|OBJECT_LIBRARY)$")
      continue()
    endif()
    solvane_usage_closure(closure ${target})
    set(qt OFF)
    foreach(item IN LISTS closure)
      if(item MATCHES "^\\??Qt6::")
        set(qt ON)
      endif()
    endforeach()
    if(NOT qt)
      set_target_properties(${target} PROPERTIES AUTOMOC OFF)
    endif()
  endforeach()
endfunction()

# Every target defined under dir, its subfolders included.
function(solvane_all_targets out dir)
  get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    solvane_all_targets(more ${subdir})
    list(APPEND found ${more})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The libraries whose usage requirements reach target: those it links, and
# what these pass on to those that link them; "?name" for one not seen here.
function(solvane_usage_closure out target)
  get_target_property(pending ${target} LINK_LIBRARIES)
  set(seen "")
  while(pending)
    list(POP_FRONT pending item)
    if(item IN_LIST seen)
      continue()
    endif()
    if(NOT TARGET ${item})
      # A library imported in an area's own folder (pkg-config's) is not
      # seen from here: its flags are unknown.
      if(item MATCHES "^[A-Za-z0-9_]+::")
        list(APPEND seen "?${item}")
      endif()
      continue()
    endif()
    list(APPEND seen ${item})
    get_target_property(passed ${item} INTERFACE_LINK_LIBRARIES)
    foreach(next IN LISTS passed)
      # Private links of a static library pass on nothing but the link.
      if(next AND NOT next MATCHES "^\\$<LINK_ONLY:")
        list(APPEND pending ${next})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The host whose precompiled header target reuses, or "" for none.
function(solvane_pch_choice target out)
  set(${out} "" PARENT_SCOPE)
  get_target_property(type ${target} TYPE)
  if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE|OBJECT_LIBRARY)$"
     OR target MATCHES "^solvane_pch_")
    return()
  endif()
  get_target_property(visibility ${target} CXX_VISIBILITY_PRESET)
  get_target_property(sources ${target} SOURCES)
  set(cxx OFF)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.c$")
      return()
    elseif(source MATCHES "\\.(cpp|cc|cxx)$")
      set(cxx ON)
    endif()
  endforeach()
  if(NOT cxx OR visibility)
    return()
  endif()
  # Targets built with other flags than the project's own (an optimisation
  # level of their own, no project options, a library that asks for OpenMP
  # or whose flags are not known here) compile on their own.
  get_target_property(options ${target} COMPILE_OPTIONS)
  solvane_usage_closure(closure ${target})
  if(options MATCHES "(^|;)-O" OR NOT "solvane_options" IN_LIST closure)
    return()
  endif()
  set(qt OFF)
  foreach(item IN LISTS closure)
    if(item MATCHES "^\\?")
      return()
    endif()
    get_target_property(passed_options ${item} INTERFACE_COMPILE_OPTIONS)
    if(NOT item STREQUAL "solvane_options" AND passed_options MATCHES "-fopenmp|-fsanitize|-fvisibility|-fno-rtti|-fno-exceptions|(^|;)-O")
      return()
    endif()
    if(item MATCHES "^Qt6::")
      set(qt ON)
    endif()
  endforeach()
  get_target_property(fuzzer ${target} SOLVANE_FUZZ_TARGET)
  if(options MATCHES "fuzzer-no-link" OR fuzzer)
    if(NOT qt AND TARGET solvane_pch_std_fuzz)
      set(${out} solvane_pch_std_fuzz PARENT_SCOPE)
    endif()
    return()
  endif()
  get_target_property(test_label ${target} SOLVANE_TEST_LABEL)
  if(test_label AND qt)
    set(${out} solvane_pch_qt_test PARENT_SCOPE)
  elseif(test_label)
    set(${out} solvane_pch_test PARENT_SCOPE)
  elseif(qt)
    set(${out} solvane_pch_qt PARENT_SCOPE)
  else()
    set(${out} solvane_pch_std PARENT_SCOPE)
  endif()
endfunction()
