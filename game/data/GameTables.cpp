/*
 * Runs each table's SetTable in turn; without a TableManager Clear in between, a second LoadAll
 * keeps the first rows and logs an error per table.
 */
#include "data/GameTables.h"

#include "data/TableAnimal.h"
#include "data/TableAnimalShap.h"
#include "data/TableDuck.h"
#include "data/TableFarmOrWild.h"
#include "data/TableMathColor.h"
#include "data/TableShap.h"
#include "data/TableShapSea.h"
#include "data/TableStudy.h"

void GameTables::LoadAll() {
    TableStudy::SetTable();
    TableAnimal::SetTable();
    TableShap::SetTable();
    TableShapSea::SetTable();
    TableFarmOrWild::SetTable();
    TableAnimalShap::SetTable();
    TableMathColor::SetTable();
    TableDuck::SetTable();
}
