// ActivityCoach: what every activity does for a child who cannot read yet. It speaks the
// activity's instruction (on open, again with the hint's hand, and on a tap of the speaker button
// beside the title), names what was done right, answers a wrong move with a wobble and a soft
// sound, shows a hand after a long time without a right move, and keeps a row of stage dots.
// Each activity owns one:
//
//   _coach.Begin(*this, kTable.stages);                    // on open: dots, speaker, the title spoken
//   _coach.Instruct("找一找狗");                             // a new instruction, spoken
//   _coach.Say("apple");                                   // a name, queued after the sounds before it
//   _coach.WrongMove(piece);                               // after the piece went back
//   _coach.RightMove();                                    // restarts the hint clock
//   _coach.StageDone(kTable.stages - _count);
//   _coach.Tick(paused, [&] { return HintNow(); });        // every frame
//
// The dots and the hand are children of the window, placed against the canvas edges; they take
// no pointer input. The speaker button stands left of the title (in the top left corner when a
// window has none). Voices are the window's: those still queued when it goes are dropped.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class UIWindow;

class ActivityCoach {
public:
    // Seconds without a right move before the hand shows.
    static constexpr float kHintAfterSeconds = 12.0f;
    // One pass of the hand: the move, then a press on the target.
    static constexpr float kHintMoveSeconds = 1.0f;
    static constexpr float kHintPressSeconds = 0.5f;
    static constexpr int kHintPasses = 2;
    static constexpr float kWobbleSeconds = 0.45f;
    static constexpr float kWobbleDegrees = 12.0f;
    static constexpr const char* kTryAgainSound = "TryAgain";
    static constexpr const char* kDotsName = "StageDots";
    static constexpr const char* kHandName = "HintHand";
    static constexpr const char* kSpeakerName = "BtnSpeak";

    // A right move to show: from a piece to its seat, or (from == to) a tap on a picture.
    struct Hint {
        engine::Ref<engine::GameObject> from;
        engine::Ref<engine::GameObject> to;
    };

    // Makes `stages` dots, none done, and the speaker button, and speaks the text of the window's
    // child `title` when it has one.
    void Begin(UIWindow& window, int stages, std::string_view title = "Title/Text");
    // `text` becomes the instruction and is spoken.
    void Instruct(const std::string& text);
    // Speaks the instruction again (the speaker button, the hint).
    void SayInstruction() const;
    // Queues the voice `key` for this window.
    void Say(const std::string& key) const;
    // Queues the voice `key` for `window`.
    static void Speak(const std::string& key, const UIWindow& window);
    // The text of the window's child at `path`; empty when it has none.
    static std::string TextOf(const UIWindow& window, std::string_view path);

    void StageDone(int done);
    int StagesDone() const { return _done; }
    void RightMove();
    // The piece (already back where the activity puts it) wobbles; the try-again sound plays.
    void WrongMove(engine::GameObject* piece);
    // Advances the clock unless `paused`; once it has run out asks `hint` for a right move.
    void Tick(bool paused, const std::function<std::optional<Hint>()>& hint);

    bool HintShowing() const { return _showing; }
    engine::GameObject* Hand() const { return _hand.Get(); }
    engine::GameObject* Dots() const { return _dots.Get(); }
    engine::GameObject* Speaker() const { return _speaker.Get(); }
    const std::string& Instruction() const { return _instruction; }

private:
    void MakeDots(int stages);
    void MakeSpeaker();
    void ShowDots();
    void PlaceHand();
    void HideHand();

    engine::Ref<engine::GameObject> _root;
    engine::Ref<engine::GameObject> _dots;
    engine::Ref<engine::GameObject> _hand;
    engine::Ref<engine::GameObject> _speaker;
    std::string _instruction;
    int _stages = 0;
    int _done = 0;
    float _quiet = 0.0f;
    bool _showing = false;
    float _hintTime = 0.0f;
    Hint _hint;
};
