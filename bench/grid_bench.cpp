// The object editor on a large list: LoadList of 100,000 SysObjects into the grid, and
// RefreshView after the sort order changed (reload, then focus the current object found by
// identifier). Beside them, a plain QTreeWidget filled with the same values from memory.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <QApplication>
#include <QTreeWidget>

#include "app/model_application.h"
#include "bench/median_time.h"
#include "bench/private_registry.h"
#include "editors/entity_form.h"

namespace {

using velmora::app::kind_access;

constexpr int kObjects = 100000;

using velmora::bench::time_ms;

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    velmora::bench::PrivateRegistry registry(TABULON_LIBRARY);
    if (!registry.ok() || !registry.add(STORAGE_LIBRARY)) {
        std::fprintf(stderr, "cannot register the components\n");
        return 1;
    }
    try {
        velmora::app::TModelApplication app;
        const auto& objects = kind_access(dot_SysObject);
        auto prop = [&](const char* name) {
            // Finds a property by name through its index in the kind's property list.
            return objects.properties()[static_cast<std::size_t>(objects.property_index(QString::fromLatin1(name)))];
        };
        const auto id = prop("SysObjectID"), name = prop("ObjectName"), shown = prop("DisplayName"),
                   left = prop("Diagram_Left"), top = prop("Diagram_Top");
        const auto list = objects.create_list();
        std::vector<std::vector<QVariant>> plain;
        plain.reserve(kObjects);
        QString last_id;
        for (int i = 0; i < kObjects; ++i) {
            auto e = objects.add_new(list.get());
            // The unsigned product wraps modulo 2^32 and scatters i, so names and left positions
            // are not in insertion order and sorting has real work to do.
            const unsigned scrambled = static_cast<unsigned>(i) * 2654435761u;
            // Identifiers are i zero-padded to eight digits, so i = 42 gives
            // {00000042-0000-0000-0000-000000000000}; last_id keeps the final one.
            last_id = QStringLiteral("{%1-0000-0000-0000-000000000000}").arg(i, 8, 10, QLatin1Char('0'));
            id.write(e.get(), last_id);
            name.write(e.get(), QStringLiteral("Object%1").arg(scrambled % 100000u));
            shown.write(e.get(), QStringLiteral("Shown %1").arg(i));
            left.write(e.get(), static_cast<int>(scrambled % 2000u));
            top.write(e.get(), i % 700);
            std::vector<QVariant> row;
            // Each plain row holds the grid's column values read through the same properties, so
            // the peer fills identical data.
            for (const auto& c : velmora::app::grid_columns(dot_SysObject)) {
                const auto& p = objects.properties()[static_cast<std::size_t>(objects.property_index(c.property))];
                row.push_back(p.read(e.get()));
            }
            plain.push_back(std::move(row));
        }

        velmora::editors::TSysObjectForm form;
        form.resize(1200, 800);
        form.show();
        form.ObjectList = list;
        form.ModelApplication = &app;
        // The last object added becomes current, with its identifier lowercased, so RefreshView
        // has an object to find and focus after reordering.
        app.SetCurrent(nullptr, dot_SysObject, last_id.toLower());

        const auto& grid = velmora::app::entity_grid(dot_SysObject);
        // Median of three full loads of the 100,000 objects into the form's grid.
        const double load = time_ms(3, [&] { grid.LoadList(list.get(), *form.lstView); });

        auto sorts = objects.sort_params(list.get());
        velmora::com::ComPtr<ISortParams> key;
        // Adds one sort key on ObjectName to the list's sort parameters; RefreshView then reloads
        // in that order.
        if (FAILED(sorts->New(key.out()))) throw std::runtime_error("SortParams.New failed");
        key->put_Ident(dpt_SysObjectObjectName);
        int run = 0;
        const double refresh = time_ms(3, [&] {
            // The direction flips each run, stDown then stUp then stDown, so every refresh really
            // reorders the rows.
            key->put_SortType(run++ % 2 ? stUp : stDown);
            form.RefreshView();
        });
        // Unless all rows survive and one is focused, the figures are thrown away and the run
        // exits with status 1.
        if (!form.lstView->focused_row() || form.lstView->row_count() != kObjects) throw std::runtime_error("refresh lost rows");

        QTreeWidget peer;
        peer.setUniformRowHeights(true);
        peer.setColumnCount(static_cast<int>(plain.front().size()));
        peer.resize(1200, 800);
        peer.show();
        const double peer_ms = time_ms(3, [&] {
            // Each peer run clears the widget first, so all three fill from empty as LoadList
            // does.
            peer.clear();
            QList<QTreeWidgetItem*> items;
            items.reserve(kObjects);
            for (const auto& row : plain) {
                auto* item = new QTreeWidgetItem;
                for (std::size_t c = 0; c < row.size(); ++c) item->setData(static_cast<int>(c), Qt::EditRole, row[c]);
                items.append(item);
            }
            // All items are added in one call rather than one by one.
            peer.addTopLevelItems(items);
        });

        std::printf("grid of %d SysObjects, %zu columns (median of 3 runs)\n", kObjects, plain.front().size());
        std::printf("  LoadList                    %8.1f ms  (goal < 1500 ms)\n", load);
        std::printf("  RefreshView after sort      %8.1f ms  (goal < 1500 ms)\n", refresh);
        std::printf("  plain QTreeWidget fill      %8.1f ms  (same values from memory)\n", peer_ms);
        // A ratio above 1 means LoadList takes longer than filling the plain widget.
        std::printf("  ratio LoadList / plain fill %8.2fx\n", load / peer_ms);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "benchmark failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
