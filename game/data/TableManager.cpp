/*
 * Creates the shared table registry on the first call to Instance.
 */
#include "data/TableManager.h"

TableManager& TableManager::Instance() {
    static TableManager instance;
    return instance;
}
