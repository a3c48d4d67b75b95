# What the table checks (check_dll.cmake, check_sim_exports.cmake) share: a DLL's objdump -p
# lines, the names of its export table, and a failure that lists names.

# The lines of `objdump -p` of dll (each ";" of the dump made ",") into out.
function(jkrp_pe_lines objdump dll out)
  execute_process(COMMAND "${objdump}" -p "${dll}" OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${objdump} -p ${dll} failed")
  endif()
  string(REPLACE ";" "," dump "${dump}")
  string(REPLACE "\n" ";" lines "${dump}")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# The names of the export table, from those lines.
function(jkrp_pe_exports lines out)
  set(exported "")
  set(in_table OFF)
  foreach(line IN LISTS lines)
    if(line MATCHES "^\\[Ordinal/Name Pointer\\] Table")
      set(in_table ON)
    elseif(in_table AND line MATCHES "^[ \t]*\\[ *[0-9]+\\] (.+)$")
      list(APPEND exported "${CMAKE_MATCH_1}")
    elseif(in_table)
      set(in_table OFF)
    endif()
  endforeach()
  set(${out} "${exported}" PARENT_SCOPE)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/../tests/native_exports.cmake)  # report()
