# The browser build's libraries, as the native build's targets name them, from the
# folder scripts/web-deps builds them into (ROOMQUEST_WEB_PREFIX, which the Makefile
# passes). Nothing here is searched for on the machine itself.
if(NOT ROOMQUEST_WEB_PREFIX OR NOT EXISTS "${ROOMQUEST_WEB_PREFIX}/lib/libopencv_core.a")
  message(FATAL_ERROR "The browser build's libraries are missing (ROOMQUEST_WEB_PREFIX="
    "'${ROOMQUEST_WEB_PREFIX}'): build them with scripts/install-deps --web, or use make web")
endif()
set(web_prefix "${ROOMQUEST_WEB_PREFIX}")
set(web_lib "${web_prefix}/lib")

# The standard library of this emscripten lacks <coroutine> and <source_location>.
# Exceptions and setjmp/longjmp are WebAssembly's own (JavaScript-based catching sends
# every call that may unwind through JavaScript), and the code may use WebAssembly's
# SIMD, as the libraries are built (scripts/web-deps).
set(web_code_flags -fwasm-exceptions -sSUPPORT_LONGJMP=wasm -msimd128)
add_compile_options(-isystem ${CMAKE_SOURCE_DIR}/web/compat ${web_code_flags}
  -Wno-deprecated-experimental-coroutine)
add_link_options(${web_code_flags})

function(web_library name)
  cmake_parse_arguments(W "" "" "FILES;INCLUDES;LINK" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(files)
  foreach(f IN LISTS W_FILES)
    list(APPEND files "${web_lib}/${f}")
  endforeach()
  set(includes)
  foreach(d IN LISTS W_INCLUDES)
    list(APPEND includes "${web_prefix}/include/${d}")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${files};${W_LINK}"
    INTERFACE_INCLUDE_DIRECTORIES "${includes}")
endfunction()

web_library(nlohmann_json::nlohmann_json INCLUDES .)
web_library(rq_web_zlib FILES libz.a INCLUDES .)
web_library(box2d::box2d FILES libbox2d.a INCLUDES .)
web_library(PkgConfig::FREETYPE FILES libfreetype.a INCLUDES freetype2 LINK rq_web_zlib)
web_library(PkgConfig::PNG FILES libpng16.a INCLUDES . LINK rq_web_zlib)
web_library(PkgConfig::JPEG FILES libjpeg.a INCLUDES .)
# The code drawing with cairo is left out of the browser build.
web_library(PkgConfig::CAIRO)
web_library(Threads::Threads)
web_library(rq_web_sdl2 FILES libSDL2_ttf.a libSDL2_image.a libSDL2.a libharfbuzz.a
  INCLUDES SDL2 LINK "PkgConfig::FREETYPE;PkgConfig::PNG;PkgConfig::JPEG")

# OpenCV's modules, in link order (each needs those after it).
set(opencv_files)
foreach(m video calib3d features2d flann imgproc core)
  list(APPEND opencv_files libopencv_${m}.a)
endforeach()
web_library(rq_opencv FILES ${opencv_files} INCLUDES opencv4)
