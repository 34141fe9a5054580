// GameTables: the one list of the tables the game reads, loaded by the loading window and by
// every test and benchmark that needs them, so a table left out of the list fails them all.
//
//   GameTables::LoadAll();   // each table from its bundle; a missing one is empty, with an error
#pragma once

class GameTables {
public:
    GameTables() = delete;
    static void LoadAll();
};
