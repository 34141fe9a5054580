/*
 * Builds guide rows from XML and registers them in file order.
 */
#include "data/TableGameGuide.h"

#include "data/XmlHelper.h"
#include "util/ConvertHelp.h"

void TableGameGuide::Read(const pugi::xml_node& row) {
    TableBase::Read(row);
    StepId = ConvertHelp::StrToInt(row.attribute("StepId").value());
    const std::string offset = row.attribute("DesOffset").value();
    // pugixml gives "" for a missing attribute, so this one test keeps the default for absent and
    // empty alike.
    if (!offset.empty()) DesOffset = offset;
    DesDirection = ConvertHelp::StrToInt(row.attribute("DesDirection").value());
}

void TableGameGuide::SetTable() {
    TableManager::Instance().AddTable<TableGameGuide>(XmlHelper::LoadRows<TableGameGuide>(FileName));
}
