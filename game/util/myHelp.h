// myHelp: the shared helper class every subsystem calls (myHelp::CloneAndSetParent,
// myHelp::StrToInt, myHelp::CreateFile ...). Its operations are static and grouped by topic in
// the small classes it gathers; this header is the one to include.
//
//   #include "util/myHelp.h"
//   float scale = myHelp::StrToFloat(node.attribute("scale").value());
#pragma once

#include "util/ConvertHelp.h"
#include "util/FileHelp.h"
#include "util/FlyHelp.h"
#include "util/GeometryHelp.h"
#include "util/HitTestHelp.h"
#include "util/JsonHelp.h"
#include "util/Md5Help.h"
#include "util/SceneHelp.h"
#include "util/TimeHelp.h"

class myHelp : public SceneHelp,
               public ConvertHelp,
               public TimeHelp,
               public FileHelp,
               public JsonHelp,
               public GeometryHelp,
               public HitTestHelp,
               public FlyHelp,
               public Md5Help {
public:
    myHelp() = delete;
};
