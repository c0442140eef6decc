#pragma once

// The browser build compiles the art's and the sound's files for speed (web.cmake), yet some of
// their code runs once and is no faster for it: packing the atlas, the lists of what each task
// draws. Between STACKFALL_BUILT_FOR_SIZE_BEGIN and _END that code is built for size in the browser
// (clang's minsize: fewer bytes to fetch, the same results); elsewhere the marks do nothing. Only
// functions declared between the marks are affected: a template declared before them (a fill's
// rows) keeps its file's optimisation wherever it is used.
#if defined(__EMSCRIPTEN__) && defined(__clang__)
#define STACKFALL_BUILT_FOR_SIZE_BEGIN _Pragma("clang attribute push(__attribute__((minsize)), apply_to = function)")
#define STACKFALL_BUILT_FOR_SIZE_END _Pragma("clang attribute pop")
#else
#define STACKFALL_BUILT_FOR_SIZE_BEGIN
#define STACKFALL_BUILT_FOR_SIZE_END
#endif
