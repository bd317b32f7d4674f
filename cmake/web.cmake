# The browser build, configured with emcmake (see web.sh): the whole program compiled to
# WebAssembly with the web host, the data set packaged for the program's file layer,
# and the page. The data set is built by a native build (its tools run on this machine):
# NESTPLAN_WEB_DATA names its folder.
set(NESTPLAN_WEB_DATA "${PROJECT_SOURCE_DIR}/build/data" CACHE PATH "The data set of a native build")

if(NOT EXISTS "${NESTPLAN_WEB_DATA}/calvo.res")
  message(FATAL_ERROR "No data set in ${NESTPLAN_WEB_DATA}: build the native 'content' target first (web.sh does)")
endif()

set(web_src ${PROJECT_SOURCE_DIR}/src)
set(web_out ${CMAKE_BINARY_DIR})

# The system and the machine in one library: they call each other freely.
set(web_system_srcs)
foreach(folder pc base data display text ui workbook sections dos frame)
  file(GLOB srcs CONFIGURE_DEPENDS ${web_src}/${folder}/*.cpp)
  list(APPEND web_system_srcs ${srcs})
endforeach()

# The web host, with the window host's US key table (SDL scan codes are the USB usage
# codes that the page sends; only the enums of the SDL headers are used).
file(GLOB web_host_srcs CONFIGURE_DEPENDS ${web_src}/host/web*.cpp)
list(APPEND web_host_srcs ${web_src}/web_main.cpp)   # the entry in the browser
list(APPEND web_host_srcs ${web_src}/host/bios_keys.cpp ${web_src}/host/console_font.cpp
     ${web_src}/host/sdl_keys.cpp ${web_src}/host/snap_cp437.cpp)

# Exceptions end the program from deep inside (pc::Exit); Asyncify lets the waits of
# the DOS program give the browser its turn.
set(web_flags -fexceptions)
add_executable(nestplan ${web_system_srcs} ${web_host_srcs})
target_include_directories(nestplan PRIVATE ${web_src})
target_include_directories(nestplan SYSTEM PRIVATE ${EMSCRIPTEN_SYSROOT}/include/SDL)
target_compile_options(nestplan PRIVATE ${web_flags})
target_compile_definitions(nestplan PRIVATE NESTPLAN_BUILD_DATA_DIR="/data")

# The packaged files: the data set, which holds the program's own console font.
set(web_pack ${CMAKE_BINARY_DIR}/pack)
file(GLOB web_data_files CONFIGURE_DEPENDS ${NESTPLAN_WEB_DATA}/*)
add_custom_command(
  OUTPUT ${web_pack}/stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${web_pack}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${web_pack}/data
  COMMAND ${CMAKE_COMMAND} -E copy ${web_data_files} ${web_pack}/data/
  COMMAND ${CMAKE_COMMAND} -E touch ${web_pack}/stamp
  DEPENDS ${web_data_files}
  COMMENT "Packing the data set for the page"
  VERBATIM)
add_custom_target(web_pack DEPENDS ${web_pack}/stamp)
add_dependencies(nestplan web_pack)

target_link_options(nestplan PRIVATE
  ${web_flags}
  -sASYNCIFY=1
  -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=33554432
  -sTOTAL_STACK=1048576
  -sEXIT_RUNTIME=1
  -sENVIRONMENT=web
  -sFORCE_FILESYSTEM=1
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS']"
  -lidbfs.js
  "SHELL:--preload-file ${web_pack}/data@/data")
set_target_properties(nestplan PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${web_out}
  LINK_DEPENDS ${web_pack}/stamp)

# The page beside the program.
file(GLOB web_page_files CONFIGURE_DEPENDS ${web_src}/host/web/*)
foreach(f ${web_page_files})
  get_filename_component(name ${f} NAME)
  configure_file(${f} ${web_out}/${name} COPYONLY)
endforeach()
