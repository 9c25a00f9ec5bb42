# The web build (emscripten): the game as WebAssembly for a browser page, in build-web/ as
# static files. `make web` configures it with emcmake and these variables:
#   PT_WEB_DEPS      the prefix of the libraries built by scripts/build-web-deps
#   PT_NATIVE_BUILD  a native build tree whose asset generators have run (its assets/)
# No tools, tests or benchmarks are built here: the assets come from the native build, and
# the browser tests (web/tests) drive the page.
set(PT_WEB_DEPS "" CACHE PATH "Prefix of the web libraries (scripts/build-web-deps)")
set(PT_NATIVE_BUILD "" CACHE PATH "Native build tree that generated the assets")
if(NOT EXISTS "${PT_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "PT_WEB_DEPS (${PT_WEB_DEPS}) holds no web libraries: run scripts/build-web-deps")
endif()
if(NOT IS_DIRECTORY "${PT_NATIVE_BUILD}/assets/resources")
  message(FATAL_ERROR "PT_NATIVE_BUILD (${PT_NATIVE_BUILD}) has no generated assets: build it first")
endif()

# Exceptions are caught in the engine (emscripten turns them off by default); symmetric
# transfer between routines needs wasm tail calls.
add_compile_options(-fexceptions -mtail-call)
# clang 14 with the Coroutines TS library (engine/core/coroutine.h) warns that clang 15
# will want <coroutine>; emscripten 3.1's libc++ has no other.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -mtail-call)

# The libraries, as imported static archives of the prefix.
function(pt_web_library target file)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${PT_WEB_DEPS}/lib/${file}"
    INTERFACE_INCLUDE_DIRECTORIES "${PT_WEB_DEPS}/include;${PT_WEB_DEPS}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()
pt_web_library(pt_web_z libz.a)
pt_web_library(pt_web_png libpng16.a pt_web_z)
pt_web_library(pt_web_freetype libfreetype.a pt_web_z)
pt_web_library(pt_web_ogg libogg.a)
pt_web_library(pt_web_vorbis libvorbis.a pt_web_ogg)
pt_web_library(pt_web_vorbisfile libvorbisfile.a pt_web_vorbis)
pt_web_library(SDL2::SDL2 libSDL2.a)
pt_web_library(SDL2_image::SDL2_image libSDL2_image.a SDL2::SDL2 pt_web_png)
pt_web_library(SDL2_mixer::SDL2_mixer libSDL2_mixer.a SDL2::SDL2 pt_web_vorbisfile)
pt_web_library(SDL2_ttf::SDL2_ttf libSDL2_ttf.a SDL2::SDL2 pt_web_freetype)

# Header-only libraries: Debian's headers, copied so that no other header of /usr/include
# (the host's C library) reaches the wasm compiler.
set(PT_WEB_HEADERS ${CMAKE_BINARY_DIR}/web-headers)
foreach(dir glm nlohmann cereal)
  if(NOT IS_DIRECTORY /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/install-deps")
  endif()
  file(COPY /usr/include/${dir} DESTINATION ${PT_WEB_HEADERS})
endforeach()
foreach(target glm::glm nlohmann_json::nlohmann_json cereal::cereal)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${PT_WEB_HEADERS})
endforeach()

# The assets packed into the page's data file: the native build's assets folder, staged
# with its portraits and drawings palette-reduced by pngquant (about 40% of the size, no
# visible change at a phone's size: the first download stays small), everything else as
# it is (music is Ogg Vorbis already).
find_program(PT_PNGQUANT pngquant REQUIRED)
set(PT_WEB_ASSETS ${CMAKE_BINARY_DIR}/assets)
file(GLOB_RECURSE native_assets RELATIVE ${PT_NATIVE_BUILD}/assets CONFIGURE_DEPENDS
     ${PT_NATIVE_BUILD}/assets/*)
set(staged_assets "")
foreach(rel IN LISTS native_assets)
  set(in ${PT_NATIVE_BUILD}/assets/${rel})
  set(out ${PT_WEB_ASSETS}/${rel})
  get_filename_component(out_dir ${out} DIRECTORY)
  if(rel MATCHES "^resources/(Portraits|Engineering)/.*[.]png$")
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
      COMMAND ${CMAKE_COMMAND} -DIN=${in} -DOUT=${out} -DPNGQUANT=${PT_PNGQUANT}
              -P ${PROJECT_SOURCE_DIR}/cmake/WebQuantize.cmake
      DEPENDS ${in} ${PROJECT_SOURCE_DIR}/cmake/WebQuantize.cmake VERBATIM)
  else()
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
      COMMAND ${CMAKE_COMMAND} -E copy ${in} ${out}
      DEPENDS ${in} VERBATIM)
  endif()
  list(APPEND staged_assets ${out})
endforeach()
add_custom_target(web_assets DEPENDS ${staged_assets})
add_custom_target(build_assets)
add_custom_target(generated_assets)
add_dependencies(generated_assets web_assets)

add_subdirectory(engine)
add_subdirectory(src)
add_subdirectory(app)

set(PT_WEB_SHELL ${PROJECT_SOURCE_DIR}/web)
file(WRITE ${CMAKE_BINARY_DIR}/web-library-functions.json
  "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
target_link_options(picture-tiles PRIVATE
  -O2
  -lidbfs.js
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sFORCE_FILESYSTEM=1
  -sEXIT_RUNTIME=0
  -sINVOKE_RUN=1
  "-sEXPORTED_RUNTIME_METHODS=[\"FS\",\"callMain\",\"UTF8ToString\"]"
  "-sEXPORTED_FUNCTIONS=[\"_main\",\"_pt_gesture_step\",\"_pt_state_json\"]"
  # SDL's audio resumes the browser's suspended AudioContext at the first tap with these
  # (read from a file: the names start with $, which no shell may see).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-library-functions.json
  --preload-file ${PT_WEB_ASSETS}@/assets
)
# The data file changes whenever an asset does.
set_property(TARGET picture-tiles APPEND PROPERTY LINK_DEPENDS ${staged_assets})
set_target_properties(picture-tiles PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_compile_options(picture-tiles PRIVATE -O2)

# The page around it: the shell, the manifest, the icons, the service worker (its cache
# named after a hash of every file it serves, so a new build replaces the old files).
add_custom_target(web_page ALL
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PT_WEB_SHELL} -DOUT=${CMAKE_BINARY_DIR}
          -DNATIVE=${PT_NATIVE_BUILD} -P ${PROJECT_SOURCE_DIR}/cmake/WebPage.cmake
  DEPENDS picture-tiles
  COMMENT "Assembling the web page")
