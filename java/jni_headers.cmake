# javac writes every JNI header anew each time it runs. The natives include copies that change
# only when a header's text does, so that a Java edit recompiles only the natives whose class's
# signatures it changed.
#
# Included: jkrp_jni_headers(NAME JAR_TARGET JAVAC_DIR DIR) makes the interface target NAME of
# the headers in DIR, copied from JAVAC_DIR (add_jar's GENERATE_NATIVE_HEADERS DESTINATION)
# after each javac run of JAR_TARGET.
# As a script: cmake -DFROM=dir -DTO=dir -P jni_headers.cmake copies each header of FROM whose
# text differs and removes from TO the headers FROM no longer has.
cmake_minimum_required(VERSION 3.25)

if(CMAKE_SCRIPT_MODE_FILE)
  file(GLOB written RELATIVE "${FROM}" "${FROM}/*.h")
  file(GLOB kept RELATIVE "${TO}" "${TO}/*.h")
  foreach(header IN LISTS written)
    file(COPY_FILE "${FROM}/${header}" "${TO}/${header}" ONLY_IF_DIFFERENT)
  endforeach()
  foreach(header IN LISTS kept)
    if(NOT header IN_LIST written)
      file(REMOVE "${TO}/${header}")
    endif()
  endforeach()
  return()
endif()

function(jkrp_jni_headers name jar_target javac_dir dir)
  get_target_property(jar ${jar_target} JAR_FILE)
  set(stamp ${dir}.stamp)
  file(MAKE_DIRECTORY ${dir})
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DFROM=${javac_dir} -DTO=${dir} -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${jar} ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    COMMENT "JNI headers of ${jar_target} whose text changed")
  add_custom_target(${name}-copy DEPENDS ${stamp})
  add_dependencies(${name}-copy ${jar_target})
  add_library(${name} INTERFACE)
  target_include_directories(${name} INTERFACE ${dir})
  add_dependencies(${name} ${name}-copy)
endfunction()
