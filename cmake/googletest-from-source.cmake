# GoogleTest built with the project's own compiler from the sources that Debian's googletest
# package installs, for the Windows cross build, where no GoogleTest package of the target exists. It gives
# the same targets as find_package(GTest) (GTest::gtest, GTest::gtest_main).
set(KORVANIX_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources")
# Without them GTest_FOUND stays false and the programs are built without their tests.
if(NOT EXISTS ${KORVANIX_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(STATUS "GoogleTest's sources are not in ${KORVANIX_GOOGLETEST_SOURCE} (Debian package "
                 "googletest, scripts/install-packages.sh windows)")
  set(GTest_FOUND FALSE)
  return()
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
# Their code is not held to our warnings.
get_directory_property(korvanix_options COMPILE_OPTIONS)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "")
add_subdirectory(${KORVANIX_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "${korvanix_options}")
set(GTest_FOUND TRUE)
