#include <cstdio>

#include <QApplication>

#include "diagram/model_diagram_form.h"
#include "platform/com/ansi_text.h"
#include "platform/graph/graph_pictures.h"
#include "tools/cli/commands.h"
#include "tools/cli/model_file.h"

namespace velmora::cli {

int export_diagram(const std::string& model_file, const std::string& model_name, const std::string& out, bool columns) {
    // Drawn by the program's own diagram, on Qt's platform that needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "velmora-cli";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);

    velmora::app::TModelApplication models;
    models.DataManager = open_model(model_file);
    const auto model = find_model(models.DataManager.get(), velmora::com::from_utf8(model_name));
    if (!model) {
        std::fprintf(stderr, "velmora-cli: %s holds no model named %s\n", model_file.c_str(), model_name.c_str());
        return 1;
    }
    velmora::diagram::TModelDiagramForm form;
    form.OpenModel(model.get(), models);
    form.SetShowColumns(columns, false);
    velmora::graph::export_graph(*form.SimpleGraph->graph(), QString::fromStdString(out));
    std::printf("%s\n", out.c_str());
    return 0;
}

}  // namespace velmora::cli
