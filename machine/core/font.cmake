# The font ROM of the firmware font service: made at build time from the
# installed Debian bitmap fonts (PCF, read through pcf2bdf) by tools/fontgen,
# and compiled into the programs; the wasm builds read the same tables from
# two files instead (FONT_ROM_FILES), which the page fetches. Sets
# FONT_ROM_SOURCES for machine_core and the target font_rom_headers (include
# directory of the generated font_rom.h).
set(FONT_X11_DIR /usr/share/fonts/X11/misc CACHE PATH "Folder of the installed X11 bitmap fonts")

# Each font as name, then the Debian package that installs it.
set(FONT_ROM_FONTS
    shnm8x16r xfonts-shinonome     # 8 x 16 JIS X 0201
    shnmk16 xfonts-shinonome       # 16 x 16 JIS X 0208
    f16 xfonts-efont-unicode)      # 16 x 16 Unicode, for the code page 932 extensions

find_program(PCF2BDF_EXECUTABLE pcf2bdf)
if(NOT PCF2BDF_EXECUTABLE)
  message(FATAL_ERROR "pcf2bdf was not found: install the Debian package pcf2bdf")
endif()
find_program(GZIP_EXECUTABLE gzip)
if(NOT GZIP_EXECUTABLE)
  message(FATAL_ERROR "gzip was not found (pcf2bdf needs it): install the Debian package gzip")
endif()

set(FONT_ROM_DIR ${CMAKE_CURRENT_BINARY_DIR}/font_rom)
file(MAKE_DIRECTORY ${FONT_ROM_DIR})

set(font_rom_bdfs)
list(LENGTH FONT_ROM_FONTS font_rom_items)
math(EXPR font_rom_last "${font_rom_items} - 1")
foreach(i RANGE 0 ${font_rom_last} 2)
  math(EXPR j "${i} + 1")
  list(GET FONT_ROM_FONTS ${i} font_name)
  list(GET FONT_ROM_FONTS ${j} font_package)
  set(font_pcf ${FONT_X11_DIR}/${font_name}.pcf.gz)
  if(NOT EXISTS ${font_pcf})
    message(FATAL_ERROR "Font file ${font_pcf} is missing: install the Debian package ${font_package}")
  endif()
  set(font_bdf ${FONT_ROM_DIR}/${font_name}.bdf)
  # Written beside and renamed, so a failed run leaves nothing that looks up to date.
  add_custom_command(OUTPUT ${font_bdf}
    COMMAND ${PCF2BDF_EXECUTABLE} -o ${font_bdf}.tmp ${font_pcf}
    COMMAND ${CMAKE_COMMAND} -E rename ${font_bdf}.tmp ${font_bdf}
    DEPENDS ${font_pcf}
    COMMENT "Converting ${font_name}.pcf.gz to BDF"
    VERBATIM)
  list(APPEND font_rom_bdfs ${font_bdf})
endforeach()

# The double-byte codes whose glyphs the first ROM file holds: every one the
# games' screens draw, since a game carried on may show any of them in its
# first frame (the web tests run the games' end-to-end cases on the Node
# builds with the first file alone). The rest come after the first frame.
set(FONT_ROM_FIRST_CODES
    8160 8266 826B 826D 826E 8270 8271 8272             # ～ Ｇ Ｌ Ｎ Ｏ Ｑ Ｒ Ｓ
    82A9 82B5 82BE 82DF 82E7                            # か し だ め ら
    8D73 8DC5 8E6E 8F49 8F89 8FC1 9153 91B1 91BC 97B9)  # 行 最 始 終 初 消 全 続 他 了

set(FONT_ROM_FILES "" CACHE INTERNAL "The wasm builds' font ROM files")
set(font_rom_first_codes "")
if(EMSCRIPTEN)
  set(font_rom_first_codes ${FONT_ROM_FIRST_CODES})
  set(FONT_ROM_FILES ${FONT_ROM_DIR}/font-first.rom ${FONT_ROM_DIR}/font-rest.rom
      CACHE INTERNAL "The wasm builds' font ROM files")
endif()
add_custom_command(OUTPUT ${FONT_ROM_DIR}/font_rom.cpp ${FONT_ROM_DIR}/font_rom.h ${FONT_ROM_FILES}
  COMMAND fontgen ${font_rom_bdfs} ${FONT_ROM_DIR}/font_rom.cpp ${FONT_ROM_DIR}/font_rom.h
          ${FONT_ROM_FILES} ${font_rom_first_codes}
  DEPENDS fontgen ${font_rom_bdfs} ${CMAKE_CURRENT_LIST_FILE}  # the first codes too
  COMMENT "Generating the font ROM"
  VERBATIM)
# The one target that makes them: every target whose sources name them waits
# for it, so that a parallel build never runs the generator twice at once.
add_custom_target(font_rom_generated DEPENDS ${FONT_ROM_DIR}/font_rom.cpp ${FONT_ROM_DIR}/font_rom.h ${FONT_ROM_FILES})

if(EMSCRIPTEN)
  set(FONT_TABLES ${CMAKE_CURRENT_LIST_DIR}/font_tables_file.cpp)
else()
  set(FONT_TABLES ${CMAKE_CURRENT_LIST_DIR}/font_tables_compiled.cpp ${FONT_ROM_DIR}/font_rom.cpp)
endif()
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/font.cpp ${FONT_TABLES}
  PROPERTIES INCLUDE_DIRECTORIES ${FONT_ROM_DIR})

set(FONT_ROM_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/font.cpp
    ${FONT_TABLES}
    ${FONT_ROM_DIR}/font_rom.h)

# For tests that look at the ROM's tables; link machine_core too, which
# generates them.
add_library(font_rom_headers INTERFACE)
target_include_directories(font_rom_headers INTERFACE ${FONT_ROM_DIR})

# The font service of the wasm builds held to the compiled tables, run by
# Node beside the ROM files (tests/web).
if(EMSCRIPTEN)
  add_executable(font_rom_files_test ${PROJECT_SOURCE_DIR}/tests/font/font_rom_files_test.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/font.cpp ${FONT_TABLES} ${FONT_ROM_DIR}/font_rom.cpp)
  set_source_files_properties(${PROJECT_SOURCE_DIR}/tests/font/font_rom_files_test.cpp
    PROPERTIES INCLUDE_DIRECTORIES ${FONT_ROM_DIR})
  target_link_libraries(font_rom_files_test PRIVATE machine_core_headers)
  add_dependencies(font_rom_files_test font_rom_generated)
  set_target_properties(font_rom_files_test PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/node SUFFIX .js
                        LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/font_node_pre.js)
  target_link_options(font_rom_files_test PRIVATE -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1
                      "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/font_node_pre.js")
endif()
