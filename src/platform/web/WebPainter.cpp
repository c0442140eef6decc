/*
 * Turns a draw list into textured quads and sends them to WebGL through small JavaScript functions
 * that share the SF object with each other. Create has to come first, since it opens the context
 * and puts the atlas at slot 0 of SF.textures, the table whose indices serve as texture handles in
 * the C++ code. Paint uploads the atlas pieces a frame needs, has LayOut record quads and a
 * description of each item, compares these descriptions with the previous frame's, and gathers the
 * quads touching the changed area into draw calls. Text textures are made during layout and handed
 * back after drawing.
 */
#include "platform/web/WebPainter.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/Engine.h"
#include "platform/ui/UiControls.h"

namespace platform::web {

namespace {
// Must not exceed `quads` in sf_gl_open, or a full batch would read past the end of the index
// buffer. With four vertices a quad the highest index is 16383 * 4 - 1 = 65531, which still fits
// in 16 bits.
constexpr std::size_t kMostQuadsPerDraw = 16383;  // the index buffer's 16-bit indices reach this far

// The context, the one shader (position in output pixels, texture coordinates, colour; the texel
// times the colour), a vertex buffer refilled per draw, a fixed index buffer of quads, the atlas as
// texture 0. The bars' colour is the clear colour.
EM_JS(int, sf_gl_open, (const std::uint8_t* rgba, int width, int height), {
    var canvas = Module['canvas'];
    var gl = canvas && canvas.getContext('webgl', {alpha: false, antialias: false, depth: false, stencil: false,
                                                   premultipliedAlpha: false, preserveDrawingBuffer: true});
    if (!gl) return 0;
    // The picture stays on the canvas between frames (a frame redraws only what changed), except
    // when the context is lost: the next frame is drawn whole.
    SF.whole = false;
    canvas.addEventListener('webglcontextlost', function () { SF.whole = true; });
    canvas.addEventListener('webglcontextrestored', function () { SF.whole = true; });
    SF.paints = {whole: 0, partial: 0};
    function shader(type, text) {
        // A compile error is not reported here: it makes the link fail, and sf_gl_open then
        // returns 0.
        var s = gl.createShader(type);
        gl.shaderSource(s, text);
        gl.compileShader(s);
        return s;
    }
    var program = gl.createProgram();
    gl.attachShader(program, shader(gl.VERTEX_SHADER,
        'attribute vec2 p;attribute vec2 t;attribute vec4 c;uniform vec2 s;varying vec2 v;varying vec4 k;' +
        'void main(){v=t;k=c;gl_Position=vec4(p.x*2.0/s.x-1.0,1.0-p.y*2.0/s.y,0.0,1.0);}'));
    gl.attachShader(program, shader(gl.FRAGMENT_SHADER,
        '#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\n#else\nprecision mediump float;\n#endif\n' +
        'uniform sampler2D u;varying vec2 v;varying vec4 k;void main(){gl_FragColor=texture2D(u,v)*k;}'));
    gl.bindAttribLocation(program, 0, 'p');
    gl.bindAttribLocation(program, 1, 't');
    gl.bindAttribLocation(program, 2, 'c');
    gl.linkProgram(program);
    if (!gl.getProgramParameter(program, gl.LINK_STATUS)) return 0;
    gl.useProgram(program);
    SF.size = gl.getUniformLocation(program, 's');
    gl.uniform1i(gl.getUniformLocation(program, 'u'), 0);
    gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
    gl.enableVertexAttribArray(0);
    gl.enableVertexAttribArray(1);
    gl.enableVertexAttribArray(2);
    gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 20, 0);
    gl.vertexAttribPointer(1, 2, gl.FLOAT, false, 20, 8);
    gl.vertexAttribPointer(2, 4, gl.UNSIGNED_BYTE, true, 20, 16);
    var quads = 16383;
    var indices = new Uint16Array(quads * 6);
    for (var q = 0; q < quads; q++) {
        // Two triangles share the diagonal from top right to bottom left: quad 1 gives 4, 5, 6 and
        // 6, 5, 7. This relies on the corner order in which AddQuad writes its vertices.
        indices.set([q * 4, q * 4 + 1, q * 4 + 2, q * 4 + 2, q * 4 + 1, q * 4 + 3], q * 6);
    }
    gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, gl.createBuffer());
    gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, indices, gl.STATIC_DRAW);
    gl.enable(gl.BLEND);
    gl.blendFuncSeparate(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA, gl.ONE, gl.ONE_MINUS_SRC_ALPHA);
    gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
    gl.pixelStorei(gl.UNPACK_ALIGNMENT, 1);
    SF.gl = gl;
    SF.textures = [SF.texture(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height)];
    return 1;
});

// Replaces a rectangle of the atlas texture with the same rectangle of the atlas's pixels.
EM_JS(void, sf_gl_update, (const std::uint8_t* rgba, int atlasWidth, int x, int y, int width, int height), {
    var gl = SF.gl;
    var rect = new Uint8Array(width * height * 4);
    for (var row = 0; row < height; row++) {
        // WebGL 1 cannot skip the rest of an atlas row while uploading, so the rows are first
        // packed tightly into `rect`. `from` is a byte address: in an atlas 1024 wide, x = 10 and
        // y = 2 start (2 * 1024 + 10) * 4 = 8232 bytes in.
        var from = rgba + ((y + row) * atlasWidth + x) * 4;
        rect.set(HEAPU8.subarray(from, from + width * 4), row * width * 4);
    }
    gl.bindTexture(gl.TEXTURE_2D, SF.textures[0]);
    gl.texSubImage2D(gl.TEXTURE_2D, 0, x, y, width, height, gl.RGBA, gl.UNSIGNED_BYTE, rect);
});

// True once (then false until it happens again) when the canvas's picture may be gone: the context
// lost or restored since the last call.
EM_JS(int, sf_gl_take_whole, (), {
    var whole = SF.whole || SF.gl.isContextLost();
    SF.whole = false;
    return whole ? 1 : 0;
});

// A whole frame clears the whole output (the bars too) and draws within the canvas's rectangle
// `clip`; a partial one clears and draws only within `clip`, the rest of the picture kept.
EM_JS(void, sf_gl_begin, (int width, int height, int r, int g, int b, int clipX, int clipY, int clipW, int clipH,
                          int whole), {
    var gl = SF.gl;
    gl.viewport(0, 0, width, height);
    gl.uniform2f(SF.size, width, height);
    gl.clearColor(r / 255, g / 255, b / 255, 1);
    if (whole) {
        // Clearing obeys the scissor, and the one set by the previous frame is still on; left
        // enabled, it would keep the clear from reaching the bars.
        gl.disable(gl.SCISSOR_TEST);
        gl.clear(gl.COLOR_BUFFER_BIT);
    }
    gl.enable(gl.SCISSOR_TEST);  // nothing (a particle flying off, a text too wide) draws over the bars
    gl.scissor(clipX, height - clipY - clipH, clipW, clipH);
    if (!whole) gl.clear(gl.COLOR_BUFFER_BIT);
    if (whole) SF.paints.whole++; else SF.paints.partial++;
});

// A quad is 80 bytes: four vertices of 20, laid out as two floats of position, two of texture
// coordinates and four colour bytes. That is the Vertex struct and the attribute offsets of
// sf_gl_open, so the three change together. The vertex and index buffers bound there stay bound.
EM_JS(void, sf_gl_draw, (int texture, const void* vertices, int quads), {
    var gl = SF.gl;
    gl.bindTexture(gl.TEXTURE_2D, SF.textures[texture]);
    gl.bufferData(gl.ARRAY_BUFFER, HEAPU8.subarray(vertices, vertices + quads * 80), gl.STREAM_DRAW);
    gl.drawElements(gl.TRIANGLES, quads * 6, gl.UNSIGNED_SHORT, 0);
});

// A text in white on a transparent canvas of its own size, as its own texture; its handle, or -1
// for a text with nothing to draw. `size` receives the width and height in pixels.
EM_JS(int, sf_text_make, (const char* text, int pixels, int bold, int wrapWidth, int align, int* size), {
    var lines = SF.layOut(UTF8ToString(text), pixels, bold, wrapWidth);
    var width = 0;
    for (var i = 0; i < lines.widths.length; i++) width = Math.max(width, lines.widths[i]);
    width = Math.ceil(width);
    var height = lines.lineHeight * lines.texts.length;
    HEAP32[size >> 2] = width;
    HEAP32[(size >> 2) + 1] = height;
    if (width <= 0 || height <= 0) return -1;
    var canvas = SF.textCanvas;
    canvas.width = width;
    canvas.height = height;
    var context = canvas.getContext('2d');
    context.font = lines.font;
    context.fillStyle = '#fff';
    context.textBaseline = 'alphabetic';
    for (var j = 0; j < lines.texts.length; j++) {
        // Each line is aligned within the widest one: in a texture 100 wide, a line of 60 starts
        // at 0 on the left, 40 on the right and 20 centred.
        var x = align == 0 ? 0 : align == 2 ? width - lines.widths[j] : (width - lines.widths[j]) / 2;
        context.fillText(lines.texts[j], x, j * lines.lineHeight + lines.ascent);
    }
    var handle = SF.textures.indexOf(null);
    if (handle < 0) handle = SF.textures.length;
    SF.textures[handle] = SF.texture(canvas, width, height);
    return handle;
});

// The slot is set to null and not removed, so the other handles keep their meaning; sf_text_make
// fills the first null slot before it lengthens the table. A handle can therefore come back later
// for a different text.
EM_JS(void, sf_text_free, (int handle), {
    SF.gl.deleteTexture(SF.textures[handle]);
    SF.textures[handle] = null;
});

// Red goes in the lowest byte, so that on little-endian WebAssembly memory the bytes lie as R, G,
// B, A, the order the colour attribute reads. Red 255, green 128, blue 0, alpha 255 pack to
// 0xFF0080FF.
std::uint32_t Packed(Color c) {
    return static_cast<std::uint32_t>(c.r) | (static_cast<std::uint32_t>(c.g) << 8) |
           (static_cast<std::uint32_t>(c.b) << 16) | (static_cast<std::uint32_t>(c.a) << 24);
}

// The numbers are those sf_text_make tests for: 0 left, 2 right, anything else centred.
int AlignCode(TextAlign align) {
    switch (align) {
        case TextAlign::Left: return 0;
        case TextAlign::Right: return 2;
        case TextAlign::Centre: break;
    }
    return 1;
}
}  // namespace

// The pixels are checked before their address goes to JavaScript. A result of 0 from sf_gl_open
// covers both a missing context and a shader program that did not link, so both end in the same
// error text.
std::unique_ptr<WebPainter> WebPainter::Create(const SpriteAtlas& atlas, SpriteId barSprite, std::string& error) {
    if (!atlas.pixels.HasPixels()) {
        error = "the sprite sheet has no pixels";
        return nullptr;
    }
    if (sf_gl_open(atlas.pixels.rgba.data(), atlas.pixels.width, atlas.pixels.height) == 0) {
        error = "this browser gives the page no WebGL";
        return nullptr;
    }
    return std::unique_ptr<WebPainter>(new WebPainter(atlas, BarColour(atlas, barSprite)));
}

// The atlas is held by reference and must outlive the painter, as layout looks up sprites in it at
// each frame. Its size is copied for the texture coordinates, which are still needed once the
// pixels are released.
WebPainter::WebPainter(const SpriteAtlas& atlas, Color bars)
    : atlas_(atlas),
      bars_(bars),
      atlasWidth_(static_cast<float>(atlas.pixels.width)),
      atlasHeight_(static_cast<float>(atlas.pixels.height)) {}

// A Text holds only a handle, so destroying the cache alone would leave the browser's textures
// allocated.
WebPainter::~WebPainter() {
    texts_.ForEach(FreeText);
}

// Appends the corners top left, top right, bottom left, bottom right, as the index buffer expects,
// and widens the item's `covers`, by which Paint later decides whether the item touches the
// redrawn area. A dst at 10, 20 of size 30 by 40 spans x 10 to 40 and y 20 to 60.
void WebPainter::AddQuad(const PixelRect& dst, float u0, float v0, float u1, float v1, Color tint, PaintedItem& look) {
    const std::uint32_t rgba = Packed(tint);
    look.covers = Union(look.covers, dst);
    const float x0 = static_cast<float>(dst.x);
    const float y0 = static_cast<float>(dst.y);
    const float x1 = static_cast<float>(dst.x + dst.w);
    const float y1 = static_cast<float>(dst.y + dst.h);
    frame_.push_back({x0, y0, u0, v0, rgba});
    frame_.push_back({x1, y0, u1, v0, rgba});
    frame_.push_back({x0, y1, u0, v1, rgba});
    frame_.push_back({x1, y1, u1, v1, rgba});
}

// Draws what was gathered with the old texture and only then switches to the new one; with nothing
// gathered it just switches.
void WebPainter::Submit(int texture) {
    if (!vertices_.empty()) sf_gl_draw(batchTexture_, vertices_.data(), static_cast<int>(vertices_.size() / 4));
    vertices_.clear();
    batchTexture_ = texture;
}

// Finds or makes the texture of a label, and describes the text in `look` for the comparison with
// the last frame. Returns nullptr for an empty label. The size is in output pixels: font size 20
// at scale 1.5 gives 30, and never less than 1. A wrap width of 0 stands for a label that does not
// wrap.
const WebPainter::Text* WebPainter::TextFor(const DrawItem& item, const CanvasMapping& mapping, PaintedItem& look) {
    const TextLabel& label = *item.label;
    if (label.Text().empty()) return nullptr;
    const PixelRect box = ToPixels(mapping, item.dst);
    const int pixelSize = std::max(1, static_cast<int>(std::lround(label.fontSize * mapping.scale)));
    const int wrapWidth = label.wrap ? std::max(box.w, 1) : 0;
    TextKey key{label.Text(), pixelSize, label.bold, wrapWidth, AlignCode(label.align)};
    // Filled in before the cache is searched, so that a text found there is described as fully as
    // a new one. The handle alone would not do, because a freed one is reused.
    look.text = label.Text();
    look.textPixels = pixelSize;
    look.bold = label.bold;
    look.wrapWidth = wrapWidth;
    look.align = AlignCode(label.align);
    // The key leaves out the tint: the texture is white and coloured by its vertices, so a text
    // changing colour keeps its texture.
    if (const Text* kept = texts_.Find(key)) return kept;
    int size[2] = {0, 0};
    Text made;
    // `size` is written even when the answer is -1. Such a text is kept too, which spares laying
    // it out again at the next frame.
    made.handle = sf_text_make(label.Text().c_str(), pixelSize, label.bold ? 1 : 0, wrapWidth, AlignCode(label.align), size);
    made.width = size[0];
    made.height = size[1];
    return &texts_.Keep(std::move(key), made);
}

void WebPainter::DrawPiecesOf(AtlasPieces* pieces) { pieces_ = pieces; }

bool WebPainter::DrawMore() {
    if (pieces_ == nullptr) return false;
    drawn_.clear();
    // The sprites drawn into the atlas's pixels are not on the texture until Upload has run.
    const bool drew = pieces_->DrawNext(drawn_);
    Upload(drawn_);
    return drew;
}

// Each sprite with the transparent gutter around it (its colour bleeds into it).
void WebPainter::Upload(const std::vector<SpriteId>& sprites) {
    const Bitmap& pixels = atlas_.pixels;
    for (const SpriteId id : sprites) {
        const AtlasSprite* sprite = atlas_.Get(id);
        if (sprite == nullptr || !pixels.HasPixels()) continue;
        // One pixel more on each side, cut at the atlas's edges: a 16 by 16 sprite at 0, 8 uploads
        // x 0 to 17 and y 7 to 25.
        const int x0 = std::max(0, sprite->x - 1), y0 = std::max(0, sprite->y - 1);
        const int x1 = std::min(pixels.width, sprite->x + sprite->w + 1);
        const int y1 = std::min(pixels.height, sprite->y + sprite->h + 1);
        if (x1 > x0 && y1 > y0) sf_gl_update(pixels.rgba.data(), pixels.width, x0, y0, x1 - x0, y1 - y0);
    }
    if (!sprites.empty()) atlasChanged_ = true;  // the sprites beside them may sample their gutters
    // The pixels go only after the loop above has uploaded the last sprites from them. `pieces_`
    // is set whenever the list is not empty, since both callers fill it from there.
    if (!sprites.empty() && pieces_->Complete()) pieces_->ReleasePixels();
}

void WebPainter::Paint(const DrawList& list, const CanvasMapping& mapping, int outputWidth, int outputHeight,
                       float canvasHeight, bool whole) {
    // Before layout and comparison, because an upload sets atlasChanged_ and so makes this very
    // frame a whole one.
    if (pieces_ != nullptr && !pieces_->Complete()) {
        drawn_.clear();
        pieces_->DrawFor(list, drawn_);
        Upload(drawn_);
    }
    const PixelRect canvas = ToPixels(mapping, Rect{0.0f, 0.0f, Engine::kCanvasWidth, canvasHeight});
    LayOut(list, mapping);

    // What differs from the last frame's picture, when that picture is still on the canvas at the same
    // size and every sprite is as it was drawn; the whole canvas when most of it changed.
    const bool kept = sf_gl_take_whole() == 0 && !whole && !atlasChanged_ && outputWidth == outputWidth_ &&
                      outputHeight == outputHeight_ && canvas.x == canvas_.x && canvas.y == canvas_.y &&
                      canvas.w == canvas_.w && canvas.h == canvas_.h;
    PixelRect area = canvas;
    if (kept) {
        const std::optional<PixelRect> changed = ChangedArea(painted_, now_);
        // No change leaves an empty area. Items may reach beyond the canvas, and the bars are not
        // part of a partial redraw, hence the intersection.
        area = changed ? Intersection(*changed, canvas) : PixelRect{};
        // More than half counts as most: on a canvas of 1000 by 800, an area of 700 by 600 doubles
        // to 840000, above 800000, and the whole canvas is drawn. The leading floating-point
        // factors keep the products from overflowing an int.
        if (2.0 * area.w * area.h > 1.0 * canvas.w * canvas.h) area = canvas;
    }
    const bool redrawWhole = !kept || (area.x == canvas.x && area.y == canvas.y && area.w == canvas.w && area.h == canvas.h);
    if (redrawWhole || !IsEmpty(area)) {
        sf_gl_begin(outputWidth, outputHeight, bars_.r, bars_.g, bars_.b, area.x, area.y, area.w, area.h, redrawWhole ? 1 : 0);
        vertices_.clear();
        batchTexture_ = 0;
        for (std::size_t i = 0; i < now_.size(); ++i) {
            const auto [from, to] = spans_[i];
            // Unchanged items that touch the area are drawn too, since it was cleared beneath
            // them. They are drawn with all their quads, in list order so that blending stays
            // right, and the scissor cuts off what lies outside.
            if (from == to || (!redrawWhole && IsEmpty(Intersection(now_[i].covers, area)))) continue;
            if (now_[i].texture != batchTexture_) Submit(now_[i].texture);
            for (std::size_t q = from; q < to; ++q) {
                vertices_.insert(vertices_.end(), frame_.begin() + static_cast<std::ptrdiff_t>(q * 4),
                                 frame_.begin() + static_cast<std::ptrdiff_t>(q * 4 + 4));
                // A full batch is sent and gathering goes on with the same texture.
                if (vertices_.size() / 4 >= kMostQuadsPerDraw) Submit(batchTexture_);
            }
        }
        Submit(0);
    }
    // Done even when nothing was drawn, as the descriptions then still match the canvas. The old
    // list lands in now_, where the next LayOut clears it.
    painted_.swap(now_);
    outputWidth_ = outputWidth;
    outputHeight_ = outputHeight;
    canvas_ = canvas;
    // Cleared only here, so an upload made by DrawMore between two frames still counts at the next
    // Paint.
    atlasChanged_ = false;
    // Comes after the drawing, which still uses the text textures that may be freed now.
    EndFrame();
}

// Each item's quads (none for an item that draws nothing) and what decides its pixels.
void WebPainter::LayOut(const DrawList& list, const CanvasMapping& mapping) {
    now_.clear();
    spans_.clear();
    frame_.clear();
    for (const DrawItem& item : list) {
        PaintedItem look;
        look.tint = item.tint;
        const std::size_t from = frame_.size() / 4;
        if (item.tint.a != 0 && item.kind == DrawItem::Kind::Sprite) {
            if (const AtlasSprite* sprite = atlas_.Get(item.sprite)) {
                look.sprite = static_cast<int>(item.sprite);
                look.place = ToPixels(mapping, item.dst);
                quads_.clear();
                AppendSpriteQuads(*sprite, look.place, mapping.scale, quads_);
                for (const SpriteQuad& quad : quads_) {
                    // Texture coordinates are fractions of the atlas: a source x of 256 in a width
                    // of 1024 becomes 0.25.
                    AddQuad(quad.dst, static_cast<float>(quad.src.x) / atlasWidth_,
                            static_cast<float>(quad.src.y) / atlasHeight_,
                            static_cast<float>(quad.src.x + quad.src.w) / atlasWidth_,
                            static_cast<float>(quad.src.y + quad.src.h) / atlasHeight_, item.tint, look);
                }
            }
        } else if (item.tint.a != 0 && item.label != nullptr) {
            const Text* text = TextFor(item, mapping, look);
            if (text != nullptr && text->handle >= 0) {
                const PixelRect box = ToPixels(mapping, item.dst);
                look.texture = text->handle;
                // The quad has exactly the texture's size, not the box's, so the text is placed
                // within its box and not stretched to it.
                look.place = PixelRect{TextStartX(box, text->width, item.label->align), TextStartY(box, text->height),
                                       text->width, text->height};
                AddQuad(look.place, 0.0f, 0.0f, 1.0f, 1.0f, item.tint, look);
            }
        }
        // Added for an item without quads as well (from equals to), because Paint uses one index
        // for spans_ and now_. The numbers count quads, not vertices, and `to` is one past the
        // last.
        spans_.emplace_back(from, frame_.size() / 4);
        now_.push_back(std::move(look));
    }
}

// A text with nothing to draw has the handle -1 and no texture to delete.
void WebPainter::FreeText(Text& text) {
    if (text.handle >= 0) sf_text_free(text.handle);
}

void WebPainter::EndFrame() { texts_.EndFrame(FreeText); }

}  // namespace platform::web
