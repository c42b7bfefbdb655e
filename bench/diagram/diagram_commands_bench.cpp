// Times two designer commands on large diagrams, each beside a peer measured in the same run:
// - Auto Layout of 1,000 objects and 1,500 foreign keys, arrange and store (goal: 3 s), beside
//   Graphviz's own dot program laying out the same graph (boxes of the same sizes) to plain text;
// - Select All and Delete of 2,000 objects with 3,000 foreign keys, every entity removed from the
//   model (goal: 1 s), beside removing the same entities from the data store's lists directly.
// Prints the medians of three runs and their ratios.
#include <algorithm>
#include <cstdio>
#include <string>

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "app/identifiers.h"
#include "app/kinds/kind_access.h"
#include "app/kinds/top_lists.h"
#include "app/model_application.h"
#include "bench/median_time.h"
#include "components/shipped/shipped_servers.h"
#include "diagram/model_diagram_form.h"

namespace {

using velmora::app::Entity;
using velmora::app::EntityList;
using velmora::app::kind_access;

constexpr int kRuns = 3;
constexpr int kPeerLimitMs = 180'000;

void put(const Entity& e, TObjectType kind, const char* name, const QVariant& v) {
    kind_access(kind).property(QLatin1String(name)).write(e.get(), v);
}

// A model of n objects of 20 properties each and links foreign keys from object i to object
// (i * 7 + 3 + k) % n, drawn all on one spot.
Entity build_model(velmora::app::TModelApplication& app, int n, int links) {
    const auto& models = kind_access(dot_SysModel);
    const Entity model = models.add_new(velmora::app::top_level_list(app.DataManager.get(), dot_SysModel).get());
    models.identifier().write(model.get(), velmora::app::NewGuidText());
    put(model, dot_SysModel, "SysModelName", QStringLiteral("Big"));
    const auto& objects = kind_access(dot_SysObject);
    const auto& properties = kind_access(dot_SysProperty);
    const EntityList object_list = models.child_list(model.get(), dot_SysObject);
    for (int i = 0; i < n; ++i) {
        const Entity o = objects.add_new(object_list.get());
        objects.identifier().write(o.get(), velmora::app::NewGuidText());
        put(o, dot_SysObject, "ObjectName", QStringLiteral("t%1").arg(i, 4, 10, QLatin1Char('0')));
        put(o, dot_SysObject, "Diagram_Width", 120);
        put(o, dot_SysObject, "Diagram_Height", 60);
        const EntityList list = objects.child_list(o.get(), dot_SysProperty);
        for (int k = 0; k < 20; ++k) {
            const Entity p = properties.add_new(list.get());
            properties.identifier().write(p.get(), velmora::app::NewGuidText());
            put(p, dot_SysProperty, "PropertyName", k == 0 ? QStringLiteral("id") : QStringLiteral("c%1").arg(k));
            put(p, dot_SysProperty, "IsPrimary", k == 0);
        }
    }
    const auto& foreigns = kind_access(dot_SysForeign);
    const EntityList foreign_list = models.child_list(model.get(), dot_SysForeign);
    for (int f = 0; f < links; ++f) {
        const int from = f % n, to = (from * 7 + 3 + f / n) % n;
        const Entity key = foreigns.add_new(foreign_list.get());
        foreigns.identifier().write(key.get(), velmora::app::NewGuidText());
        put(key, dot_SysForeign, "ForeignObject", QStringLiteral("t%1").arg(from, 4, 10, QLatin1Char('0')));
        put(key, dot_SysForeign, "PrimaryObject", QStringLiteral("t%1").arg(to == from ? (to + 1) % n : to, 4, 10, QLatin1Char('0')));
    }
    return model;
}

// The drawn graph in Graphviz's language, boxes sized as the nodes are drawn, with the limits on
// crossing reduction and ranking that the program's layout gives a graph of this size.
QByteArray dot_source(const velmora::graph::GraphScene& graph) {
    const double count = static_cast<double>(graph.nodes().size());
    QByteArray out = QStringLiteral("digraph g { rankdir=TB; splines=none; nodesep=0.33; ranksep=0.67; mclimit=%1; nslimit=%2;\n"
                                    "node [shape=box fixedsize=true label=\"\"];\n")
                         .arg(std::min(1.0, 300 / count))
                         .arg(std::max(0.01, 200000 / (count * count)))
                         .toUtf8();
    for (const velmora::graph::GraphNode* n : graph.nodes())
        out += QStringLiteral("\"%1\" [width=%2 height=%3];\n")
                   .arg(n->text)
                   .arg(n->drawn_bounds().width() / 72.0)
                   .arg(n->drawn_bounds().height() / 72.0)
                   .toUtf8();
    for (const velmora::graph::GraphLink* l : graph.links())
        out += QStringLiteral("\"%1\" -> \"%2\";\n").arg(l->to()->text, l->from()->text).toUtf8();
    return out + "}\n";
}

double layout_ms(velmora::app::TModelApplication& app, const Entity& model, double* peer_ms) {
    velmora::diagram::TModelDiagramForm form;
    form.OpenModel(static_cast<ISysModel*>(model.get()), app);
    const double ms = velmora::bench::time_ms(kRuns, [&form] { form.AutoLayoutExecute(); });
    *peer_ms = -1;
    const QString dot = QStandardPaths::findExecutable(QStringLiteral("dot"));
    if (dot.isEmpty()) return ms;
    QTemporaryDir folder;
    QFile source(folder.filePath(QStringLiteral("g.gv")));
    if (!source.open(QIODevice::WriteOnly)) return ms;
    source.write(dot_source(*form.SimpleGraph->graph()));
    source.close();
    // dot breaks the foreign keys' cycles itself, which can take minutes: one run, two at most.
    const auto run_dot = [&] {
        QProcess process;
        process.start(dot, {QStringLiteral("-Tplain"), QStringLiteral("-o"), folder.filePath(QStringLiteral("g.txt")),
                            source.fileName()});
        if (!process.waitForFinished(kPeerLimitMs)) {
            process.kill();
            process.waitForFinished();
            return false;
        }
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    };
    bool finished = true;
    *peer_ms = velmora::bench::time_ms(1, [&] { finished = run_dot(); });
    if (!finished) *peer_ms = -2;
    return ms;
}

// One run of each on a fresh model (a delete leaves nothing to delete again).
void delete_ms(int n, int links, double* ms, double* peer_ms) {
    std::vector<double> ours, peer;
    for (int run = 0; run < kRuns; ++run) {
        velmora::app::TModelApplication app;
        const Entity model = build_model(app, n, links);
        velmora::diagram::TModelDiagramForm form;
        form.OpenModel(static_cast<ISysModel*>(model.get()), app);
        ours.push_back(velmora::bench::time_ms(1, [&form] {
            form.EditSelectAllExecute();
            form.EditDeleteExecute();
        }));
        if (kind_access(dot_SysObject).count(kind_access(dot_SysModel).child_list(model.get(), dot_SysObject).get()) != 0)
            std::fputs("delete left objects in the model\n", stderr);

        velmora::app::TModelApplication direct_app;
        const Entity direct = build_model(direct_app, n, links);
        peer.push_back(velmora::bench::time_ms(1, [&direct] {
            for (TObjectType kind : {dot_SysForeign, dot_SysObject}) {
                const auto& k = kind_access(kind);
                const EntityList list = kind_access(dot_SysModel).child_list(direct.get(), kind);
                for (LONG i = k.count(list.get()); i-- > 0;) k.remove(list.get(), k.item(list.get(), i).get());
            }
        }));
    }
    std::sort(ours.begin(), ours.end());
    std::sort(peer.begin(), peer.end());
    *ms = ours[kRuns / 2];
    *peer_ms = peer[kRuns / 2];
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    velmora::components::register_shipped_servers(QCoreApplication::applicationDirPath().toStdString());

    velmora::app::TModelApplication app;
    const Entity model = build_model(app, 1000, 1500);
    double dot_ms = 0;
    const double arrange_ms = layout_ms(app, model, &dot_ms);
    double remove_ms = 0, store_ms = 0;
    delete_ms(2000, 3000, &remove_ms, &store_ms);

    std::printf("%-52s %10s %12s %8s %8s\n", "command", "velmora", "peer", "ratio", "goal");
    if (dot_ms > 0)
        std::printf("%-52s %8.0fms %10.0fms %7.2fx %8s\n", "Auto Layout 1,000 objects / 1,500 keys (peer: dot)",
                    arrange_ms, dot_ms, arrange_ms / dot_ms, "3 s");
    else
        std::printf("%-52s %8.0fms %12s %8s %8s\n", "Auto Layout 1,000 objects / 1,500 keys (peer: dot)", arrange_ms,
                    dot_ms == -2 ? "> 180 s" : "no dot", "-", "3 s");
    std::printf("%-52s %8.0fms %10.0fms %7.2fx %8s\n", "Select All + Delete 2,000 objects (peer: store)", remove_ms,
                store_ms, remove_ms / store_ms, "1 s");
    return 0;
}
