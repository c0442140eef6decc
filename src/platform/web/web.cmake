# The browser build (emcc, preset `web`): stackfall.js + stackfall.wasm and the fonts beside them in
# the build folder; nothing native (no SQLite, no tests) is built. Included by CMakeLists.txt.
file(GLOB STACKFALL_WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/web/*.cpp)
add_executable(stackfall_web ${STACKFALL_WEB_SOURCES} ${CMAKE_SOURCE_DIR}/src/app/WebApp.cpp
               ${CMAKE_SOURCE_DIR}/src/app/web_main.cpp)
target_link_libraries(stackfall_web PRIVATE stackfall_game)
set(STACKFALL_WEB_PRE_JS ${CMAKE_SOURCE_DIR}/src/platform/web/stackfall_pre.js)
set_target_properties(stackfall_web PROPERTIES OUTPUT_NAME stackfall SUFFIX .js
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR} LINK_DEPENDS ${STACKFALL_WEB_PRE_JS})
# emcc's link runs its JavaScript tools under node, which finds their modules (acorn, ...) in
# Debian's folder only through NODE_PATH: the link is run with it set, so no one has to export it.
set(STACKFALL_NODE_PATH /usr/share/nodejs)
if(DEFINED ENV{NODE_PATH} AND NOT "$ENV{NODE_PATH}" STREQUAL "")
  string(APPEND STACKFALL_NODE_PATH ":$ENV{NODE_PATH}")
endif()
set_target_properties(stackfall_web PROPERTIES
                      CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=${STACKFALL_NODE_PATH}")
# emmalloc and the browser's own TextDecoder: a few KB less to fetch than dlmalloc and a decoder of
# our own, at no cost to the first frame.
target_link_options(stackfall_web PRIVATE -sMALLOC=emmalloc -sTEXTDECODER=2
  -sMODULARIZE=1 -sEXPORT_NAME=createStackfall -sENVIRONMENT=web -sFILESYSTEM=0 -sALLOW_MEMORY_GROWTH=1
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free --pre-js ${STACKFALL_WEB_PRE_JS} ${STACKFALL_WEB_LINK_OPTIONS})

# Our subset of DejaVu Sans (and Bold): the characters of the language packs and ASCII.
set(STACKFALL_WEB_FONTS ${CMAKE_BINARY_DIR}/stackfall-sans.woff2 ${CMAKE_BINARY_DIR}/stackfall-sans-bold.woff2)
set(STACKFALL_FONT_FOLDER /usr/share/fonts/truetype/dejavu)
# Debian's Python, which has Debian's fonttools (another python3 first on the PATH may not).
find_program(STACKFALL_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
add_custom_command(OUTPUT ${STACKFALL_WEB_FONTS}
                   COMMAND ${STACKFALL_SYSTEM_PYTHON} ${CMAKE_SOURCE_DIR}/tools/subset_fonts.py ${STACKFALL_FONT_FOLDER}
                           ${CMAKE_SOURCE_DIR}/src/content/lang ${CMAKE_BINARY_DIR}
                   DEPENDS ${CMAKE_SOURCE_DIR}/tools/subset_fonts.py ${STACKFALL_LANGUAGE_PACKS}
                           ${STACKFALL_FONT_FOLDER}/DejaVuSans.ttf ${STACKFALL_FONT_FOLDER}/DejaVuSans-Bold.ttf
                   COMMENT "Cutting the fonts down to the game's characters" VERBATIM)
add_custom_target(stackfall_web_fonts ALL DEPENDS ${STACKFALL_WEB_FONTS})
add_dependencies(stackfall_web stackfall_web_fonts)

# The art and the sounds are made at every start, on one thread, and the music and the mix all the while it plays:
# their code is optimised for speed (the same pixels and samples: no fast-math; emcc turns inlining off when it sees
# -Oz, so it is turned on again), the rest for size.
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/content/ArtCanvas.cpp ${CMAKE_SOURCE_DIR}/src/content/SpriteArt.cpp
             ${CMAKE_SOURCE_DIR}/src/content/Flags.cpp ${CMAKE_SOURCE_DIR}/src/content/Synth.cpp
             ${CMAKE_SOURCE_DIR}/src/content/SoundSynth.cpp ${CMAKE_SOURCE_DIR}/src/content/MusicStream.cpp
             ${CMAKE_SOURCE_DIR}/src/platform/audio/Mixer.cpp APPEND PROPERTY COMPILE_OPTIONS "-O3;-finline-functions")

# Optimised across files at the link (-flto): the module is about 5 % smaller (brotli), and nothing
# is computed otherwise (no fast-math; WebAssembly fuses no multiply-add): the same pixels and samples.
# Without run-time type information (-fno-rtti): no class names and type records in the module, and no
# std::function keeps a way to ask for its target's type (the game asks none: components are found by
# the class they were made as, and the few other downcasts are virtual).
foreach(target stackfall_platform stackfall_content stackfall_game stackfall_web)
  target_compile_options(${target} PRIVATE -flto -fno-rtti -fno-exceptions)
endforeach()
target_link_options(stackfall_web PRIVATE -flto)

# The module's JavaScript with short names inside (tools/shorten_js_names.js): 2.5 KB less to fetch.
add_custom_command(TARGET stackfall_web POST_BUILD
                   COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=${STACKFALL_NODE_PATH} node
                           ${CMAKE_SOURCE_DIR}/tools/shorten_js_names.js ${EMSCRIPTEN_ROOT_PATH}/third_party/terser/terser.js
                           $<TARGET_FILE:stackfall_web>
                   COMMENT "Shortening the names inside stackfall.js" VERBATIM)
set_property(TARGET stackfall_web APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/tools/shorten_js_names.js)

# emcc's own wasm-opt pass once more, until it changes nothing (--converge): 1.2 KB less to fetch; with
# every function of up to 5 bytes inlined where it is called (a field read, vector::size(): at -Oz
# they stay calls otherwise, a call as large as the body), 2.2 KB less. Only the features emcc's
# output has (no instruction a browser of the MVP lacks); a profiling build's names kept (-g, which
# would add names to a build without them).
find_program(STACKFALL_WASM_OPT wasm-opt REQUIRED)
set(STACKFALL_WASM_OPT_NAMES "")
if(STACKFALL_WEB_LINK_OPTIONS MATCHES "profiling|(^|;| )-g")
  set(STACKFALL_WASM_OPT_NAMES -g)
endif()
add_custom_command(TARGET stackfall_web POST_BUILD
                   COMMAND ${STACKFALL_WASM_OPT} -Oz --converge --always-inline-max-function-size 5
                           ${STACKFALL_WASM_OPT_NAMES} --mvp-features
                           --enable-mutable-globals
                           ${CMAKE_BINARY_DIR}/stackfall.wasm -o ${CMAKE_BINARY_DIR}/stackfall.wasm
                   COMMENT "Optimising stackfall.wasm until it changes no more" VERBATIM)
