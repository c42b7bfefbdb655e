// velmora-datagen: makes the data shipped with the program at build time.
//   velmora-datagen example OUT.vmd TEMPLATES_DIR   the example model
//   velmora-datagen starter OUT.vmd TEMPLATES_DIR   the model 新建 starts from
//   velmora-datagen help OUT_DIR DOCS_DIR       the help pages
// It registers the components beside it into a registry file of its own for the run.
#include <cstdio>
#include <cstdlib>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "app/model_application.h"
#include "components/shipped/shipped_servers.h"
#include "platform/com/loader.h"
#include "tools/datagen/example_model.h"
#include "tools/datagen/help_pages.h"

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const QStringList modes{QStringLiteral("example"), QStringLiteral("starter"), QStringLiteral("help")};
    if (args.size() != 4 || !modes.contains(args[1])) {
        std::fprintf(stderr, "usage: velmora-datagen example|starter OUT.vmd TEMPLATES_DIR\n"
                             "       velmora-datagen help OUT_DIR DOCS_DIR\n");
        return 2;
    }
    try {
        if (args[1] == QLatin1String("help")) {
            velmora::datagen::write_help(args[2], args[3]);
            return 0;
        }
        const QString out = QFileInfo(args[2]).absoluteFilePath();
        QDir().mkpath(QFileInfo(out).absolutePath());
        QTemporaryDir scratch;
        const QString registry = scratch.filePath(QStringLiteral("registry.reg"));
        setenv("VELMORA_REGISTRY", registry.toLocal8Bit().constData(), 1);
        velmora::com::refresh_class_cache();
        velmora::components::register_shipped_servers(QCoreApplication::applicationDirPath().toStdString());
        {
            velmora::app::TModelApplication app;
            velmora::datagen::build_example(app, args[3],
                                            args[1] == QLatin1String("starter") ? velmora::datagen::ExampleContents::Starter
                                                                                : velmora::datagen::ExampleContents::Whole);
            app.SaveToFile(out);
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velmora-datagen: %s\n", e.what());
        return 1;
    }
}
