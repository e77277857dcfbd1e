# kt_add_tool(tool LOGIC source... LIBS lib... WINDOW source...)
#
# One tool: <tool>_logic (handlers, headless runner; no Qt; its ToolInfo.h made from
# desktop/tools.cmake), the program <tool> built from apps/main.cpp, and with KT_GUI the window: <tool>_window (TForm1, linked by the window tests) and
# the module <tool>-window.so beside the program. The program loads the module only when it
# starts without arguments, so headless runs never load Qt. Each tool is installed with its
# desktop entry, icon and man page (KtInstall.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/KtInstall.cmake)

function(kt_add_tool tool)
  cmake_parse_arguments(ARG "" "" "LOGIC;LIBS;WINDOW" ${ARGN})
  add_library(${tool}_logic STATIC ${ARG_LOGIC})
  kt_tool_header(${tool} ${CMAKE_CURRENT_BINARY_DIR}/info)
  target_include_directories(${tool}_logic PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/info)
  target_link_libraries(${tool}_logic PUBLIC ${ARG_LIBS} ktcli)

  # Every tool's program is the one apps/main.cpp; KT_TOOL names the tool and its namespace.
  add_executable(${tool} ${PROJECT_SOURCE_DIR}/apps/main.cpp)
  target_compile_definitions(${tool} PRIVATE KT_TOOL=${tool})
  target_link_libraries(${tool} PRIVATE ${tool}_logic ktstart)
  set_property(GLOBAL APPEND PROPERTY KT_TOOLS ${tool})

  if(KT_GUI)
    add_library(${tool}_window STATIC ${ARG_WINDOW})
    # Window tests reach the controls through the generated ui_TForm1.h.
    target_include_directories(${tool}_window PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}
                                                     ${CMAKE_CURRENT_BINARY_DIR}/${tool}_window_autogen/include)
    target_link_libraries(${tool}_window PUBLIC ${tool}_logic ktgui)

    add_library(${tool}_window_module MODULE ${PROJECT_SOURCE_DIR}/gui/WindowEntry.cpp)
    target_compile_definitions(${tool}_window_module PRIVATE KT_FORM=${tool}::TForm1)
    target_link_libraries(${tool}_window_module PRIVATE ${tool}_window)
    set_target_properties(${tool}_window_module PROPERTIES PREFIX "" OUTPUT_NAME ${tool}-window
                                                           LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
    add_dependencies(${tool} ${tool}_window_module)
    target_compile_definitions(${tool} PRIVATE KT_GUI)
  endif()
  kt_install_tool(${tool})
endfunction()
