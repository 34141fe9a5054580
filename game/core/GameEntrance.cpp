/*
 * Opens the loading window when Init is called, or only logs an error when the build finds no
 * header for that window.
 */
#include "core/GameEntrance.h"

#include "engine/core/Log.h"

// The loading window comes with the loading sequence.
#if __has_include("core/UILoadingController.h")
#include "core/UILoadingController.h"
#include "engine/core/Services.h"
#define KIDS_HAS_LOADING_WINDOW 1
#endif

GameEntrance& GameEntrance::Instance() {
    return engine::RuntimeState<GameEntrance>();
}

void GameEntrance::Init() {
#ifdef KIDS_HAS_LOADING_WINDOW
    UILoadingController::Open();
#else
    engine::Log::Error("GameEntrance.Init: there is no loading window to open");
#endif
}
