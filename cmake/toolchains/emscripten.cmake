# WebAssembly with Debian's emscripten: its own toolchain description, plus
# what this project's sources need from that release. The test programs run
# under node.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# The libc++ of this emscripten release has no std::bit_cast yet; its clang
# has the builtin behind it, and the header below supplies the function.
set(CMAKE_CXX_FLAGS_INIT "-include ${CMAKE_CURRENT_LIST_DIR}/../emscripten/bit_compat.h")

# Calculate turns any exception on its way into the input message, and the
# tests catch them: emscripten leaves catching out unless asked, compiling
# and linking alike.
string(APPEND CMAKE_CXX_FLAGS_INIT " -fexceptions")

# The accuracy tool's tests hold more than the default 16 MiB heap.
# A page cannot fetch a separate .wasm from a file:// folder, and node 20's
# fetch rejects a path: every program carries its module inside its script.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions -sALLOW_MEMORY_GROWTH=1 -sSINGLE_FILE=1")

# emcc runs its JavaScript optimiser under node when it links, and that needs
# Debian's node modules (acorn), which node finds only through NODE_PATH. The
# link step sets it, so that the build folder builds from any shell, with or
# without the preset's environment.
set(OHMVIST_NODE_PATH /usr/share/nodejs CACHE PATH "Where node finds the modules emscripten's tools need (acorn)")
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${OHMVIST_NODE_PATH})
