# Helpers shared by every subsystem's CMakeLists.

function(paymora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(PAYMORA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # Thai text must go through QStringLiteral or an explicit UTF-8 conversion, never a locale guess.
  target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)
endfunction()

# A widget header in a core library is a layering error: the core must run without a window.
set(_paymora_widget_include
    "#include[ \t]*<(QtWidgets/|QtPrintSupport/|Q(Widget|Dialog|MainWindow|ComboBox|Label|PushButton|LineEdit|ListWidget|ListView|TableWidget|TableView|Application|MessageBox|Frame|AbstractButton|Style|Menu|ToolButton|CheckBox|RadioButton|GroupBox|TabWidget|ScrollArea|Layout|BoxLayout|GridLayout|SpinBox|Printer|PrintDialog)>)")

# paymora_add_area(<area> [LIBS ...] [GUI_LIBS ...])
# Builds <area>_core from src/<area>/**.cpp outside gui/, and <area> (the windows)
# from src/<area>/gui/**, each a static library.
function(paymora_add_area area)
  cmake_parse_arguments(A "" "" "LIBS;GUI_LIBS" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h ${dir}/*.ui)
  set(core_src "")
  set(gui_src "")
  foreach(f IN LISTS all)
    if(f MATCHES "/gui/")
      list(APPEND gui_src ${f})
    else()
      list(APPEND core_src ${f})
      if(f MATCHES "\\.(h|cpp)$")
        file(STRINGS ${f} bad REGEX "${_paymora_widget_include}")
        if(bad)
          message(FATAL_ERROR "${f} is core code and includes a widget header: ${bad}")
        endif()
      endif()
    endif()
  endforeach()

  if(NOT core_src)
    set(core_src ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${area}_core STATIC ${core_src})
  target_include_directories(${area}_core PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${area}_core PUBLIC Qt6::Core Qt6::Gui ${A_LIBS})
  paymora_warnings(${area}_core)

  if(NOT gui_src)
    set(gui_src ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${area} STATIC ${gui_src})
  target_link_libraries(${area} PUBLIC ${area}_core Qt6::Widgets Qt6::PrintSupport ${A_GUI_LIBS})
  paymora_warnings(${area})
endfunction()

# paymora_add_test(<source> LIBS ...): one executable per test file, run by ctest.
function(paymora_add_test src)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  get_filename_component(name ${src} NAME_WE)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" prefix "${rel}")
  set(target ${prefix}_${name})
  add_executable(${target} ${src})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${A_LIBS} GTest::gtest GTest::gmock paymora_test_main)
  paymora_warnings(${target})
  add_test(NAME ${target} COMMAND ${target})
  set_tests_properties(${target} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;PAYMORA_BIN_DIR=${PAYMORA_BIN_DIR};PAYMORA_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  paymora_time_limit(${target})
endfunction()

# paymora_time_limit(<test> [<executable>]): the test's time limit, six times
# what the executable's run takes on a quiet machine (room for a machine four
# times slower, and half as much again), never under five minutes.  The quiet
# times of the slow executables are listed in PAYMORA_TEST_QUIET_SECONDS
# (tests/CMakeLists.txt); every other one takes well under 50 s.
function(paymora_time_limit test)
  set(executable ${test})
  if(ARGC GREATER 1)
    set(executable ${ARGV1})
  endif()
  set(quiet 0)
  list(FIND PAYMORA_TEST_QUIET_SECONDS ${executable} at)
  if(at GREATER -1)
    math(EXPR at "${at} + 1")
    list(GET PAYMORA_TEST_QUIET_SECONDS ${at} quiet)
  endif()
  math(EXPR limit "${quiet} * 6")
  if(limit LESS 300)
    set(limit 300)
  endif()
  set_tests_properties(${test} PROPERTIES TIMEOUT ${limit})
endfunction()

# Every test file under the current folder, linked with the given libraries.
function(paymora_add_tests)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  foreach(t IN LISTS tests)
    paymora_add_test(${t} LIBS ${A_LIBS})
  endforeach()
endfunction()
