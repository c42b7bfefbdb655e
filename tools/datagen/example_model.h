// The example model shipped with the program: order management, with the map rules,
// templates and strategy groups that generate C#, Java, TypeScript, Python and PostgreSQL
// from it.
#pragma once

#include <QString>

#include "app/model_application.h"

namespace velmora::datagen {

// Fills the application object's empty data manager; templates are read from
// templates_dir. Throws on failure.
void build_example(velmora::app::TModelApplication& app, const QString& templates_dir);

}  // namespace velmora::datagen
