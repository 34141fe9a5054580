/*
 * Loads its rows from "Config/TableMatchColor", spelled unlike the class; the list is registered
 * by type, so the file name matters only for loading.
 */
#include "data/TableMathColor.h"

#include "data/XmlHelper.h"
#include "util/ConvertHelp.h"

void TableMathColor::Read(const pugi::xml_node& row) {
    TableBase::Read(row);
    Boy = row.attribute("Boy").value();
    Basket = row.attribute("Basket").value();
    FinishedScale = ConvertHelp::StrToFloat(row.attribute("FinishedScale").value());
}

void TableMathColor::SetTable() {
    TableManager::Instance().AddTable<TableMathColor>(XmlHelper::LoadRows<TableMathColor>(FileName));
}
