# The web build: the game compiled by emscripten into a page (furrow.js, .wasm, .data)
# and a headless runner for node (furrow_node.js) that plays the scenario scripts.
# FURROW_WEB_DEPS is the folder scripts/web_deps.sh built SDL2, Bullet, Recast/Detour
# and SQLite into; scripts/web.sh passes it.
set(FURROW_WEB_DEPS "" CACHE PATH "The prefix scripts/web_deps.sh installed the web libraries into")
if(NOT FURROW_WEB_DEPS OR NOT EXISTS "${FURROW_WEB_DEPS}/include/sqlite3.h")
  message(FATAL_ERROR "the web build needs -DFURROW_WEB_DEPS=$(bash scripts/web_deps.sh | tail -1)")
endif()
# emscripten's toolchain looks for libraries only under its find roots.
list(APPEND CMAKE_FIND_ROOT_PATH "${FURROW_WEB_DEPS}")
list(APPEND CMAKE_PREFIX_PATH "${FURROW_WEB_DEPS}")
# emscripten's sysroot has an SDL2 config of its own that asks for its (unreachable) port.
set(SDL2_DIR "${FURROW_WEB_DEPS}/lib/cmake/SDL2" CACHE PATH "SDL2 built for the web" FORCE)
set(ENV{PKG_CONFIG_LIBDIR} "${FURROW_WEB_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

add_library(nlohmann_json INTERFACE)
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)
target_include_directories(nlohmann_json SYSTEM INTERFACE "${FURROW_WEB_DEPS}/include")

# std::filesystem and the game report errors by exceptions: they must work. WebAssembly's
# own exceptions, not emscripten's JavaScript ones, which leave wasm for every call that
# may throw through a destructor (the engine's frame ran 2.0x the desktop's with those,
# 1.3x with these).
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

set(FURROW_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)

function(furrow_web_targets)
  file(GLOB_RECURSE content_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/*)
  target_link_options(furrow PRIVATE
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=8388608
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sFORCE_FILESYSTEM=1 -lidbfs.js
    "SHELL:--js-library ${PROJECT_SOURCE_DIR}/src/app/web/page_library.js"
    "-sEXPORTED_FUNCTIONS=_main,_furrow_storage_result,_furrow_element_box,_furrow_bot_takes_over,_furrow_scene,_furrow_saved_int,_furrow_set_saved,_furrow_saved_text,_furrow_write_count"
    "-sEXPORTED_RUNTIME_METHODS=ccall,FS,addRunDependency,removeRunDependency"
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content@/content"
    "SHELL:--preload-file ${FURROW_WEB_FONT}@/fonts/DejaVuSans.ttf")
  set_property(TARGET furrow APPEND PROPERTY LINK_DEPENDS ${content_files} ${FURROW_WEB_FONT}
                                                         ${PROJECT_SOURCE_DIR}/src/app/web/page_library.js)
  set_target_properties(furrow PROPERTIES SUFFIX ".js")

  # The same game without a window, for node: the scenario scripts run on it.
  add_executable(furrow_node ${PROJECT_SOURCE_DIR}/src/app/main.cpp)
  target_link_libraries(furrow_node PRIVATE furrow_runner)
  target_link_options(furrow_node PRIVATE
    -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=8388608)
  set_target_properties(furrow_node PROPERTIES SUFFIX ".js")
endfunction()
