# Helpers that keep every folder's CMakeLists.txt short.
#
# granel_library(NAME SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
#   A static library whose headers are included as "<folder>/File.h" from src/.
# granel_test(NAME SOURCES ... [LIBS ...] [LABELS ...])
#   A GoogleTest executable run by ctest. It links the shared test main (QApplication on the
#   offscreen platform, Russian locale available) unless NO_MAIN is given.

function(granel_library name)
  cmake_parse_arguments(L "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} STATIC ${L_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${L_PUBLIC_LIBS} PRIVATE ${L_PRIVATE_LIBS})
endfunction()

function(granel_test name)
  cmake_parse_arguments(T "NO_MAIN" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  if(T_NO_MAIN)
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  else()
    target_link_libraries(${name} PRIVATE ${T_LIBS} granel_test_main GTest::gtest GTest::gmock)
  endif()
  target_compile_definitions(${name} PRIVATE GRANEL_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
                                             GRANEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             GRANEL_BINARY_DIR="${PROJECT_BINARY_DIR}")
  set(labels ${T_LABELS})
  if(NOT labels)
    set(labels unit)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${labels}" ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
endfunction()
