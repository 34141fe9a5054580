// TableBase: the base of every configuration table row: the row's ID from the attribute "id"
// (lower case; "ID" is not read). Row classes read their own attributes in Read().
//
//   class TableDuck : public TableBase { void Read(const pugi::xml_node& row) override; ... };
#pragma once

#include <pugixml.hpp>

class TableBase {
public:
    virtual ~TableBase() = default;

    int ID = 0;

    // Fills ID; overrides call it first and then read their own attributes.
    virtual void Read(const pugi::xml_node& row);
};
