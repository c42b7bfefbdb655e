// Times opening a model's diagram as the program does: the model file read, then OpenModel
// until the first paint of the drawing is done. Prints the seconds of OpenModel to first paint.
//   velmora-bench-diagram-open MODEL.vmd MODEL-NAME [--columns]
#include <chrono>
#include <cstdio>
#include <string>

#include <QApplication>

#include "app/kinds/kind_access.h"
#include "app/kinds/top_lists.h"
#include "app/model_application.h"
#include "components/shipped/shipped_servers.h"
#include "diagram/model_diagram_form.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: velmora-bench-diagram-open MODEL.vmd MODEL-NAME [--columns]\n", stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    velmora::components::register_shipped_servers(QCoreApplication::applicationDirPath().toStdString());
    velmora::app::TModelApplication models;
    models.LoadFromFile(QString::fromLocal8Bit(argv[1]));
    const auto& kind = velmora::app::kind_access(dot_SysModel);
    const auto list = velmora::app::top_level_list(models.DataManager.get(), dot_SysModel);
    velmora::app::Entity model;
    for (LONG i = 0; i < kind.count(list.get()) && !model; ++i)
        if (const auto m = kind.item(list.get(), i);
            kind.property(QStringLiteral("SysModelName")).read(m.get()).toString() ==
            QString::fromLocal8Bit(argv[2]))
            model = m;
    if (!model) {
        std::fprintf(stderr, "no model %s\n", argv[2]);
        return 1;
    }
    velmora::diagram::TModelDiagramForm form;
    form.SetShowColumns(argc > 3 && std::string(argv[3]) == "--columns", false);
    form.resize(1280, 900);
    form.show();
    const auto start = std::chrono::steady_clock::now();
    form.OpenModel(static_cast<ISysModel*>(model.get()), models);
    form.SimpleGraph->viewport()->grab();  // the first paint
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%.3f\n", took.count());
    return 0;
}
