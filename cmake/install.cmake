# What `cmake --install` puts under the prefix (CMAKE_INSTALL_PREFIX, or --prefix at install time):
# each program that this tree builds with its manual page (gzipped), the demo board and the
# scheduling examples in share/korvanix, and the README with the sysop guide and the reference, the
# examples, the copyright file and the changelog in share/doc/korvanix. The scheduling examples get the prefix of the install itself,
# so the installed cron line and systemd unit name the installed korvanix. The tests of all this
# are declared in tests/install.

include(GNUInstallDirs)
# Directories as Debian wants them whatever the umask of the one who installs.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
find_program(KORVANIX_GZIP gzip REQUIRED)

# gzip_for_install(SOURCE OUTPUT): OUTPUT is SOURCE compressed as Debian wants it (-n: no name or
# time stamp inside, so the same page always gives the same bytes; -9: smallest).
function(gzip_for_install source output)
  get_filename_component(plain ${output} NAME_WLE)
  get_filename_component(directory ${output} DIRECTORY)
  add_custom_command(OUTPUT ${output}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${directory}
                     COMMAND ${CMAKE_COMMAND} -E copy ${source} ${directory}/${plain}
                     COMMAND ${KORVANIX_GZIP} -n9 -f ${directory}/${plain}
                     DEPENDS ${source} VERBATIM)
endfunction()

set(korvanix_docdir_examples ${CMAKE_INSTALL_DOCDIR}/examples)
set(korvanix_docdir_guides ${CMAKE_INSTALL_DOCDIR}/docs)
set(korvanix_datadir_schedule ${CMAKE_INSTALL_DATADIR}/korvanix/schedule)
install(CODE "set(KORVANIX_INSTALL_DIRECTORIES \"${CMAKE_INSTALL_BINDIR};${CMAKE_INSTALL_MANDIR}/man1;${korvanix_docdir_examples};${korvanix_docdir_guides};${korvanix_datadir_schedule}\")")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/install-directories.cmake)

set(KORVANIX_INSTALLED_PROGRAMS "")
set(korvanix_compressed "")
foreach(program korvanix korvacfg korvaview)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    set(page ${PROJECT_BINARY_DIR}/install/man/${program}.1.gz)
    gzip_for_install(${PROJECT_SOURCE_DIR}/docs/man/${program}.1 ${page})
    install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    list(APPEND korvanix_compressed ${page})
    list(APPEND KORVANIX_INSTALLED_PROGRAMS ${program})
  endif()
endforeach()

# The changelog names the version that project() gives.
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${PROJECT_BINARY_DIR}/install/changelog
               @ONLY)
gzip_for_install(${PROJECT_BINARY_DIR}/install/changelog ${PROJECT_BINARY_DIR}/install/doc/changelog.gz)
list(APPEND korvanix_compressed ${PROJECT_BINARY_DIR}/install/doc/changelog.gz)
add_custom_target(korvanix_install_files ALL DEPENDS ${korvanix_compressed})

install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/demo-board DESTINATION ${CMAKE_INSTALL_DATADIR}/korvanix)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/packaging/copyright
              ${PROJECT_BINARY_DIR}/install/doc/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The sysop's guides, where the README's links lead.
install(FILES ${PROJECT_SOURCE_DIR}/docs/sysop-guide.md ${PROJECT_SOURCE_DIR}/docs/reference.md
        DESTINATION ${korvanix_docdir_guides})

# The scheduling examples, filled in when they are installed, in both places.
install(CODE "set(KORVANIX_SCHEDULE_SOURCE \"${PROJECT_SOURCE_DIR}/examples/schedule\")
set(KORVANIX_BINDIR_NAME \"${CMAKE_INSTALL_BINDIR}\")
set(KORVANIX_SCHEDULE_DESTINATIONS \"${korvanix_datadir_schedule};${korvanix_docdir_examples}\")")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/install-schedule.cmake)
