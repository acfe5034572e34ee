# A build tool for a cross build (the browser's): compiled by the build machine's own compiler,
# since the cross build's programs cannot run where it builds.
function(velmarin_host_tool name source)
  find_program(VELMARIN_HOST_CXX NAMES c++ g++ clang++ REQUIRED NO_CMAKE_FIND_ROOT_PATH)
  set(tool ${CMAKE_BINARY_DIR}/host/${name})
  add_custom_command(
    OUTPUT ${tool}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/host
    COMMAND ${VELMARIN_HOST_CXX} -std=c++20 -O1 ${source} -o ${tool} ${ARGN}
    DEPENDS ${source}
    COMMENT "Building ${name} for the build machine")
  set(VELMARIN_HOST_TOOL_${name} ${tool} PARENT_SCOPE)
endfunction()
