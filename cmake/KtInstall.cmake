# What a tool brings to a desktop besides its program: its window module where the program
# finds it, a desktop entry, an icon and a man page made from its --help at build time, so the
# page never drifts from the program. kt_add_tool calls kt_install_tool for every tool; the
# per-tool texts are rows of desktop/tools.cmake.
include(GNUInstallDirs)

# The window modules are private to the suite. The program looks for its module beside itself
# (the build folder), then here, relative to its own folder.
set(KT_MODULE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/${PROJECT_NAME})
file(RELATIVE_PATH KT_MODULE_FROM_BIN /p/${CMAKE_INSTALL_BINDIR} /p/${KT_MODULE_INSTALL_DIR})

find_program(KT_HELP2MAN help2man REQUIRED)
find_program(KT_GZIP gzip REQUIRED)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/share/man/man1)

# kt_tool_info(tool TITLE text VERSION text [VERSION_IN_CAPTION] GENERIC text SUMMARY text
# KEYWORDS word...): one row of desktop/tools.cmake.
set(KT_TOOL_FIELDS TITLE VERSION GENERIC SUMMARY KEYWORDS)
function(kt_tool_info tool)
  cmake_parse_arguments(ARG "VERSION_IN_CAPTION" "TITLE;VERSION;GENERIC;SUMMARY" "KEYWORDS" ${ARGN})
  foreach(field ${KT_TOOL_FIELDS})
    if(NOT ARG_${field})
      message(FATAL_ERROR "${tool} has no ${field} in desktop/tools.cmake")
    endif()
    set_property(GLOBAL PROPERTY KT_${field}_${tool} "${ARG_${field}}")
  endforeach()
  set_property(GLOBAL PROPERTY KT_VERSION_IN_CAPTION_${tool} ${ARG_VERSION_IN_CAPTION})
endfunction()
include(${PROJECT_SOURCE_DIR}/desktop/tools.cmake)

# Sets KT_TOOL, the fields of the tool's row (KT_TITLE ...) and what is made of them: the window
# caption (KT_CAPTION) and the summary starting with a capital (KT_COMMENT), in the caller's scope.
macro(kt_tool_texts tool)
  set(KT_TOOL ${tool})
  foreach(field ${KT_TOOL_FIELDS})
    get_property(KT_${field} GLOBAL PROPERTY KT_${field}_${tool})
  endforeach()
  get_property(versionInCaption GLOBAL PROPERTY KT_VERSION_IN_CAPTION_${tool})
  set(KT_CAPTION "${KT_TITLE}")
  if(versionInCaption)
    string(APPEND KT_CAPTION " ${KT_VERSION}")
  endif()
  string(SUBSTRING "${KT_SUMMARY}" 0 1 first)
  string(SUBSTRING "${KT_SUMMARY}" 1 -1 rest)
  string(TOUPPER "${first}" first)
  set(KT_COMMENT "${first}${rest}")
endmacro()

# The tool's ToolInfo.h in `dir`: its version and texts for the program and the window.
function(kt_tool_header tool dir)
  kt_tool_texts(${tool})
  configure_file(${PROJECT_SOURCE_DIR}/cmake/ToolInfo.h.in ${dir}/ToolInfo.h @ONLY)
endfunction()

function(kt_install_tool tool)
  kt_tool_texts(${tool})
  # The desktop entry ends each keyword with a semicolon.
  list(JOIN KT_KEYWORDS ";" KT_KEYWORDS)
  string(APPEND KT_KEYWORDS ";")

  install(TARGETS ${tool} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  if(TARGET ${tool}_window_module)
    install(TARGETS ${tool}_window_module LIBRARY DESTINATION ${KT_MODULE_INSTALL_DIR})
  endif()

  # The menu's tooltip is the summary starting with a capital.
  set(desktop ${CMAKE_BINARY_DIR}/share/applications/${tool}.desktop)
  configure_file(${PROJECT_SOURCE_DIR}/desktop/tool.desktop.in ${desktop} @ONLY)
  install(FILES ${desktop} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/desktop/${tool}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

  # help2man asks the program for --help and --version; the page is compressed as Debian wants.
  set(man ${CMAKE_BINARY_DIR}/share/man/man1/${tool}.1)
  add_custom_command(
    OUTPUT ${man}.gz
    COMMAND ${KT_HELP2MAN} --no-info --section=1 "--name=${KT_SUMMARY}" --output=${man} $<TARGET_FILE:${tool}>
    COMMAND ${KT_GZIP} -9nf ${man}
    DEPENDS ${tool}
    COMMENT "Man page of ${tool}"
    VERBATIM)
  add_custom_target(${tool}_man ALL DEPENDS ${man}.gz)
  install(FILES ${man}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
