# What `cmake --install` puts under the prefix (CMAKE_INSTALL_PREFIX, or --prefix at install time):
# each program that this tree builds with its manual page, the demo board and the scheduling
# examples. The checks of the pages, of an install into a scratch prefix and of the scheduling
# examples are tests too.

include(GNUInstallDirs)

set(KORVANIX_INSTALLED_PROGRAMS "")
foreach(program korvanix korvacfg korvaview)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${PROJECT_SOURCE_DIR}/docs/man/${program}.1
            DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    list(APPEND KORVANIX_INSTALLED_PROGRAMS ${program})
  endif()
endforeach()

install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/demo-board ${PROJECT_SOURCE_DIR}/examples/schedule
        DESTINATION ${CMAKE_INSTALL_DATADIR}/korvanix)

if(KORVANIX_BUILD_TESTS)
  file(GLOB korvanix_manual_pages ${PROJECT_SOURCE_DIR}/docs/man/*.1)
  add_test(NAME ManualPages.PassGroffAndRenderWithMan
           COMMAND sh ${PROJECT_SOURCE_DIR}/tests/install/manual_pages_test.sh
                   ${korvanix_manual_pages})
  add_test(NAME Install.PutsProgramsPagesAndDemoBoardUnderThePrefix
           COMMAND sh ${PROJECT_SOURCE_DIR}/tests/install/install_test.sh
                   ${CMAKE_COMMAND} ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR}
                   ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_MANDIR} ${CMAKE_INSTALL_DATADIR}
                   ${KORVANIX_INSTALLED_PROGRAMS})
  # In a cross build the installed programs are started under the emulator.
  set_tests_properties(Install.PutsProgramsPagesAndDemoBoardUnderThePrefix PROPERTIES
                       ENVIRONMENT "KORVANIX_EMULATOR=${KORVANIX_TEST_EMULATOR}")
  if(TARGET korvanix)
    korvanix_test_program(korvanix_program korvanix)
    add_test(NAME Schedule.CronLineAndSystemdUnitsMakeTheCharts
             COMMAND sh ${PROJECT_SOURCE_DIR}/tests/install/schedule_test.sh
                     ${korvanix_program} ${PROJECT_SOURCE_DIR})
  endif()
endif()
