// ScreenCatalogue: every activity and window of the game, each brought up headless the same way
// for the layout test and for the screenshots, with the parts a child has to see whole: the
// pieces, the seats (and baskets, areas), the buttons and the titles.
//
//   for (const Screen& screen : Screens()) {
//       screen.show(fixture);                                   // open it, let it settle
//       for (const LayoutItem& item : Items(fixture, screen)) ...   // paths under the window
//   }
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "BuiltGameFixture.h"

class ScreenFixture : public BuiltGameFixture {
public:
    ScreenFixture();
    // Forgets the developer console's state and device that the console screens set.
    ~ScreenFixture() override;
    using BuiltGameFixture::Click;
    using BuiltGameFixture::host_;
    using BuiltGameFixture::Window;
};

struct Screen {
    // The picture's and the case's name: the window, or the window and what is shown in it.
    const char* name;
    // The window whose parts are checked, under "Canvas/UIClone".
    const char* window;
    void (*show)(ScreenFixture&);
    bool activity = false;
    // The part of the window the child deals with (a page shown over the rest of it), else empty.
    const char* within = "";
    // The language of its texts and voices.
    const char* language = "zh";
};
// The same screens with their texts and voices in `language`.
std::vector<Screen> InLanguage(const std::vector<Screen>& screens, const char* language);
// Puts the game into the screen's language; before the screen is shown.
void UseLanguageOf(const Screen& screen);
// The case's name: the screen's, without "_", and "InEnglish" after it in English.
std::string CaseNameOf(const Screen& screen);
void PrintTo(const Screen& screen, std::ostream* os);

struct LayoutItem {
    enum class Kind { Piece, Seat, Button, Title };
    // From the scene root, as the scene dump names objects.
    std::string path;
    // The path with each object's sibling index ("Canvas#1/UIClone#0/..."): clones share names.
    std::string key;
    Kind kind;
};
std::string KeyOf(const engine::GameObject& obj);
const char* KindName(LayoutItem::Kind kind);

// The screen shapes a tablet, a phone and a wide phone give, and a small desktop window.
struct ScreenShape {
    const char* name;
    int width;
    int height;
};
inline constexpr ScreenShape kShapes[] = {
    {"4x3", 1440, 1080}, {"16x9", 1920, 1080}, {"21x9", 2520, 1080}, {"small", 800, 450}};

const std::vector<Screen>& Screens();
// The seven activities among them.
std::vector<Screen> Activities();
// The parts of the shown screen that must lie whole on the screen and clear of one another.
std::vector<LayoutItem> Items(const ScreenFixture& fixture, const Screen& screen);
// Opens the balloon reward over the activity that is shown, as its finish does.
void ShowReward(ScreenFixture& fixture);
