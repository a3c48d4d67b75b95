# Every native, the core and the platform's Win32 side compile for 32-bit Windows, one test per
# source (the glob is repeated at each build, so new sources get their test). The real DLL is
# built and checked by `make win32`.
find_program(JKRP_MINGW_POSIX_CXX i686-w64-mingw32-g++-posix REQUIRED)  # the compiler of the DLL
file(GLOB_RECURSE win32_sources CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/natives/*.cpp ${PROJECT_SOURCE_DIR}/platform/win32/*.cpp)
get_target_property(jni_headers jkrp-native-headers INTERFACE_INCLUDE_DIRECTORIES)
set(win32_includes ${PROJECT_SOURCE_DIR}/win32/include ${JAVA_INCLUDE_PATH} ${jni_headers}
  ${PROJECT_SOURCE_DIR}/natives ${PROJECT_SOURCE_DIR}/client ${PROJECT_SOURCE_DIR}/platform)
list(TRANSFORM win32_includes PREPEND -I)
set(win32_flags -std=c++20 -Wall -Wextra -Werror -fsyntax-only ${win32_includes})
foreach(source IN LISTS win32_sources)
  file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${source})
  add_test(NAME Win32Compile.${name} COMMAND ${JKRP_MINGW_POSIX_CXX} ${win32_flags} ${source})
  set_tests_properties(Win32Compile.${name} PROPERTIES TIMEOUT ${JKRP_TIMEOUT_COMPILE})
endforeach()
# The client records keep their 32-bit layout under the Windows rules too (8-byte members align
# to 8 there, to 4 on 32-bit Linux).
add_test(NAME ClientLayout.AssertsWin32
  COMMAND ${JKRP_MINGW_POSIX_CXX} -std=c++20 -Wall -Wextra -Werror -fsyntax-only
          -I${PROJECT_SOURCE_DIR}/client ${PROJECT_SOURCE_DIR}/tests/layout/all_client_headers.cpp)
set_tests_properties(ClientLayout.AssertsWin32 PROPERTIES TIMEOUT ${JKRP_TIMEOUT_COMPILE})
