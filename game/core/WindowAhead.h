// WindowAhead: what opening a window takes, made ready while another screen shows, so that the frame
// that opens it has little more to do than clone it. Over the frames after it is made: the bundles
// of its template (and their dependencies) are read and checked on worker threads, the pictures the
// template names (and those the caller adds) are decoded there, handed one a frame to the platform to upload, the template is
// read, and in a window its first drawing is made ready a few milliseconds a frame (and kept ready
// while it waits: a ready copy not asked for in two seconds is let go by the renderer).
//
//   _ahead = std::make_unique<WindowAhead>("UI/Remote/Prefabs/UIDuck/UIDuck");
//   ...
//   _ahead->Taken();   // the window opens now: what it takes stays, as any load's does
//   UIManager::Instance().OpenWindow("UIDuck");
//   _ahead.reset();
//
// Letting it go without Taken (the child chose something else) removes its template from the
// resource cache and gives back at once the bundles it brought in, so a window that never opens
// keeps nothing in memory. A template already in the resource cache is taken as it is. A bundle
// that cannot be read (missing, damaged) is left alone here: the window's own opening reports it
// on its frame, as it does without this.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {
class Template;
}

class WindowAhead {
public:
    // `pictures`: resource paths of pictures the window shows beyond those its template names;
    // `folders`: resource folders whose bundles it reads as it opens (its voices), brought in too;
    // `held`: what the window opens with, drawn ahead, kept as long as this is.
    explicit WindowAhead(std::string templatePath, std::vector<std::string> pictures = {},
                         std::vector<std::string> folders = {}, std::shared_ptr<const void> held = {});
    ~WindowAhead();
    WindowAhead(const WindowAhead&) = delete;
    WindowAhead& operator=(const WindowAhead&) = delete;

    // The resource path it was made for ("UI/Remote/Prefabs/UIDuck/UIDuck").
    const std::string& TemplatePath() const;
    // Its bundles, pictures and template are in memory (its drawing may still be on its way).
    bool Loaded() const;
    // Stops the work, leaving what is ready where the window's opening finds it; the bundles it
    // brought in are given back 20 seconds later, as any load's are.
    void Taken();

    // The sprite paths a template text names ("sprite" members and "sprites" lists), sorted, once each.
    static std::vector<std::string> SpritesOf(std::string_view templateText);
    // In a window: makes ready, a few milliseconds of it a frame, what the first drawing of `look`
    // takes (its pictures at the size they are drawn, its texts), from a copy laid out for a moment
    // under the window parent. With `keepReady` it then asks again every second and a half, for as
    // long as the routine runs. Nothing where nothing is drawn.
    static engine::Routine PrepareDrawing(std::shared_ptr<const engine::Template> look, bool keepReady);

private:
    struct State;
    static engine::Routine Load(std::shared_ptr<State> state);

    std::shared_ptr<State> _state;
};
