# Generates com/tarvex/zephra/Codes.java from the code lines of the client headers
# ("inline constexpr ZPRESULT ZP_ERR_NAME = value;  // meaning") and of natives/codes.h
# ("inline constexpr jint kName = value;  // meaning"), and a C++ unit that asserts every value
# the Java class carries equals the compiler's.
# It also writes the classes of constants that constant_classes.cmake names, beside Codes.java.
#   cmake -DCLIENT_HEADERS=a.h,b.h -DBRIDGE_HEADER=codes.h -DOUT_JAVA=dir/Codes.java -DOUT_CHECK=check.cpp -P codes.cmake
cmake_policy(VERSION 3.25)
get_filename_component(OUT_DIR "${OUT_JAVA}" DIRECTORY)
string(REPLACE "," ";" CLIENT_HEADERS "${CLIENT_HEADERS}")

set(names "")
set(fields "")
set(table "")
set(checks "")
set(includes "")

# Writes a file only when its content changes, so that what is compiled from it is not rebuilt.
function(write_if_changed file content)
  if(EXISTS "${file}")
    file(READ "${file}" old)
    if(old STREQUAL content)
      return()
    endif()
  endif()
  file(WRITE "${file}" "${content}")
endfunction()

# A comment's text as the text of a doc comment.
function(javadoc_text out text)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  string(REPLACE "*/" "*&#47;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(add_code header name cxx value meaning)
  if(meaning STREQUAL "")
    message(FATAL_ERROR "${header}: ${cxx} has no comment saying what it means")
  endif()
  if(name IN_LIST names)
    message(FATAL_ERROR "${header}: ${cxx} gives the name ${name} a second time")
  endif()
  javadoc_text(doc "${meaning}")
  string(REPLACE "\\" "\\\\" meaning "${meaning}")
  string(REPLACE "\"" "\\\"" meaning "${meaning}")
  set(names ${names} ${name} PARENT_SCOPE)
  string(APPEND fields "    /** ${doc} */\n    public static final int ${name} = ${value};\n\n")
  string(APPEND table "        {${name}, \"${name}\", \"${meaning}\"},\n")
  string(APPEND checks "static_assert(${cxx} == ${value});\n")
  set(fields "${fields}" PARENT_SCOPE)
  set(table "${table}" PARENT_SCOPE)
  set(checks "${checks}" PARENT_SCOPE)
endfunction()

set(value_re "(0x[0-9A-Fa-f]+|-?[0-9]+)")
foreach(header IN LISTS CLIENT_HEADERS)
  get_filename_component(base "${header}" NAME)
  string(APPEND includes "#include \"${base}\"\n")
  file(STRINGS "${header}" lines REGEX "^inline constexpr ZPRESULT ")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^inline constexpr ZPRESULT (ZP_[A-Z0-9_]+) = ${value_re};[ ]*(// (.*))?$")
      message(FATAL_ERROR "${header}: a code line of another form: ${line}")
    endif()
    set(cxx "${CMAKE_MATCH_1}")
    set(value "${CMAKE_MATCH_2}")
    set(meaning "${CMAKE_MATCH_4}")
    string(REGEX REPLACE "^ZP_(ERR_)?" "" name "${cxx}")
    add_code("${header}" "${name}" "${cxx}" "${value}" "${meaning}")
  endforeach()
endforeach()

string(APPEND includes "#include \"codes.h\"\n")
file(STRINGS "${BRIDGE_HEADER}" lines REGEX "^inline constexpr jint ")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^inline constexpr jint k([A-Za-z0-9]+) = ${value_re};[ ]*// (.*)$")
    message(FATAL_ERROR "${BRIDGE_HEADER}: a code line of another form: ${line}")
  endif()
  set(cxx "jkrp::k${CMAKE_MATCH_1}")
  set(value "${CMAKE_MATCH_2}")
  set(meaning "${CMAKE_MATCH_3}")
  string(REGEX REPLACE "([a-z0-9])([A-Z])" "\\1_\\2" name "${CMAKE_MATCH_1}")
  string(TOUPPER "${name}" name)
  add_code("${BRIDGE_HEADER}" "${name}" "${cxx}" "${value}" "${meaning}")
endforeach()

# The classes of constants: each takes the lines "inline constexpr uintN_t PREFIX_NAME = value;"
# of the client headers, with an optional comment saying what the constant means.
include("${CMAKE_CURRENT_LIST_DIR}/constant_classes.cmake")
foreach(entry IN LISTS JKRP_CONSTANT_CLASSES)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 prefix)
  list(GET entry 1 class)
  list(GET entry 2 about)
  set(members "")
  foreach(header IN LISTS CLIENT_HEADERS)
    file(STRINGS "${header}" lines REGEX "^inline constexpr uint(8|16|32)_t ${prefix}")
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "^inline constexpr uint(8|16|32)_t (${prefix}([A-Z0-9_]+)) = ${value_re};[ ]*(// (.*))?$")
        message(FATAL_ERROR "${header}: a constant line of another form: ${line}")
      endif()
      set(cxx "${CMAKE_MATCH_2}")
      set(name "${CMAKE_MATCH_3}")
      set(value "${CMAKE_MATCH_4}")
      set(doc "${CMAKE_MATCH_6}")
      if(doc STREQUAL "")
        set(doc "{@code ${cxx}}")
      else()
        javadoc_text(doc "${doc}")
        set(doc "${doc} ({@code ${cxx}})")
      endif()
      if(name MATCHES "^[0-9]")
        set(name "_${name}")
      endif()
      string(APPEND members "    /** ${doc} */\n    public static final int ${name} = ${value};\n\n")
      string(APPEND checks "static_assert(${cxx} == ${value});\n")
    endforeach()
  endforeach()
  if(members STREQUAL "")
    message(FATAL_ERROR "no constants of the prefix ${prefix} for ${class}")
  endif()
  write_if_changed("${OUT_DIR}/${class}.java"
"package com.tarvex.zephra;

/**
 * ${about}
 *
 * <p>Generated when the library is built, from the client declarations the natives are compiled
 * against.
 */
public final class ${class} {
    private ${class}() {}

${members}}
")
endforeach()

file(READ "${CMAKE_CURRENT_LIST_DIR}/Codes.java.in" template)
string(REPLACE "@FIELDS@" "${fields}" template "${template}")
string(REPLACE "@TABLE@" "${table}" template "${template}")
write_if_changed("${OUT_JAVA}" "${template}")
write_if_changed("${OUT_CHECK}"
  "// Generated: each value of com.tarvex.zephra.Codes and of the classes of constants is the compiler's.\n${includes}\n${checks}")
