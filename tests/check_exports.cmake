# The dynamic symbols a Linux build of the bridge defines are exactly the JNI names of the
# natives the Java classes declare, plus the JVM's own entry points if it has them: nothing the
# bridge uses inside itself.
#   cmake -DNM=nm -DLIBRARY=libjkrp.so -DJNI_HEADERS=dir -P check_exports.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/native_exports.cmake)
execute_process(COMMAND "${NM}" -D --defined-only --format=posix "${LIBRARY}"
  OUTPUT_VARIABLE table RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} ${LIBRARY}: ${errors}")
endif()
# "name type value size" a line; a versioned name carries "@VERSION", an absolute symbol type A.
string(REGEX MATCHALL "(^|\n)[^ @\n]+(@[^ \n]*)? [B-Zabd-z] " symbols "${table}")
set(exported "")
foreach(symbol IN LISTS symbols)
  string(REGEX REPLACE "^\n?([^ @]+).*" "\\1" name "${symbol}")
  list(APPEND exported "${name}")
endforeach()
jkrp_check_native_exports("${JNI_HEADERS}" "${exported}")
