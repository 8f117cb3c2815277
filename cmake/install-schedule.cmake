# Runs at install time: writes the scheduling examples below the prefix of this install (--prefix,
# or the configured prefix; under DESTDIR when one is set), with @KORVANIX_BINDIR@ replaced by the
# directory the programs are installed to. Set before it: KORVANIX_SCHEDULE_SOURCE (the examples),
# KORVANIX_BINDIR_NAME (bin, relative to the prefix), KORVANIX_SCHEDULE_DESTINATIONS (relative to
# the prefix).

set(KORVANIX_BINDIR "${CMAKE_INSTALL_PREFIX}/${KORVANIX_BINDIR_NAME}")
file(GLOB templates RELATIVE ${KORVANIX_SCHEDULE_SOURCE} ${KORVANIX_SCHEDULE_SOURCE}/*)
foreach(destination IN LISTS KORVANIX_SCHEDULE_DESTINATIONS)
  foreach(template IN LISTS templates)
    string(REGEX REPLACE "\\.in$" "" example ${template})
    set(target "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${destination}/${example}")
    message(STATUS "Installing: ${target}")
    configure_file(${KORVANIX_SCHEDULE_SOURCE}/${template} ${target} @ONLY
                   FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES ${target})
  endforeach()
endforeach()
