// DebugFixture: the built game (BuiltGameFixture: the built-in console and ad placeholder
// templates, the packaged bundles, the start scene) with the developer singletons forgotten after
// each test.
#pragma once

#include "BuiltGameFixture.h"

class DebugFixture : public BuiltGameFixture {
protected:
    ~DebugFixture() override;
};
