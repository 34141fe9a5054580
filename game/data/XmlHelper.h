// XmlHelper: reads a configuration table: the text resource "Config/<file name>" through the
// resource manager, parsed as XML, and every element child of "root" made into one row.
//
//   TableList<TableDuck> rows = XmlHelper::LoadRows<TableDuck>("TableDuck");
//   auto doc = XmlHelper::ParseDoc(text, "TableDuck");           // tests: from text
//
// A missing resource, text that is not well-formed XML or a document without "root" gives an
// error log naming the table and an empty table; children of "root" that are not elements are
// skipped with a warning. The game goes on either way.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "data/TableManager.h"

class XmlHelper {
public:
    static inline const std::string ConfigFolder = "Config";

    // Null, after an error log, when the resource is missing or is not well-formed XML.
    static std::unique_ptr<pugi::xml_document> GetDoc(const std::string& fileName);
    static std::unique_ptr<pugi::xml_document> ParseDoc(std::string_view text, std::string_view tableName);

    template <typename T>
    static TableList<T> RowsOf(const pugi::xml_document* doc, std::string_view tableName) {
        TableList<T> rows;
        const pugi::xml_node root = doc ? doc->child("root") : pugi::xml_node();
        if (!root) {
            if (doc) engine::Log::Error("Table ", tableName, ": the document has no element \"root\"");
            return rows;
        }
        for (const pugi::xml_node& node : root.children()) {
            if (node.type() != pugi::node_element) {
                engine::Log::Warning("Table ", tableName,
                                     ": skipped a child of \"root\" that is not an element");
                continue;
            }
            auto row = std::make_shared<T>();
            row->Read(node);
            rows.push_back(std::move(row));
        }
        return rows;
    }

    template <typename T>
    static TableList<T> LoadRows(const std::string& fileName) {
        return RowsOf<T>(GetDoc(fileName).get(), fileName);
    }
};
