/*
 * Gives access to the runtime's one shared set of tables.
 */
#include "data/TableManager.h"
#include "engine/core/Services.h"

TableManager& TableManager::Instance() {
    return engine::RuntimeState<TableManager>();
}
