/*
 * Runs the export-diagram and layout commands on the program's own diagram form, without a
 * display. with_diagram starts an offscreen Qt application, opens the model file, finds the named
 * model, opens its diagram in the chosen view and hands the form to a job. The export job writes
 * the form's graph to the output file. The layout job runs Auto Layout and saves the model file.
 * Both print a line on success.
 */
#include <cstdio>
#include <functional>

#include <QApplication>

#include "diagram/model_diagram_form.h"
#include "platform/com/ansi_text.h"
#include "platform/graph/graph_pictures.h"
#include "tools/cli/commands.h"
#include "tools/cli/model_file.h"

namespace velmora::cli {

namespace {

// The model's diagram as the program draws it, on Qt's platform that needs no display, handed
// to job with the manager holding the file's content; 1 when the file has no such model.
int with_diagram(const std::string& model_file, const std::string& model_name, bool columns,
                 const std::function<void(velmora::diagram::TModelDiagramForm&, ITabulonManager*)>& job) {
    // Must be set before QApplication is constructed, because the platform plugin is chosen then;
    // the offscreen platform needs no display server.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps references to argc and argv, so both live in this frame for as long as
    // application does.
    int argc = 1;
    char name[] = "velmora-cli";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);

    // The model application owns the data manager that the form reads the model from, so it must
    // outlive form; declaring it first makes it outlive the form.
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
    // The job runs while the form, the model and the application are all still alive.
    job(form, models.DataManager.get());
    return 0;
}

}  // namespace

int export_diagram(const std::string& model_file, const std::string& model_name, const std::string& out, bool columns) {
    return with_diagram(model_file, model_name, columns, [&](velmora::diagram::TModelDiagramForm& form, ITabulonManager*) {
        // The output format follows the extension of out; the path is then echoed to standard
        // output.
        velmora::graph::export_graph(*form.SimpleGraph->graph(), QString::fromStdString(out));
        std::printf("%s\n", out.c_str());
    });
}

int layout_diagram(const std::string& model_file, const std::string& model_name, bool columns) {
    return with_diagram(model_file, model_name, columns,
                        [&](velmora::diagram::TModelDiagramForm& form, ITabulonManager* manager) {
                            // The layout changes the diagram properties of the model's objects,
                            // and the following save writes them to the same file that was read.
                            form.AutoLayoutExecute();
                            save_model(manager, model_file);
                            std::printf("%s: %zu objects arranged\n", model_file.c_str(),
                                        form.SimpleGraph->graph()->nodes().size());
                        });
}

}  // namespace velmora::cli
