// The floor the browser game is compared with (bench/web/measure.mjs): an emscripten program that
// clears its canvas once a frame and tells the page it is ready after the first frame, as the game does.
#include <emscripten.h>

EM_JS(void, frame_drawn, (int frames), {
    var context = Module.canvas.getContext('2d');
    context.fillStyle = '#1c2150';
    context.fillRect(0, 0, Module.canvas.width, Module.canvas.height);
    if (frames == 1) {
        window.stackfall = { script: function() { return ""; }, firstFrameMs: performance.now(), frames: 1 };
        document.body.dataset.stackfall = 'ready';
    } else {
        window.stackfall.frames = frames;
    }
});

static int frames = 0;

static void Frame(void) { frame_drawn(++frames); }

int main(void) {
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}
