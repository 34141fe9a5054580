#include "engine/backend/sdl/SdlPlatform.h"

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>

#include "engine/backend/sdl/SdlDrawListRenderer.h"
#include "engine/core/Log.h"
#include "engine/render/DrawListBuilder.h"
#include "engine/render/PngFile.h"

namespace engine {

bool SdlPlatform::ConnectDisplay() {
    constexpr Uint32 kSystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
    if (SDL_WasInit(kSystems) == kSystems) return true;
    if (SDL_InitSubSystem(kSystems) != 0) {
        Log::Error("No display for the window (", SDL_GetError(), ")");
        return false;
    }
    // Unless asked for one by name, SDL goes on from a display it cannot reach to a driver that
    // shows nothing (offscreen, dummy): the game would run on in a window that nobody can see.
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((asked && *asked) || (driver != "offscreen" && driver != "dummy")) return true;
    SDL_QuitSubSystem(kSystems);
    Log::Error("No display for the window (none could be reached; SDL's \"", driver,
               "\" driver shows no window)");
    return false;
}

bool SdlPlatform::ShowMessage(const std::string& title, const std::string& text) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), nullptr) == 0)
        return true;
    Log::Warning("The message box cannot be shown: ", SDL_GetError());
    return false;
}

std::unique_ptr<SdlPlatform> SdlPlatform::Open(const SdlWindowOptions& options) {
    if (!ConnectDisplay()) return nullptr;
    // Touch is read from finger events; mouse events SDL makes from touches would count twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Software drawing goes into the window's surface: the display's own framebuffer, not one SDL
    // emulates through OpenGL, which on a software OpenGL costs most of a core by itself.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    std::unique_ptr<SdlPlatform> p(new SdlPlatform());
    p->cap_ = options.drawingCap;
    Uint32 flags = SDL_WINDOW_RESIZABLE | (options.highDpi ? SDL_WINDOW_ALLOW_HIGHDPI : 0);
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    p->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(1, options.width), std::max(1, options.height), flags);
    if (!p->window_) {
        Log::Error("The window cannot be opened (", SDL_GetError(), ")");
        return nullptr;
    }
#if !defined(__EMSCRIPTEN__)
    // Software by default: it redraws and pushes only what changed, where SDL's OpenGL redraws the
    // whole window each frame (measured through llvmpipe on two cores: 16-20 ms of CPU a moving
    // frame at 1920x1080, 40-58 ms at 2560x1600, against 0.3-2 ms); SDL_RENDER_DRIVER chooses another.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
#endif
    p->renderer_ = SDL_CreateRenderer(p->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!p->renderer_) {
        Log::Warning("No GPU renderer (", SDL_GetError(), "): drawing in software");
        p->renderer_ = SDL_CreateRenderer(p->window_, -1, SDL_RENDERER_SOFTWARE);
        p->software_ = true;
    }
    if (!p->renderer_) {
        Log::Error("No renderer for the window (", SDL_GetError(), ")");
        return nullptr;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(p->renderer_, &info) == 0) {
        if (info.flags & SDL_RENDERER_SOFTWARE) {
            // SDL imitates vsync for software with millisecond sleeps; our own pacing is exact.
            SDL_RenderSetVSync(p->renderer_, 0);
            SDL_GetRendererInfo(p->renderer_, &info);
            p->software_ = true;
        }
        p->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        Log::Info("Renderer: ", info.name, p->vsync_ ? " with vsync" : ", paced to 60 fps");
    }
    // Kept-ready pictures need an alpha channel, which a window's own format often lacks; SDL copies
    // ARGB8888 fastest onto the usual XRGB window surfaces.
    p->drawer_ = std::make_unique<SdlDrawListRenderer>(p->renderer_, SDL_PIXELFORMAT_ARGB8888);
    p->UpdateSizes();
    if (p->software_) {
        // A new window's first drawing and present cost several ms of one-time work (the first touch
        // of its framebuffer, the display server's first copy): paid here on the still blank window,
        // while the first frame's pictures decode in the background, not by that frame.
        SDL_RenderClear(p->renderer_);
        SDL_RenderFlush(p->renderer_);
        SDL_RenderPresent(p->renderer_);
    }
    return p;
}

SdlPlatform::~SdlPlatform() {
    drawer_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlPlatform::UpdateSizes() {
    SDL_GetRendererOutputSize(renderer_, &outputSize_.x, &outputSize_.y);
    drawSize_ = software_ ? CappedDrawingSize(outputSize_, cap_) : outputSize_;
    if (drawSize_ == outputSize_) {
        canvas_.reset();
        return;
    }
    if (canvas_) return;  // it takes a new size with the next list
    // Kept-ready pictures need an alpha channel; its layout is the window's usual XRGB, so scaling
    // writes the window's pixels as they come.
    canvas_ = std::make_unique<SdlSoftwareCanvas>(drawSize_.x, drawSize_.y, SDL_PIXELFORMAT_ARGB8888);
    // What the window's own drawer kept ready is for a size no longer drawn.
    drawer_ = std::make_unique<SdlDrawListRenderer>(renderer_, SDL_PIXELFORMAT_ARGB8888);
    pushWhole_ = true;
}

glm::vec2 SdlPlatform::WindowToScreen(float x, float y) const {
    int w = 1, h = 1;
    SDL_GetWindowSize(window_, &w, &h);
    // High-DPI windows have more pixels than window units, a capped drawing fewer.
    float sx = static_cast<float>(drawSize_.x) / static_cast<float>(std::max(w, 1));
    float sy = static_cast<float>(drawSize_.y) / static_cast<float>(std::max(h, 1));
    return {x * sx, static_cast<float>(drawSize_.y) - y * sy};
}

bool SdlPlatform::Apply(const SDL_Event& e, InputSnapshot& input, Changed& changed) {
    auto setHeld = [&](bool held, glm::vec2 at) {
        if (held != held_ && changed.pointer) return false;
        if (held != held_) changed.pointer = true;
        held_ = held;
        pointer_ = at;
        return true;
    };
    switch (e.type) {
        case SDL_QUIT:
            input.quitRequested = true;
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) input.quitRequested = true;
            // Exposed, resized, restored: what the window shows is not known, and a resized
            // window's surface is a new one.
            shown_.reset();
            drawer_->Forget();
            pushWhole_ = true;
            return true;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // The pictures' textures are made (decoded) again as they are drawn.
            shown_.reset();
            drawer_->TexturesLost();
            return true;
        case SDL_KEYDOWN:
            if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                ++input.backPresses;
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                pointer_ = WindowToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
            return setHeld(e.type == SDL_MOUSEBUTTONDOWN,
                           WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // Finger coordinates are 0..1 of the window, y down.
            glm::vec2 at{e.tfinger.x * static_cast<float>(drawSize_.x),
                         (1.0f - e.tfinger.y) * static_cast<float>(drawSize_.y)};
            if (e.type == SDL_FINGERDOWN && !fingerDown_) {
                if (!setHeld(true, at)) return false;
                fingerDown_ = true;
                finger_ = e.tfinger.fingerId;
            } else if (fingerDown_ && e.tfinger.fingerId == finger_) {
                if (e.type == SDL_FINGERUP) {
                    if (!setHeld(false, at)) return false;
                    fingerDown_ = false;
                } else {
                    pointer_ = at;
                }
            } else {
                return ApplyFinger(e, changed);
            }
            return true;
        }
        default:
            return true;
    }
}

bool SdlPlatform::ApplyFinger(const SDL_Event& e, Changed& changed) {
    const glm::vec2 at{e.tfinger.x * static_cast<float>(drawSize_.x),
                       (1.0f - e.tfinger.y) * static_cast<float>(drawSize_.y)};
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const OtherFinger& f) {
        return f.touch == e.tfinger.fingerId && f.sample.held;
    });
    auto changedAlready = [&](int id) {
        return std::find(changed.fingers.begin(), changed.fingers.end(), id) != changed.fingers.end();
    };
    if (e.type == SDL_FINGERDOWN) {
        if (it != fingers_.end()) return true;  // a repeated down
        int id = 1;
        while (std::any_of(fingers_.begin(), fingers_.end(), [&](const OtherFinger& f) { return f.sample.id == id; }))
            ++id;
        if (changedAlready(id)) return false;
        changed.fingers.push_back(id);
        fingers_.push_back({e.tfinger.fingerId, {id, at, true}});
        return true;
    }
    if (it == fingers_.end()) return true;  // a finger we never saw go down
    if (e.type == SDL_FINGERMOTION) {
        it->sample.position = at;
        return true;
    }
    if (changedAlready(it->sample.id)) return false;
    changed.fingers.push_back(it->sample.id);
    it->sample = {it->sample.id, at, false};
    return true;
}

void SdlPlatform::Poll(InputSnapshot& input) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) pending_.push_back(e);
    UpdateSizes();
    input.backPresses = 0;
    input.quitRequested = false;
    // Lifted fingers were reported once; their ids are free again.
    std::erase_if(fingers_, [](const OtherFinger& f) { return !f.sample.held; });
    // A press and its release inside one poll: the release waits for the next frame.
    Changed changed;
    while (!pending_.empty() && Apply(pending_.front(), input, changed)) pending_.pop_front();
    input.pointerHeld = held_;
    input.pointerPosition = pointer_;
    input.fingers.clear();
    for (const OtherFinger& f : fingers_) input.fingers.push_back(f.sample);
    input.screenWidth = drawSize_.x;
    input.screenHeight = drawSize_.y;
}

void SdlPlatform::Resize(int width, int height) {
    SDL_SetWindowSize(window_, std::max(1, width), std::max(1, height));
    UpdateSizes();
    shown_.reset();
    drawer_->Forget();
    pushWhole_ = true;
}

DrawList SdlPlatform::CurrentList() const {
    DrawList list = BuildDrawList();
    list.width = drawSize_.x;
    list.height = drawSize_.y;
    return list;
}

void SdlPlatform::Draw(const DrawList& list) {
    if (canvas_)
        (void)canvas_->Draw(list);  // a canvas that cannot be made is logged; the window shows what it had
    else
        drawer_->Render(list);
}

void SdlPlatform::Present(Runtime&) {
    DrawList list = CurrentList();
    if (shown_ && *shown_ == list && screenshotPath_.empty()) {
        presentedWithVsync_ = false;
        ++unchanged_;
        return;
    }
    Draw(list);
    if (!screenshotPath_.empty()) {
        (void)WritePng(ReadBackBuffer(), screenshotPath_);  // a failure is logged; the frame goes on
        screenshotPath_.clear();
    }
    Push();
    shown_ = std::move(list);
    presentedWithVsync_ = vsync_;
    ++presented_;
}

void SdlPlatform::Push() {
    if (canvas_) {
        if (!PushScaled()) {
            Log::Warning("The window cannot be updated (", SDL_GetError(), "): the next frame is shown whole");
            pushWhole_ = true;
        }
        return;
    }
    if (!software_) {
        SDL_RenderPresent(renderer_);
        return;
    }
    // The software renderer draws into the window's surface, which keeps what it showed: only
    // the areas drawn anew go to the display.
    SDL_RenderFlush(renderer_);
    std::vector<SDL_Rect> rects;
    for (const SdlDrawListRenderer::Area& a : drawer_->TakeDamage()) rects.push_back({a.x, a.y, a.w, a.h});
    if (rects.empty() ||
        SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size())) == 0)
        return;
    Log::Warning("The window cannot be updated (", SDL_GetError(), "): the next frame is drawn in full");
    drawer_->Forget();
}

bool SdlPlatform::PushScaled() {
    SDL_Surface* drawn = canvas_->surface();
    SDL_Surface* screen = SDL_GetWindowSurface(window_);
    std::vector<glm::ivec4> areas = canvas_->TakeDamage();
    if (!drawn || !screen) return false;
    if (pushWhole_) areas = {{0, 0, drawn->w, drawn->h}};
    pushWhole_ = false;
    if (areas.empty()) return true;
    std::vector<SDL_Rect> rects;
    const SDL_PixelFormat& f = *screen->format;
    if (f.BytesPerPixel != 4 || f.Rmask != 0x00ff0000u || f.Gmask != 0x0000ff00u || f.Bmask != 0x000000ffu) {
        // A window of another layout: SDL converts and scales (nearest) the whole picture.
        if (SDL_BlitScaled(drawn, nullptr, screen, nullptr) != 0) return false;
        return SDL_UpdateWindowSurface(window_) == 0;
    }
    scale_.SetSizes({drawn->w, drawn->h}, {screen->w, screen->h});
    if (SDL_LockSurface(drawn) != 0) return false;
    if (SDL_LockSurface(screen) != 0) {
        SDL_UnlockSurface(drawn);
        return false;
    }
    for (const glm::ivec4& a : areas) {
        const glm::ivec4 at = scale_.AreaOf(a);
        if (at.z <= 0 || at.w <= 0) continue;
        scale_.Scale(static_cast<const std::uint32_t*>(drawn->pixels), drawn->pitch / 4,
                     static_cast<std::uint32_t*>(screen->pixels), screen->pitch / 4, at);
        rects.push_back({at.x, at.y, at.z, at.w});
    }
    SDL_UnlockSurface(screen);
    SDL_UnlockSurface(drawn);
    return rects.empty() || SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size())) == 0;
}

void SdlPlatform::Prepare(const std::shared_ptr<Texture2D>& texture) {
    if (canvas_)
        canvas_->Prepare(texture);
    else
        drawer_->Prepare(texture);
}

bool SdlPlatform::PrepareDrawing(const DrawList& list) {
    return canvas_ ? canvas_->PrepareDrawing(list) : drawer_->PrepareDrawing(list);
}

RgbaImage SdlPlatform::RenderFrame() {
    Draw(CurrentList());
    shown_.reset();  // the back buffer now differs from what was presented
    return ReadBackBuffer();
}

bool SdlPlatform::SaveScreenshot(const std::string& path) {
    return WritePng(RenderFrame(), path);
}

RgbaImage SdlPlatform::ReadBackBuffer() const {
    RgbaImage image{outputSize_.x, outputSize_.y, {}};
    if (image.empty()) return {};
    if (canvas_) return ScaledFrame();
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(),
                             image.width * 4) != 0) {
        Log::Error("The frame cannot be read back (", SDL_GetError(), ")");
        return {};
    }
    return image;
}

RgbaImage SdlPlatform::ScaledFrame() const {
    SDL_Surface* drawn = canvas_->surface();
    if (!drawn || SDL_LockSurface(drawn) != 0) return {};
    SdlScaledPresent scale;
    scale.SetSizes({drawn->w, drawn->h}, outputSize_);
    std::vector<std::uint32_t> shown(static_cast<std::size_t>(outputSize_.x) * outputSize_.y);
    scale.Scale(static_cast<const std::uint32_t*>(drawn->pixels), drawn->pitch / 4, shown.data(), outputSize_.x,
                {0, 0, outputSize_.x, outputSize_.y});
    SDL_UnlockSurface(drawn);
    RgbaImage image{outputSize_.x, outputSize_.y, std::vector<std::uint8_t>(shown.size() * 4)};
    // Read as the window's XRGB: every pixel opaque, as a window's read-back is.
    SDL_ConvertPixels(image.width, image.height, SDL_PIXELFORMAT_RGB888, shown.data(), image.width * 4,
                      SDL_PIXELFORMAT_RGBA32, image.pixels.data(), image.width * 4);
    return image;
}

float SdlPlatform::FrameDelta() {
    using Clock = std::chrono::steady_clock;
    constexpr auto kPeriod =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
    const Clock::time_point before = lastFrame_;
    if (before == Clock::time_point{}) {
        lastFrame_ = beat_ = Clock::now();
        return 1.0f / 60.0f;
    }
    if (presentedWithVsync_) {
        beat_ = Clock::now();  // the display set the beat
    } else {
        beat_ += kPeriod;
        const Clock::time_point now = Clock::now();
        if (beat_ + kPeriod < now)
            beat_ = now;  // a frame or more behind: start the beat again rather than rush
        else
            std::this_thread::sleep_until(beat_);
    }
    lastFrame_ = Clock::now();
    const double seconds = std::chrono::duration<double>(lastFrame_ - before).count();
    return std::min(static_cast<float>(seconds), kMaxFrameDelta);
}

}  // namespace engine
