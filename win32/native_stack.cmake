cmake_minimum_required(VERSION 3.25)
# The bytes of arguments each native takes on a 32-bit JVM's stack, from its Java declaration:
# 4 × (2 + argument slots), the JNIEnv and the class or object first, a long or double two slots.
# A stdcall native pops that many and carries it in its decorated name, _Java_…@N.
#   header: writes OUT, the table of every native of LIST with its bytes, for the host harness.
#   check:  every native of LIST is in the DLL's symbol table (NM) as _Java_…@N with that N.
#   cmake -DMODE=header|check -DJAVAP=… -DJAR=… -DLIST=natives.list [-DOUT=…] [-DNM=… -DDLL=…] -P native_stack.cmake
include(${CMAKE_CURRENT_LIST_DIR}/pe_tables.cmake)

include(${CMAKE_CURRENT_LIST_DIR}/../tests/natives_list.cmake)
jkrp_read_natives("${LIST}" natives classes)
execute_process(COMMAND "${JAVAP}" -p -s -cp "${JAR}" ${classes}
  OUTPUT_VARIABLE dump RESULT_VARIABLE rc ERROR_VARIABLE errors)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "javap failed: ${errors}")
endif()
# A list element must not hold "[" or ";": array types become "{", a class name ends with ",".
string(REPLACE ";" "," dump "${dump}")
string(REPLACE "[" "{" dump "${dump}")
string(REPLACE "]" "}" dump "${dump}")
string(REPLACE "\n" ";" lines "${dump}")

# Each native method of the classes: its JNI name and its bytes.
set(class "")
set(pending "")
set(declared "")
foreach(line IN LISTS lines)
  if(line MATCHES "^[a-z ]*(class|interface) ([A-Za-z0-9_.$]+)")
    set(class "${CMAKE_MATCH_2}")
  elseif(line MATCHES " native .* ([A-Za-z0-9_$]+)\\(")
    set(pending "${class}.${CMAKE_MATCH_1}")
  elseif(pending AND line MATCHES "descriptor: \\(([^)]*)\\)")
    set(params "${CMAKE_MATCH_1}")
    string(REGEX REPLACE "{+(L[^,]*,|[ZBCSIFJD])" "A" params "${params}")
    string(REGEX REPLACE "L[^,]*," "A" params "${params}")
    string(REGEX REPLACE "[JD]" "WW" params "${params}")
    string(LENGTH "${params}" slots)
    math(EXPR bytes "4 * (2 + ${slots})")
    string(REPLACE "_" "_1" name "${pending}")
    string(REPLACE "." "_" name "${name}")
    if(DEFINED bytes_Java_${name})
      message(FATAL_ERROR "${pending} is overloaded: its JNI name needs the signature")
    endif()
    set(bytes_Java_${name} ${bytes})
    list(APPEND declared "Java_${name}")
    set(pending "")
  elseif(NOT line MATCHES "descriptor:")
    set(pending "")
  endif()
endforeach()

set(listed "")
set(undeclared "")
foreach(native IN LISTS natives)
  string(REPLACE "_" "_1" name "${native}")
  string(REPLACE "." "_" name "${name}")
  list(APPEND listed "Java_${name}")
  if(NOT DEFINED bytes_Java_${name})
    list(APPEND undeclared "${native}")
  endif()
endforeach()
set(unlisted ${declared})
list(REMOVE_ITEM unlisted ${listed})
report("natives of the list that the classes do not declare native" "${undeclared}")
report("natives the classes declare that the list lacks" "${unlisted}")
list(LENGTH listed count)

if(MODE STREQUAL "header")
  set(rows "")
  foreach(name IN LISTS listed)
    string(APPEND rows "    {\"${name}\", ${bytes_${name}}},\n")
  endforeach()
  file(CONFIGURE OUTPUT "${OUT}" @ONLY CONTENT
"// Generated from tests/natives.list and the class files: each native's JNI name and the bytes
// of arguments a 32-bit JVM pushes for it.
#pragma once
struct NativeStack {
    const char* name;
    unsigned argumentBytes;
};
inline constexpr NativeStack kNativeStacks[] = {
@rows@};
")
elseif(MODE STREQUAL "check")
  execute_process(COMMAND "${NM}" "${DLL}" OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${NM} ${DLL} failed")
  endif()
  string(REGEX MATCHALL "[ \t]T _Java_[A-Za-z0-9_]+@[0-9]+" defined "${symbols}")
  foreach(symbol IN LISTS defined)
    string(REGEX REPLACE ".*T _(Java_[A-Za-z0-9_]+)@([0-9]+)" "\\1" name "${symbol}")
    string(REGEX REPLACE ".*@([0-9]+)" "\\1" bytes "${symbol}")
    set(found_${name} ${bytes})
  endforeach()
  set(absent "")
  set(wrong "")
  foreach(name IN LISTS listed)
    if(NOT DEFINED found_${name})
      list(APPEND absent "${name}")
    elseif(NOT found_${name} EQUAL bytes_${name})
      list(APPEND wrong "${name}: pops ${found_${name}}, the JVM pushes ${bytes_${name}}")
    endif()
  endforeach()
  report("natives not defined as stdcall functions in the DLL" "${absent}")
  report("natives whose stdcall argument bytes differ from their Java declaration" "${wrong}")
  if(NOT absent AND NOT wrong)
    message(STATUS "${count} natives, each popping 4 × (2 + its argument slots) bytes")
  endif()
else()
  message(FATAL_ERROR "MODE must be header or check")
endif()
