# How the tests start a built program. Natively that is the program's file. In a cross build that
# ctest runs through an emulator (CMAKE_CROSSCOMPILING_EMULATOR, qemu-user), a test that starts
# the program itself, by execve or from a shell script, gets a small shell script in its place
# that starts the program under the emulator: no binfmt registration is needed on the host.

# The emulator's words as one shell-quoted string, empty for a native build.
set(KORVANIX_TEST_EMULATOR "")
if(CMAKE_CROSSCOMPILING AND CMAKE_CROSSCOMPILING_EMULATOR)
  foreach(word IN LISTS CMAKE_CROSSCOMPILING_EMULATOR)
    string(APPEND KORVANIX_TEST_EMULATOR " '${word}'")
  endforeach()
  string(STRIP "${KORVANIX_TEST_EMULATOR}" KORVANIX_TEST_EMULATOR)
endif()

# korvanix_test_program(VARIABLE TARGET): sets VARIABLE to the file a test runs to start TARGET.
function(korvanix_test_program variable target)
  if(KORVANIX_TEST_EMULATOR STREQUAL "")
    set(${variable} "$<TARGET_FILE:${target}>" PARENT_SCOPE)
    return()
  endif()
  set(script "${PROJECT_BINARY_DIR}/emulated/${target}")
  get_property(made GLOBAL PROPERTY korvanix_emulated_${target})
  if(NOT made)
    file(GENERATE OUTPUT "${script}"
         CONTENT "#!/bin/sh\nexec ${KORVANIX_TEST_EMULATOR} '$<TARGET_FILE:${target}>' \"$@\"\n"
         FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                          WORLD_READ WORLD_EXECUTE)
    set_property(GLOBAL PROPERTY korvanix_emulated_${target} TRUE)
  endif()
  set(${variable} "${script}" PARENT_SCOPE)
endfunction()
