#include "platform/web/WebPainter.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/Engine.h"
#include "platform/ui/UiControls.h"

namespace platform::web {

namespace {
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
    canvas.addEventListener('webglcontextlost', function () { SF.whole = true; SF.band = null; });
    canvas.addEventListener('webglcontextrestored', function () { SF.whole = true; SF.band = null; });
    SF.paints = {whole: 0, partial: 0};
    function shader(type, text) {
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
// `clip`; a partial one clears and draws only within `clip`, the rest of the picture kept. With
// `bandHeight` set, into a framebuffer of our own instead of the canvas, holding the output's rows from
// `bandY` on (the band's, sf_band_put): the canvas's picture stays as it is, and the browser has no
// new picture of the canvas to take in.
EM_JS(void, sf_gl_begin, (int width, int height, int r, int g, int b, int clipX, int clipY, int clipW, int clipH,
                          int whole, int bandY, int bandHeight), {
    var gl = SF.gl;
    var below = 0;  // the output's rows below the framebuffer's first (GL counts rows from the bottom)
    if (bandHeight > 0) {
        var band = SF.band;
        if (!band || band.width != width || band.height != bandHeight) {
            if (band) {
                gl.deleteFramebuffer(band.framebuffer);
                gl.deleteTexture(band.texture);
            }
            band = SF.band = {width: width, height: bandHeight, texture: gl.createTexture(), framebuffer: gl.createFramebuffer()};
            gl.bindTexture(gl.TEXTURE_2D, band.texture);
            gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, width, bandHeight, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
            gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
            gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
            gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
            gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
            gl.bindFramebuffer(gl.FRAMEBUFFER, band.framebuffer);
            gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, band.texture, 0);
        }
        gl.bindFramebuffer(gl.FRAMEBUFFER, band.framebuffer);
        below = height - bandY - bandHeight;
        SF.bandBelow = below;
    }
    gl.viewport(0, -below, width, height);
    gl.uniform2f(SF.size, width, height);
    gl.clearColor(r / 255, g / 255, b / 255, 1);
    if (whole) {
        gl.disable(gl.SCISSOR_TEST);
        gl.clear(gl.COLOR_BUFFER_BIT);
    }
    gl.enable(gl.SCISSOR_TEST);  // nothing (a particle flying off, a text too wide) draws over the bars
    gl.scissor(clipX, height - clipY - clipH - below, clipW, clipH);
    if (!whole) gl.clear(gl.COLOR_BUFFER_BIT);
    if (whole) SF.paints.whole++; else SF.paints.partial++;
});

EM_JS(void, sf_gl_draw, (int texture, const void* vertices, int quads), {
    var gl = SF.gl;
    gl.bindTexture(gl.TEXTURE_2D, SF.textures[texture]);
    gl.bufferData(gl.ARRAY_BUFFER, HEAPU8.subarray(vertices, vertices + quads * 80), gl.STREAM_DRAW);
    gl.drawElements(gl.TRIANGLES, quads * 6, gl.UNSIGNED_SHORT, 0);
});

// The band: a small canvas of our own (2D) over the game's canvas, showing the output pixels
// `band` (x, y, width, height) of the game's picture in the place where the canvas shows them. A
// browser that composites in software reads the whole canvas back after every picture drawn on it
// (about 10 MB on a phone's screen); a title step drawn through the band reads back only the band.
// sf_band_put copies the output pixels `x`, `y`, `w`, `h` from the band's framebuffer (drawn by
// sf_gl_begin with the band's rows) into the band, and draws to the canvas again from then on.
EM_JS(void, sf_band_put, (int outputHeight, int bandX, int bandY, int bandW, int bandH, int x, int y, int w, int h), {
    var gl = SF.gl;
    var canvas = Module['canvas'];
    var view = SF.bandView;
    if (!view) {
        var element = document.createElement('canvas');
        element.setAttribute('aria-hidden', 'true');
        element.style.position = 'fixed';
        element.style.pointerEvents = 'none';
        element.style.margin = '0';
        element.style.padding = '0';
        element.style.border = '0';
        view = SF.bandView = {element: element, context: null, rect: null, box: ""};
    }
    var element = view.element;
    if (!view.rect || view.rect[0] != bandX || view.rect[1] != bandY || view.rect[2] != bandW || view.rect[3] != bandH) {
        element.width = bandW;
        element.height = bandH;
        view.context = element.getContext('2d', {alpha: false});
        view.rect = [bandX, bandY, bandW, bandH];
        view.box = "";
    }
    if (element.parentNode !== canvas.parentNode || element.previousSibling !== canvas) {
        canvas.parentNode.insertBefore(element, canvas.nextSibling);
    }
    // The band's place: the canvas's box, in the page's pixels, at the band's pixels of the canvas.
    var box = canvas.getBoundingClientRect();
    var across = box.width / canvas.width, down = box.height / canvas.height;
    var place = (box.left + bandX * across) + 'px,' + (box.top + bandY * down) + 'px,' + (bandW * across) + 'px,' +
                (bandH * down) + 'px';
    if (place != view.box) {
        var parts = place.split(',');
        element.style.left = parts[0];
        element.style.top = parts[1];
        element.style.width = parts[2];
        element.style.height = parts[3];
        view.box = place;
    }
    var pixels = new Uint8Array(w * h * 4);
    gl.readPixels(x, outputHeight - y - h - SF.bandBelow, w, h, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
    gl.bindFramebuffer(gl.FRAMEBUFFER, null);
    var image = view.context.createImageData(w, h);
    var rows = image.data, row = w * 4;
    for (var r = 0; r < h; r++) rows.set(pixels.subarray((h - 1 - r) * row, (h - r) * row), r * row);
    for (var a = 3; a < rows.length; a += 4) rows[a] = 255;
    view.context.putImageData(image, x - bandX, y - bandY);
    element.style.display = 'block';
});

EM_JS(void, sf_band_hide, (), {
    if (SF.bandView) SF.bandView.element.style.display = 'none';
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
        var x = align == 0 ? 0 : align == 2 ? width - lines.widths[j] : (width - lines.widths[j]) / 2;
        context.fillText(lines.texts[j], x, j * lines.lineHeight + lines.ascent);
    }
    var handle = SF.textures.indexOf(null);
    if (handle < 0) handle = SF.textures.length;
    SF.textures[handle] = SF.texture(canvas, width, height);
    return handle;
});

EM_JS(void, sf_text_free, (int handle), {
    SF.gl.deleteTexture(SF.textures[handle]);
    SF.textures[handle] = null;
});

std::uint32_t Packed(Color c) {
    return static_cast<std::uint32_t>(c.r) | (static_cast<std::uint32_t>(c.g) << 8) |
           (static_cast<std::uint32_t>(c.b) << 16) | (static_cast<std::uint32_t>(c.a) << 24);
}

bool Within(const PixelRect& inner, const PixelRect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

int AlignCode(TextAlign align) {
    switch (align) {
        case TextAlign::Left: return 0;
        case TextAlign::Right: return 2;
        case TextAlign::Centre: break;
    }
    return 1;
}
}  // namespace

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

WebPainter::WebPainter(const SpriteAtlas& atlas, Color bars)
    : atlas_(atlas),
      bars_(bars),
      atlasWidth_(static_cast<float>(atlas.pixels.width)),
      atlasHeight_(static_cast<float>(atlas.pixels.height)) {}

WebPainter::~WebPainter() {
    texts_.ForEach(FreeText);
}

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

void WebPainter::Submit(int texture) {
    if (!vertices_.empty()) sf_gl_draw(batchTexture_, vertices_.data(), static_cast<int>(vertices_.size() / 4));
    vertices_.clear();
    batchTexture_ = texture;
}

const WebPainter::Text* WebPainter::TextFor(const DrawItem& item, const CanvasMapping& mapping, PaintedItem& look) {
    const TextLabel& label = *item.label;
    if (label.Text().empty()) return nullptr;
    const PixelRect box = ToPixels(mapping, item.dst);
    const int pixelSize = std::max(1, static_cast<int>(std::lround(label.fontSize * mapping.scale)));
    const int wrapWidth = label.wrap ? std::max(box.w, 1) : 0;
    TextKey key{label.Text(), pixelSize, label.bold, wrapWidth, AlignCode(label.align)};
    look.text = label.Text();
    look.textPixels = pixelSize;
    look.bold = label.bold;
    look.wrapWidth = wrapWidth;
    look.align = AlignCode(label.align);
    if (const Text* kept = texts_.Find(key)) return kept;
    int size[2] = {0, 0};
    Text made;
    made.handle = sf_text_make(label.Text().c_str(), pixelSize, label.bold ? 1 : 0, wrapWidth, AlignCode(label.align), size);
    made.width = size[0];
    made.height = size[1];
    return &texts_.Keep(std::move(key), made);
}

void WebPainter::DrawPiecesOf(AtlasPieces* pieces) { pieces_ = pieces; }

bool WebPainter::DrawMore() {
    if (pieces_ == nullptr) return false;
    drawn_.clear();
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
        const int x0 = std::max(0, sprite->x - 1), y0 = std::max(0, sprite->y - 1);
        const int x1 = std::min(pixels.width, sprite->x + sprite->w + 1);
        const int y1 = std::min(pixels.height, sprite->y + sprite->h + 1);
        if (x1 > x0 && y1 > y0) sf_gl_update(pixels.rgba.data(), pixels.width, x0, y0, x1 - x0, y1 - y0);
    }
    if (!sprites.empty()) atlasChanged_ = true;  // the sprites beside them may sample their gutters
    if (!sprites.empty() && pieces_->Complete()) pieces_->ReleasePixels();
}

void WebPainter::Paint(const DrawList& list, const CanvasMapping& mapping, int outputWidth, int outputHeight,
                       float canvasHeight, bool whole) {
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
    outputWidth_ = outputWidth;
    outputHeight_ = outputHeight;
    PixelRect area = canvas;
    if (kept) {
        const std::optional<PixelRect> changed = ChangedArea(painted_, now_);
        area = changed ? Intersection(*changed, canvas) : PixelRect{};
        if (2.0 * area.w * area.h > 1.0 * canvas.w * canvas.h) area = canvas;
    }
    const bool redrawWhole = !kept || (area.x == canvas.x && area.y == canvas.y && area.w == canvas.w && area.h == canvas.h);
    if (redrawWhole) {
        ShowBand({});
        lastRows_ = {};
        Draw(area, Target::CanvasWhole);
    } else if (!IsEmpty(area)) {
        // The rows that changed, across the canvas: once they change again (the title's next step)
        // and are few, they are drawn through the band from then on, until something outside them
        // changes, when the canvas gets the band's part of the picture back.
        const PixelRect rows{canvas.x, area.y, canvas.w, area.h};
        if (!IsEmpty(band_) && Within(area, band_)) {
            Draw(area, Target::Band);
        } else if (IsEmpty(band_) && Within(area, lastRows_) && 4 * lastRows_.h <= canvas.h) {
            ShowBand(lastRows_);
            Draw(band_, Target::Band);
        } else {
            const PixelRect redraw = Union(area, band_);
            ShowBand({});
            Draw(redraw, Target::Canvas);
        }
        lastRows_ = rows;
    }
    painted_.swap(now_);
    canvas_ = canvas;
    atlasChanged_ = false;
    EndFrame();
}

// Clears `area` and draws the items that reach into it: on the canvas (all of it, bars and all, for
// a whole picture) or through the band.
void WebPainter::Draw(const PixelRect& area, Target target) {
    const bool whole = target == Target::CanvasWhole;
    const bool band = target == Target::Band;
    sf_gl_begin(outputWidth_, outputHeight_, bars_.r, bars_.g, bars_.b, area.x, area.y, area.w, area.h, whole ? 1 : 0,
                band ? band_.y : 0, band ? band_.h : 0);
    vertices_.clear();
    batchTexture_ = 0;
    for (std::size_t i = 0; i < now_.size(); ++i) {
        const auto [from, to] = spans_[i];
        if (from == to || (!whole && IsEmpty(Intersection(now_[i].covers, area)))) continue;
        if (now_[i].texture != batchTexture_) Submit(now_[i].texture);
        for (std::size_t q = from; q < to; ++q) {
            vertices_.insert(vertices_.end(), frame_.begin() + static_cast<std::ptrdiff_t>(q * 4),
                             frame_.begin() + static_cast<std::ptrdiff_t>(q * 4 + 4));
            if (vertices_.size() / 4 >= kMostQuadsPerDraw) Submit(batchTexture_);
        }
    }
    Submit(0);
    if (band) {
        sf_band_put(outputHeight_, band_.x, band_.y, band_.w, band_.h, area.x, area.y, area.w, area.h);
    }
}

void WebPainter::ShowBand(const PixelRect& band) {
    if (IsEmpty(band) && !IsEmpty(band_)) sf_band_hide();
    band_ = band;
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
                look.place = PixelRect{TextStartX(box, text->width, item.label->align), TextStartY(box, text->height),
                                       text->width, text->height};
                AddQuad(look.place, 0.0f, 0.0f, 1.0f, 1.0f, item.tint, look);
            }
        }
        spans_.emplace_back(from, frame_.size() / 4);
        now_.push_back(std::move(look));
    }
}

void WebPainter::FreeText(Text& text) {
    if (text.handle >= 0) sf_text_free(text.handle);
}

void WebPainter::EndFrame() { texts_.EndFrame(FreeText); }

}  // namespace platform::web
