// The example model shipped with the program: order management, with the map rules,
// templates and strategy groups that generate C#, Java, TypeScript, Python and the tables of
// PostgreSQL, MariaDB and SQLite from it.
#pragma once

#include <QString>

#include "app/model_application.h"

namespace velmora::datagen {

// The whole example, or the starter a new model begins with: the example's type definitions,
// map rules and templates, without models or strategy groups.
enum class ExampleContents { Whole, Starter };

// Fills the application object's empty data manager; templates are read from
// templates_dir. Throws on failure.
void build_example(velmora::app::TModelApplication& app, const QString& templates_dir,
                   ExampleContents contents = ExampleContents::Whole);

}  // namespace velmora::datagen
