// The commands of velmora-cli. Each prints to standard output and returns the exit code.
#pragma once

#include <string>
#include <vector>

namespace velmora::cli {

// Runs the strategy group named by its Name or identifier; 0 once the run is complete.
int generate(const std::string& model, const std::string& group, const std::string& out);
// Appends the schema of the database reached by the ODBC connection string to the model
// named (its name or identifier) and saves the file; 0 after "反向导入成功!".
// schemas: the schemas to import, all when empty.
int import_schema(const std::string& model, const std::string& model_name, const std::string& connection,
                  const std::vector<std::string>& schemas);
// Writes the diagram of the model named (its name or identifier) to out, in the format its
// extension names (.svg, .png, .pdf, .emf), drawn as the program draws it, without a display;
// columns draws each object as a table of its properties.
int export_diagram(const std::string& model, const std::string& model_name, const std::string& out, bool columns);
// Arranges the diagram of the model named as the program's Auto Layout does, for the view
// chosen (columns: objects drawn as tables of their properties), and saves the file.
int layout_diagram(const std::string& model, const std::string& model_name, bool columns);
// Opens the file and prints the number of entities of each kind.
int check_model(const std::string& model);

}  // namespace velmora::cli
