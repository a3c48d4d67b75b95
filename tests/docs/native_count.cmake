# The README's and the javadoc overview's counts of natives and of their classes, held to
# tests/natives.list.
#   cmake -DLIST=tests/natives.list -DREADME=README.md -DOVERVIEW=java/overview.html -P native_count.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../natives_list.cmake)
jkrp_read_natives(${LIST} natives classes)
list(LENGTH natives count)
list(LENGTH classes class_count)
file(READ ${README} text)
string(REGEX MATCH "whose ([0-9]+) natives, declared by ([0-9]+) Java classes" phrase "${text}")
if(NOT phrase)
  message(FATAL_ERROR "${README}: no \"whose N natives, declared by N Java classes\"")
endif()
if(NOT CMAKE_MATCH_1 EQUAL count OR NOT CMAKE_MATCH_2 EQUAL class_count)
  message(FATAL_ERROR "${README} says ${CMAKE_MATCH_1} natives of ${CMAKE_MATCH_2} classes; "
                      "${LIST} lists ${count} of ${class_count}")
endif()
message(STATUS "README: ${count} natives of ${class_count} classes, as listed")

set(numbers zero one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen)
list(GET numbers ${class_count} class_word)
file(READ ${OVERVIEW} overview)
string(REGEX MATCH "([0-9]+) natives in ([a-z]+) classes" phrase "${overview}")
if(NOT phrase)
  message(FATAL_ERROR "${OVERVIEW}: no \"N natives in N classes\"")
endif()
if(NOT CMAKE_MATCH_1 EQUAL count OR NOT CMAKE_MATCH_2 STREQUAL class_word)
  message(FATAL_ERROR "${OVERVIEW} says ${CMAKE_MATCH_1} natives in ${CMAKE_MATCH_2} classes; "
                      "${LIST} lists ${count} of ${class_word}")
endif()
message(STATUS "overview: ${count} natives in ${class_word} classes, as listed")
