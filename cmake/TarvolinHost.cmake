# How a host executable is made: the application text embedded as bytes, the
# host's start-up, a toolkit binding and the platform layer.

set(TARVOLIN_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/embed.cmake)

# tarvolin_embed(<output .cpp> <file> <name>): the file's bytes as tarvolin::<name>.
function(tarvolin_embed output file name)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${file} -DOUTPUT=${output} -DNAME=${name}
            -P ${TARVOLIN_EMBED_SCRIPT}
    DEPENDS ${file} ${TARVOLIN_EMBED_SCRIPT}
    VERBATIM)
endfunction()

# tarvolin_add_host(<target> <application text> [TOOLKIT <library>])
# Builds an executable that runs <application text> as the embedded script.
# The toolkit defaults to the GTK binding; tests may pass a stand-in.
function(tarvolin_add_host target script)
  cmake_parse_arguments(ARG "" "TOOLKIT" "" ${ARGN})
  if(NOT ARG_TOOLKIT)
    set(ARG_TOOLKIT tarvolin_toolkit)
  endif()
  get_filename_component(script "${script}" ABSOLUTE)
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/${target}_script.cpp)
  tarvolin_embed(${generated} ${script} embedded_script)
  add_executable(${target} ${generated} $<TARGET_OBJECTS:tarvolin_main>)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE tarvolin_libraries ${ARG_TOOLKIT} tarvolin_platform lua_static)
  # Users of the program expect an executable that carries LuaFileSystem to
  # export its opener, as is the convention for such executables. Nothing in the
  # program relies on the export: the host calls luaopen_lfs directly.
  target_link_options(${target} PRIVATE "LINKER:--export-dynamic-symbol=luaopen_lfs")
endfunction()
