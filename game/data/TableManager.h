// TableManager: the configuration tables, one list of rows per row class, filled once at
// start-up and shared read-only for the rest of the run.
//
//   TableShap::SetTable();                                        // reads Config/TableShap
//   auto rows = TableManager::Instance().GetTable<TableShap>();   // null if never loaded
//   auto row = TableManager::Instance().GetTableById<TableShap>(3);
//
// A row class names itself with `static constexpr const char* ClassName`.
#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"

template <typename T>
using TableList = std::vector<std::shared_ptr<const T>>;

class TableManager {
public:
    static TableManager& Instance();

    // Keeps the first list when T is registered already, with an error log.
    template <typename T>
    void AddTable(TableList<T> rows) {
        auto [it, added] = _dicTableBase.try_emplace(typeid(T), nullptr);
        if (!added) {
            engine::Log::Error("重复添加表", T::ClassName);
            return;
        }
        it->second = std::make_shared<const TableList<T>>(std::move(rows));
    }

    template <typename T>
    std::shared_ptr<const TableList<T>> GetTable() const {
        auto it = _dicTableBase.find(typeid(T));
        if (it == _dicTableBase.end()) return nullptr;
        return std::static_pointer_cast<const TableList<T>>(it->second);
    }

    // The first row, in file order, with this ID; null when none has it or T is not loaded.
    template <typename T>
    std::shared_ptr<const T> GetTableById(int id) const {
        auto table = GetTable<T>();
        if (!table) return nullptr;
        for (const auto& row : *table)
            if (row->ID == id) return row;
        return nullptr;
    }

    // Forgets every table (tests start from nothing).
    void Clear() { _dicTableBase.clear(); }

private:
    std::unordered_map<std::type_index, std::shared_ptr<const void>> _dicTableBase;
};
