# Runs first at install time: makes the directories this install puts files in, the prefix
# included, with mode 755 whatever the umask, as Debian wants them. Without DESTDIR a directory
# that exists already is left as it is; below a DESTDIR (a package's staging tree, as cpack's)
# every one gets 755. Set before it: KORVANIX_INSTALL_DIRECTORIES (relative to the prefix).

foreach(directory IN LISTS KORVANIX_INSTALL_DIRECTORIES)
  set(path "$ENV{DESTDIR}")
  string(REPLACE "/" ";" components "${CMAKE_INSTALL_PREFIX}/${directory}")
  foreach(component IN LISTS components)
    if(component STREQUAL "")
      continue()
    endif()
    set(path "${path}/${component}")
    if(NOT IS_DIRECTORY "${path}" OR NOT "$ENV{DESTDIR}" STREQUAL "")
      file(MAKE_DIRECTORY "${path}")
      file(CHMOD "${path}" DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
    endif()
  endforeach()
endforeach()
