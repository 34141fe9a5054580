// DragFixture: the six drag-and-drop activities on the built game (BuiltGameFixture, with every
// table and the rotation module), seen the same way: one piece of the open activity, the seat (or
// area) it belongs on, and whether the activity has counted it.
//
//   Open("UIDuck");
//   const DragFixture::Pair pair = FindPair();
//   host_.Press(ScreenPos(pair.piece)); host_.MoveTo(ScreenPos(pair.seat)); host_.Release(...);
//   EXPECT_TRUE(Counted(pair.piece));
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "BuiltGameFixture.h"
#include "engine/core/GameObject.h"
#include "ui/UIWindow.h"

class DragFixture : public BuiltGameFixture {
protected:
    DragFixture();

    struct Pair {
        engine::Ref<engine::GameObject> piece;
        engine::Ref<engine::GameObject> seat;
        // Every other piece that can be picked, and every other seat (or area).
        std::vector<engine::Ref<engine::GameObject>> otherPieces;
        std::vector<engine::Ref<engine::GameObject>> otherSeats;
    };

    // Opens the activity and lets its seats pop up and its grids settle.
    void Open(std::string_view window);
    void Close();
    UIWindow* Activity() const;
    // The first piece that can be picked and has a seat; empty when there is none.
    Pair FindPair() const;
    // Whether the activity counted the piece as placed (its seat filled, or the animal sorted).
    bool Counted(const engine::Ref<engine::GameObject>& piece) const;
    glm::vec2 ScreenPos(const engine::Ref<engine::GameObject>& obj) const {
        return host_.ScreenPosOf(obj.Get());
    }

    std::string window_;
};
