# `cpack -G DEB` in a build directory makes korvanix_VERSION_ARCH.deb from what install.cmake
# installs, with the prefix /usr, the programs stripped and the dependencies read from the
# programs themselves (dpkg-shlibdeps, from dpkg-dev).

set(CPACK_PACKAGE_NAME korvanix)
set(CPACK_PACKAGE_VENDOR "Korvanix developers")
set(CPACK_PACKAGE_CONTACT "Korvanix developers <korvanix@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "latest-uploads bulletins for a bulletin-board system")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The scheduling examples are filled in with the prefix of the install, so that install runs
# with the package's own prefix below DESTDIR.
set(CPACK_SET_DESTDIR ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The long description below the summary line; CPack indents it as the control file wants.
set(CPACK_PACKAGE_DESCRIPTION
    "korvanix reads the upload log of a bulletin-board host and writes ANSI
bulletin files (code page 437 and ANSI colours, CR LF line ends) that show
the ten latest uploads of the whole board and of each conference, with the
sysop's pre-files joined in front. It runs unattended, from cron or a
systemd timer.

korvacfg is the 80x25 menu program that edits the shared configuration
file KORVANIX.CFG, and korvaview shows chart files on a UTF-8 terminal.")

include(CPack)
