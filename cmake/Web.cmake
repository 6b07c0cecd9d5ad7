# The web build, configured with emcmake (see web/build.sh): the game as WebAssembly with WebGL2
# for the page in web/, and eyelet-sim as a node program for the replay comparison.
#
# Emscripten's sysroot hides /usr/include, so the header-only libraries come in through a folder
# of links of our own.
set(EYELET_WEB_INCLUDE ${CMAKE_BINARY_DIR}/include)
file(MAKE_DIRECTORY ${EYELET_WEB_INCLUDE})
foreach(lib stb)
  if(NOT EXISTS ${EYELET_WEB_INCLUDE}/${lib})
    file(CREATE_LINK /usr/include/${lib} ${EYELET_WEB_INCLUDE}/${lib} SYMBOLIC)
  endif()
endforeach()
target_include_directories(eyelet_engine SYSTEM PUBLIC ${EYELET_WEB_INCLUDE} ${EYELET_WEB_INCLUDE}/stb)
# Its clang knows coroutines only as std::experimental, and says so at every co_await.
target_compile_options(eyelet_engine PUBLIC -Wno-deprecated-experimental-coroutine)

# Exceptions stay off in the game (it throws none); the simulator catches bad numbers in scripts.
target_compile_options(eyelet_sim PRIVATE -fexceptions)
target_compile_options(eyelet-sim PRIVATE -fexceptions)
target_link_options(eyelet-sim PRIVATE -fexceptions -sNODERAWFS=1 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1
                    -sEXIT_RUNTIME=1)

# --- The page's module: eyelet.js + eyelet.wasm, and eyelet.data (the assets in one pack that the
# page fetches beside them and the game mounts at /assets: the page has no file system).
file(GLOB EYELET_WEB_BACKEND_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/backend/web/*.cpp)
add_library(eyelet_backend_web STATIC ${EYELET_WEB_BACKEND_SOURCES})
target_link_libraries(eyelet_backend_web PUBLIC eyelet_backend_core)
target_compile_options(eyelet_backend_web PRIVATE ${EYELET_WARNINGS})

# The renderer of the native build; GLFW's window stays native (the page's canvas and its WebGL2
# context take its place), and so does OpenAL (the page plays through Web Audio of its own).
file(GLOB EYELET_GL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/backend/gl/*.cpp)
list(FILTER EYELET_GL_SOURCES EXCLUDE REGEX ".*/(Window|MeshBuilder|Painter|Font|FontBake)\\.cpp$")
add_library(eyelet_backend_gl STATIC ${EYELET_GL_SOURCES})
target_link_libraries(eyelet_backend_gl PUBLIC eyelet_shapes)
target_compile_options(eyelet_backend_gl PRIVATE ${EYELET_WARNINGS})

# The renderer with the game's look, made as the desktop build makes it.
add_library(eyelet_platform STATIC ${CMAKE_SOURCE_DIR}/app/platform/Platform.cpp)
target_link_libraries(eyelet_platform PUBLIC eyelet_app eyelet_look eyelet_backend_gl)
target_compile_options(eyelet_platform PRIVATE ${EYELET_WARNINGS})

set(EYELET_SITE ${CMAKE_BINARY_DIR}/site)
set(EYELET_WEB_ASSETS ${CMAKE_BINARY_DIR}/web-assets)
file(GLOB_RECURSE EYELET_ASSET_FILES CONFIGURE_DEPENDS ${EYELET_ASSETS_DIR}/*)

# The assets the page loads: the game's data files as they are, and the font (cmake/Font.cmake)
# baked into the atlas the renderer draws from (by eyelet-font-bake under node), so the page never
# bakes it; the font's licence travels beside it.
include(${CMAKE_SOURCE_DIR}/cmake/Font.cmake)
find_program(EYELET_NODE NAMES node nodejs REQUIRED)
target_link_options(eyelet-font-bake PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
add_custom_command(
  OUTPUT ${EYELET_WEB_ASSETS}/.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${EYELET_WEB_ASSETS}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${EYELET_ASSETS_DIR} ${EYELET_WEB_ASSETS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${EYELET_WEB_ASSETS}/fonts
  # (Debian's emscripten reads its wasm with fetch when node has one, which fails on a file path.)
  COMMAND ${EYELET_NODE} --no-experimental-fetch $<TARGET_FILE:eyelet-font-bake> ${EYELET_FONT_SOURCE}
          ${EYELET_WEB_ASSETS}/fonts/${EYELET_FONT_NAME}
  COMMAND ${CMAKE_COMMAND} -E copy ${EYELET_FONT_LICENSE} ${EYELET_WEB_ASSETS}/fonts/LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -E touch ${EYELET_WEB_ASSETS}/.stamp
  DEPENDS ${EYELET_ASSET_FILES} ${EYELET_FONT_SOURCE} eyelet-font-bake
  COMMENT "Collecting the web build's assets and baking the font")
add_custom_command(
  OUTPUT ${EYELET_SITE}/eyelet.data
  COMMAND ${EYELET_NODE} ${CMAKE_SOURCE_DIR}/web/tools/pack.mjs ${EYELET_WEB_ASSETS} ${EYELET_SITE}/eyelet.data
  DEPENDS ${EYELET_WEB_ASSETS}/.stamp ${CMAKE_SOURCE_DIR}/web/tools/pack.mjs ${CMAKE_SOURCE_DIR}/web/tools/png.mjs
  COMMENT "Packing the web build's assets")
add_custom_target(eyelet_web_assets DEPENDS ${EYELET_SITE}/eyelet.data)

add_executable(eyelet_web app/main_web.cpp)
set_target_properties(eyelet_web PROPERTIES OUTPUT_NAME eyelet SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${EYELET_SITE})
add_dependencies(eyelet_web eyelet_web_assets)
target_link_libraries(eyelet_web PRIVATE eyelet_platform eyelet_backend_web)
target_compile_options(eyelet_web PRIVATE ${EYELET_WARNINGS})
target_compile_definitions(eyelet_web PRIVATE EYELET_FONT_FILE="/assets/fonts/${EYELET_FONT_NAME}")
target_link_options(eyelet_web PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  "-sEXPORTED_FUNCTIONS=_main,_malloc,_free,_eyelet_state,_eyelet_board,_eyelet_carried_point,_eyelet_cell_point,_eyelet_dock_point,_eyelet_control_point"
  "-sEXPORTED_RUNTIME_METHODS=ccall,addRunDependency,removeRunDependency"
  -sFILESYSTEM=0
  # emscripten's compact allocator: 7 KB less code than dlmalloc, and the hint's search (the
  # page's busiest allocating code) as quick with it (docs/perf.md).
  -sMALLOC=emmalloc)
# Its script's names shortened (web/tools/minify.mjs), linked again when that changes.
set_property(TARGET eyelet_web APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/tools/minify.mjs)
add_custom_command(
  TARGET eyelet_web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs ${EYELET_NODE} ${CMAKE_SOURCE_DIR}/web/tools/minify.mjs
          ${EYELET_SITE}/eyelet.js)

# --- The page: our own files beside the module, icons drawn by a script, and a service worker
# that knows every file by a hash of the lot.
set(EYELET_PAGE_FILES index.html boot.js manifest.webmanifest)
set(EYELET_PAGE_OUTPUTS)
foreach(f ${EYELET_PAGE_FILES})
  # The page's script is shortened as the module's is (web/tools/minify.mjs).
  set(squeeze)
  if(f MATCHES "\\.js$")
    set(squeeze COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs ${EYELET_NODE}
                ${CMAKE_SOURCE_DIR}/web/tools/minify.mjs ${EYELET_SITE}/${f})
  endif()
  add_custom_command(
    OUTPUT ${EYELET_SITE}/${f}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/${f} ${EYELET_SITE}/${f}
    ${squeeze}
    DEPENDS ${CMAKE_SOURCE_DIR}/web/${f} ${CMAKE_SOURCE_DIR}/web/tools/minify.mjs)
  list(APPEND EYELET_PAGE_OUTPUTS ${EYELET_SITE}/${f})
endforeach()

# The icons are drawn as PNG files (web/tools/icons.mjs). The manifest's three go to the page as
# lossless WebP (cwebp, Debian's webp: the very same pixels in a sixth less); the Apple touch icon
# stays a PNG, as iOS reads no other, deflated again by zopflipng (Debian's zopfli), which finds a
# smaller stream of the same pixels than zlib's strongest level.
set(EYELET_ICON_DRAWN ${CMAKE_BINARY_DIR}/icons)
set(EYELET_WEBP_ICONS icon-192 icon-512 icon-maskable-512)
find_program(EYELET_ZOPFLIPNG zopflipng REQUIRED)
find_program(EYELET_CWEBP cwebp REQUIRED)
set(EYELET_ICON_OUTPUTS ${EYELET_SITE}/apple-touch-icon.png)
set(EYELET_ICON_STEPS
    COMMAND ${EYELET_ZOPFLIPNG} -y -m ${EYELET_ICON_DRAWN}/apple-touch-icon.png ${EYELET_SITE}/apple-touch-icon.png > /dev/null)
foreach(icon ${EYELET_WEBP_ICONS})
  list(APPEND EYELET_ICON_OUTPUTS ${EYELET_SITE}/${icon}.webp)
  # -exact keeps the colour under transparent pixels too, so that every byte of RGBA comes back.
  list(APPEND EYELET_ICON_STEPS
       COMMAND ${EYELET_CWEBP} -quiet -lossless -z 9 -exact -metadata none ${EYELET_ICON_DRAWN}/${icon}.png
               -o ${EYELET_SITE}/${icon}.webp
       # The PNG copies of an older build would otherwise stay in the site and its offline cache.
       COMMAND ${CMAKE_COMMAND} -E rm -f ${EYELET_SITE}/${icon}.png)
endforeach()
add_custom_command(
  OUTPUT ${EYELET_ICON_OUTPUTS}
  COMMAND ${EYELET_NODE} ${CMAKE_SOURCE_DIR}/web/tools/icons.mjs ${EYELET_ICON_DRAWN}
  ${EYELET_ICON_STEPS}
  DEPENDS ${CMAKE_SOURCE_DIR}/web/tools/icons.mjs ${CMAKE_SOURCE_DIR}/web/tools/png.mjs
  COMMENT "Drawing the page's icons")

add_custom_command(
  OUTPUT ${EYELET_SITE}/sw.js
  COMMAND ${EYELET_NODE} ${CMAKE_SOURCE_DIR}/web/tools/stamp-sw.mjs ${CMAKE_SOURCE_DIR}/web/sw.js ${EYELET_SITE}
  DEPENDS ${CMAKE_SOURCE_DIR}/web/sw.js ${CMAKE_SOURCE_DIR}/web/tools/stamp-sw.mjs eyelet_web ${EYELET_SITE}/eyelet.data
          ${EYELET_PAGE_OUTPUTS}
          ${EYELET_ICON_OUTPUTS}
  COMMENT "Listing the page's files for the service worker")

# The brotli and gzip copies the server sends in place of each file (web/tools/compress.mjs).
add_custom_command(
  OUTPUT ${EYELET_SITE}/.compressed
  COMMAND ${EYELET_NODE} ${CMAKE_SOURCE_DIR}/web/tools/compress.mjs ${EYELET_SITE}
  COMMAND ${CMAKE_COMMAND} -E touch ${EYELET_SITE}/.compressed
  DEPENDS ${EYELET_SITE}/sw.js ${CMAKE_SOURCE_DIR}/web/tools/compress.mjs
  COMMENT "Compressing the page's files (brotli and gzip)")

add_custom_target(eyelet_page ALL DEPENDS ${EYELET_SITE}/.compressed)

# --- The floor the page's figures are measured beside (web/tools/bench.mjs --floor): the least a
# WebGL2 page built with the same flags does, in build-web/floor.
set(EYELET_FLOOR ${CMAKE_BINARY_DIR}/floor)
add_executable(eyelet_web_floor EXCLUDE_FROM_ALL bench/floor/floor_web.cpp)
set_target_properties(eyelet_web_floor PROPERTIES OUTPUT_NAME floor SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${EYELET_FLOOR})
target_compile_options(eyelet_web_floor PRIVATE ${EYELET_WARNINGS})
target_link_options(eyelet_web_floor PRIVATE -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sMIN_WEBGL_VERSION=2
                    -sMAX_WEBGL_VERSION=2)
add_custom_command(
  TARGET eyelet_web_floor POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/bench/floor/index.html ${EYELET_FLOOR}/index.html
  COMMAND ${EYELET_NODE} ${CMAKE_SOURCE_DIR}/web/tools/compress.mjs ${EYELET_FLOOR})
