/*
 * Parses one fuzz input as XML a single time and runs eight table types over it in turn. Each pass
 * extracts the rows of its type, registers them in the TableManager singleton and looks every row
 * up again by ID. The manager is cleared at both ends, so one input's tables do not reach the
 * next.
 */
#include <string_view>

#include "FuzzEntries.h"
#include "FuzzSupport.h"
#include "data/TableAnimal.h"
#include "data/TableAnimalShap.h"
#include "data/TableDuck.h"
#include "data/TableFarmOrWild.h"
#include "data/TableManager.h"
#include "data/TableMathColor.h"
#include "data/TableShap.h"
#include "data/TableShapSea.h"
#include "data/TableStudy.h"
#include "data/XmlHelper.h"

namespace fuzz {

namespace {

// What T::SetTable does with the text of its file, then the lookups the activities make.
template <typename T>
void ReadTable(const pugi::xml_document* doc) {
    TableManager& tables = TableManager::Instance();
    const auto rows = XmlHelper::RowsOf<T>(doc, T::FileName);
    tables.AddTable<T>(rows);
    const auto table = tables.GetTable<T>();
    // Registration must keep the row count: 3 rows read but 2 registered fails here, before any
    // lookup.
    if (!table || table->size() != rows.size()) Fail("a table read from text is not registered whole");
    for (const auto& row : *table)
        if (!tables.GetTableById<T>(row->ID)) Fail("GetTableById misses a row the table holds");
}

}  // namespace

void Tables(Bytes input) {
    TableManager::Instance().Clear();
    const auto doc = XmlHelper::ParseDoc(AsText(input.data(), input.size()), "fuzz");
    ReadTable<TableStudy>(doc.get());
    ReadTable<TableAnimal>(doc.get());
    ReadTable<TableShap>(doc.get());
    ReadTable<TableShapSea>(doc.get());
    ReadTable<TableFarmOrWild>(doc.get());
    ReadTable<TableAnimalShap>(doc.get());
    ReadTable<TableMathColor>(doc.get());
    ReadTable<TableDuck>(doc.get());
    TableManager::Instance().Clear();
}

}  // namespace fuzz
