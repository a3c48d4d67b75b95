# The simulated client for Windows: the world as zpsim.dll, and the four client DLLs exporting
# the functions of the client/ tables under the undecorated names the import libraries above
# give jkrp.dll. Two folders under wine/: one whose ZPDIR32.dll has the directory iterator
# functions, one whose ZPDIR32.dll lacks them. The sim and the tests of tests/wine share one C++
# runtime (its DLLs are copied beside them); jkrp.dll keeps its own, linked in.
set(JKRP_WINE_DIR ${CMAKE_BINARY_DIR}/wine)
set(JKRP_WINE_FOLDERS ${JKRP_WINE_DIR}/iterators ${JKRP_WINE_DIR}/no-iterators)
set(sim_dir ${PROJECT_SOURCE_DIR}/sim)

# toml++ is header-only and needs nothing of the build machine but its own folder.
find_path(JKRP_TOMLPP_HOST_INCLUDE toml++/toml.h NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/tomlpp)
file(CREATE_LINK ${JKRP_TOMLPP_HOST_INCLUDE}/toml++ ${CMAKE_BINARY_DIR}/tomlpp/toml++ SYMBOLIC)

set(runtime_dlls "")
foreach(runtime libstdc++-6.dll libgcc_s_dw2-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    message(FATAL_ERROR "${runtime} not found beside ${CMAKE_CXX_COMPILER}")
  endif()
  list(APPEND runtime_dlls ${path})
endforeach()
foreach(folder IN LISTS JKRP_WINE_FOLDERS)
  file(COPY ${runtime_dlls} DESTINATION ${folder})
endforeach()

# Windows has no close-on-exec, non-blocking or terminal flags for open(); the world file is read
# in binary mode, as on POSIX systems.
set(sim_definitions ZP_IMPORT= O_CLOEXEC=O_BINARY O_NONBLOCK=0 O_NOCTTY=0)

file(GLOB world_sources CONFIGURE_DEPENDS ${sim_dir}/world/*.cpp)
list(FILTER world_sources EXCLUDE REGEX "/codepage_iconv\\.cpp$")
add_library(sim-world SHARED ${sim_dir}/registry.cpp ${world_sources})
target_include_directories(sim-world PUBLIC ${sim_dir} ${PROJECT_SOURCE_DIR}/client)
target_include_directories(sim-world SYSTEM PRIVATE ${CMAKE_BINARY_DIR}/tomlpp)
target_compile_definitions(sim-world PRIVATE ${sim_definitions})
# No symbol is marked for export: the linker exports them all, the control API of zpsim.h with them.
set_target_properties(sim-world PROPERTIES PREFIX "" OUTPUT_NAME zpsim
  RUNTIME_OUTPUT_DIRECTORY ${JKRP_WINE_DIR}/iterators ARCHIVE_OUTPUT_DIRECTORY ${JKRP_WINE_DIR})

function(jkrp_sim_client target dll folder)
  add_library(${target} SHARED ${ARGN})
  target_link_libraries(${target} PRIVATE sim-world)
  target_compile_definitions(${target} PRIVATE ${sim_definitions})
  # The stubs are marked for export; --kill-at drops the stdcall @N from their export names.
  target_link_options(${target} PRIVATE -Wl,--kill-at)
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ${dll}
    RUNTIME_OUTPUT_DIRECTORY ${folder} ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/sim-${target})
endfunction()
set(sim_client_targets "")
foreach(dll IN LISTS client_dlls)
  file(GLOB stubs CONFIGURE_DEPENDS ${sim_dir}/stubs/${dll}/*.cpp)
  if(dll STREQUAL "ZPTEXT32")
    list(APPEND stubs ${sim_dir}/text_format.cpp)
  endif()
  jkrp_sim_client(sim-${dll} ${dll} ${JKRP_WINE_DIR}/iterators ${stubs})
  list(APPEND sim_client_targets sim-${dll})
  if(dll STREQUAL "ZPDIR32")
    list(FILTER stubs EXCLUDE REGEX "/iterators\\.cpp$")
    jkrp_sim_client(sim-ZPDIR32-no-iterators ZPDIR32 ${JKRP_WINE_DIR}/no-iterators ${stubs})
  endif()
endforeach()

# The second folder: the same world and DLLs, but its own ZPDIR32.dll.
set(copies "")
foreach(target sim-world sim-ZPSVC32 sim-ZPCONN32 sim-ZPTEXT32 jkrp)
  list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${target}> ${JKRP_WINE_DIR}/no-iterators/)
endforeach()
add_custom_target(sim-no-iterators-folder ALL ${copies}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:jkrp> ${JKRP_WINE_DIR}/iterators/
  DEPENDS sim-world sim-ZPSVC32 sim-ZPCONN32 sim-ZPTEXT32 sim-ZPDIR32-no-iterators jkrp
  COMMENT "The simulated client's folders beside jkrp.dll")

# Each client DLL exports exactly what its import library names, by undecorated name; the ZPDIR32
# without iterators that less the sixteen iterator functions.
foreach(dll IN LISTS client_dlls)
  add_test(NAME Win32.SimExports.${dll}
    COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DDLL=$<TARGET_FILE:sim-${dll}>
            -DDEF=${CMAKE_BINARY_DIR}/client/${dll}.def -DITERATOR_HEADER=${PROJECT_SOURCE_DIR}/client/dir_iterators.h
            -DITERATORS=1 -P ${CMAKE_CURRENT_SOURCE_DIR}/check_sim_exports.cmake)
  set_tests_properties(Win32.SimExports.${dll} PROPERTIES TIMEOUT 60)  # one objdump run
endforeach()
add_test(NAME Win32.SimExports.ZPDIR32-no-iterators
  COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DDLL=$<TARGET_FILE:sim-ZPDIR32-no-iterators>
          -DDEF=${CMAKE_BINARY_DIR}/client/ZPDIR32.def -DITERATOR_HEADER=${PROJECT_SOURCE_DIR}/client/dir_iterators.h
          -DITERATORS=0 -P ${CMAKE_CURRENT_SOURCE_DIR}/check_sim_exports.cmake)
set_tests_properties(Win32.SimExports.ZPDIR32-no-iterators PROPERTIES TIMEOUT 60)
