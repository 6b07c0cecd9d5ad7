# The windowed game: the OpenGL ES 3.0 renderer and GLFW window (engine/backend/gl), OpenAL sound
# (engine/backend/al), the `eyelet` executable with the game's look, and `eyelet-render` (the
# renderer off-screen: screenshots and frame timings); screenshot checks when Xvfb is at hand.
find_package(PkgConfig REQUIRED)
pkg_check_modules(EYELET_GLES REQUIRED IMPORTED_TARGET glfw3 glesv2 egl)
pkg_check_modules(EYELET_OPENAL REQUIRED IMPORTED_TARGET openal)

file(GLOB EYELET_GL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/backend/gl/*.cpp)
list(FILTER EYELET_GL_SOURCES EXCLUDE REGEX ".*/(MeshBuilder|Painter|Font)\\.cpp$")  # in eyelet_shapes
add_library(eyelet_backend_gl STATIC ${EYELET_GL_SOURCES})
target_link_libraries(eyelet_backend_gl PUBLIC eyelet_shapes PkgConfig::EYELET_GLES)
target_include_directories(eyelet_backend_gl SYSTEM PRIVATE /usr/include/stb)
target_compile_options(eyelet_backend_gl PRIVATE ${EYELET_WARNINGS})

file(GLOB EYELET_AL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/backend/al/*.cpp)
add_library(eyelet_backend_al STATIC ${EYELET_AL_SOURCES})
target_link_libraries(eyelet_backend_al PUBLIC eyelet_engine PkgConfig::EYELET_OPENAL)
target_compile_options(eyelet_backend_al PRIVATE ${EYELET_WARNINGS})

# The font (cmake/Font.cmake) is copied from the system at build time; it is never committed.
include(${CMAKE_SOURCE_DIR}/cmake/Font.cmake)
set(EYELET_FONT_FILE ${CMAKE_BINARY_DIR}/fonts/${EYELET_FONT_NAME})
add_custom_command(OUTPUT ${EYELET_FONT_FILE}
                   COMMAND ${CMAKE_COMMAND} -E copy ${EYELET_FONT_SOURCE} ${EYELET_FONT_FILE}
                   DEPENDS ${EYELET_FONT_SOURCE}
                   COMMENT "Copying the game's font")
add_custom_target(eyelet_font DEPENDS ${EYELET_FONT_FILE})

# What the desktop programs share: the renderer with the game's look, the sound, the font's place.
add_library(eyelet_platform STATIC ${CMAKE_SOURCE_DIR}/app/platform/Platform.cpp
                                   ${CMAKE_SOURCE_DIR}/app/platform/Desktop.cpp)
target_link_libraries(eyelet_platform PUBLIC eyelet_app eyelet_look eyelet_backend_gl eyelet_backend_al)
target_compile_options(eyelet_platform PRIVATE ${EYELET_WARNINGS})
target_compile_definitions(eyelet_platform PRIVATE EYELET_FONT_FILE="${EYELET_FONT_FILE}" EYELET_FONT_NAME="${EYELET_FONT_NAME}")
add_dependencies(eyelet_platform eyelet_font)

add_executable(eyelet ${CMAKE_SOURCE_DIR}/app/main_native.cpp)
target_link_libraries(eyelet PRIVATE eyelet_platform)
target_compile_options(eyelet PRIVATE ${EYELET_WARNINGS})

add_executable(eyelet-render ${CMAKE_SOURCE_DIR}/tools/render/render_main.cpp
                             ${CMAKE_SOURCE_DIR}/tools/render/Offscreen.cpp)
target_link_libraries(eyelet-render PRIVATE eyelet_platform eyelet_sim)
target_compile_options(eyelet-render PRIVATE ${EYELET_WARNINGS})

# Screenshot checks (tests/render): the test binary runs the real renderer (`eyelet-render
# --screenshot`) under a virtual display and looks at the pictures; the PNGs stay in build/artifacts.
if(EYELET_TESTS)
  find_program(EYELET_XVFB_RUN xvfb-run)
  if(EYELET_XVFB_RUN)
    enable_testing()
    add_test(NAME render_screenshots
             COMMAND ${EYELET_XVFB_RUN} -a -s "-screen 0 1280x1024x24"
                     $<TARGET_FILE:eyelet_tests> --gtest_filter=*RenderScreenshots*)
    set_tests_properties(render_screenshots PROPERTIES
      ENVIRONMENT "EYELET_BIN=$<TARGET_FILE:eyelet-render>;EYELET_ARTIFACTS=${CMAKE_BINARY_DIR}/artifacts"
      TIMEOUT 900)
  endif()
endif()
